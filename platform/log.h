// The platform's messages: errors always go to stderr; notes only when logging is on, to stderr
// or to the game's own log.
#pragma once

#include <functional>
#include <string_view>

namespace hb {

void setPlatformLogging(bool on);
bool platformLogging();
// Where notes go when logging is on (stderr unless the game sets its own sink).
void setPlatformLogSink(std::function<void(std::string_view)> sink);
void platformNote(std::string_view line);
void platformError(std::string_view line);

}  // namespace hb
