// Platform messages to stderr or to the game's own log.
#include "platform/log.h"

#include <iostream>
#include <string>

namespace hb {

namespace {
bool logging = false;
std::function<void(std::string_view)>& sink() {
    static std::function<void(std::string_view)> s;
    return s;
}
}  // namespace

void setPlatformLogging(bool on) {
    logging = on;
}
bool platformLogging() {
    return logging;
}
void setPlatformLogSink(std::function<void(std::string_view)> s) {
    sink() = std::move(s);
}

void platformNote(std::string_view line) {
    if (!logging) return;
    if (sink()) {
        sink()(line);
    } else {
        std::cerr << line << '\n';
    }
}

void platformError(std::string_view line) {
    std::cerr << "halfboard: " << line << '\n';
}

}  // namespace hb
