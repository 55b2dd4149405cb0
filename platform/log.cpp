// Platform messages to stderr or to the game's own log.
#include "platform/log.h"

#include <iostream>
#include <string>

namespace hb {

namespace {
// The notes' switch and destination, one for the process like the game's own log.
struct PlatformLogSink {
    bool logging = false;
    std::function<void(std::string_view)> sink;
};
PlatformLogSink& logSink() {
    static PlatformLogSink s;
    return s;
}
std::function<void(std::string_view)>& sink() {
    return logSink().sink;
}
}  // namespace

void setPlatformLogging(bool on) {
    logSink().logging = on;
}
bool platformLogging() {
    return logSink().logging;
}
void setPlatformLogSink(std::function<void(std::string_view)> s) {
    sink() = std::move(s);
}

void platformNote(std::string_view line) {
    if (!logSink().logging) return;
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
