// The developers' debug log: one "name:value" line per event, silent unless switched on; and the
// few lines the player must see.
#pragma once

#include <functional>
#include <string_view>

namespace hb {

// Switched on by the executables' --log; the lines then go to standard error.
void setDebugLogEnabled(bool enabled);
bool debugLogEnabled();

void debugLog(std::string_view line);

// A line the player must see even without --log (a file that cannot be read or saved, a damaged
// file kept aside): always written to standard error, in the debug log's form.
void noticeLog(std::string_view line);

// Sends every line to a function instead of standard error, whether or not the log is switched on,
// for as long as the object lives. Tests use it to see what was logged.
class DebugLogCapture {
  public:
    explicit DebugLogCapture(std::function<void(std::string_view)> sink);
    ~DebugLogCapture();
    DebugLogCapture(const DebugLogCapture&) = delete;
    DebugLogCapture& operator=(const DebugLogCapture&) = delete;

  private:
    std::function<void(std::string_view)> previous_;
};

}  // namespace hb
