// The window file: where the game's window was and whether it filled the screen, kept between
// launches beside the settings file (which stays as it is).
//
// "myWindowSettings.json" holds one JSON object: {"x":160,"y":192,"width":960,"height":640,
// "fullscreen":false}. The place is the window's inside in desktop pixels; a full-screen window
// keeps the place it had as a window. A file that is damaged (not such an object, a field missing
// or out of range) is kept aside by the documents rules and the window opens as on a first launch.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/window_placement.h"

namespace hb {

constexpr std::string_view windowFileName = "myWindowSettings.json";

// The place the file holds, or nothing (no file, or one the game cannot use).
std::optional<WindowPlacement> loadWindowPlacement(const std::filesystem::path& folder);
// Writes the place; false (logged) when it cannot.
bool saveWindowPlacement(const WindowPlacement& placement, const std::filesystem::path& folder);

}  // namespace hb
