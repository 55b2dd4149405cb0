// Where the asset tests find the sources and the build: the runner's environment, or else the
// folders this test was configured for.
#pragma once

#include <cstdlib>
#include <string>

namespace hb::assets::testing {

inline std::string envPath(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : std::string(fallback);
}
inline std::string buildDir() {
    return envPath("HB_BUILD_DIR", HB_CONFIGURED_BUILD_DIR);
}
inline std::string sourceDir() {
    return envPath("HB_SOURCE_DIR", HB_CONFIGURED_SOURCE_DIR);
}

}  // namespace hb::assets::testing
