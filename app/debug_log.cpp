// The debug log's switch and its one destination.
#include "app/debug_log.h"

#include <cstdio>
#include <string>
#include <utility>

namespace hb {

namespace {
// The log's switch and destination: one for the process, which every part writes to, whatever
// session or thread it serves.
struct DebugLogSink {
    bool enabled = false;
    std::function<void(std::string_view)> sink;
};
DebugLogSink& logSink() {
    static DebugLogSink s;
    return s;
}
std::function<void(std::string_view)>& sink() {
    return logSink().sink;
}
}  // namespace

void setDebugLogEnabled(bool on) {
    logSink().enabled = on;
}
bool debugLogEnabled() {
    return logSink().enabled;
}

namespace {
void write(std::string_view line) {
    if (sink()) {
        sink()(line);
        return;
    }
    std::string text(line);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
}
}  // namespace

void debugLog(std::string_view line) {
    if (logSink().enabled || sink()) write(line);
}

void noticeLog(std::string_view line) {
    write(line);
}

DebugLogCapture::DebugLogCapture(std::function<void(std::string_view)> s)
    : previous_(std::exchange(sink(), std::move(s))) {}

DebugLogCapture::~DebugLogCapture() {
    sink() = std::move(previous_);
}

}  // namespace hb
