// The names of the keys the game reads, one vocabulary for every back end and for scripts.
//
// A back end delivers a key by one of these names (the window turns Escape into "back", Return and
// the keypad's Enter into "enter"), with Shift as a modifier of the event: Shift+Tab is "tab" with
// `shift` set. Keys without a name here arrive under the back end's own lower-case name ("a",
// "f1") and mean nothing to the game.
#pragma once

#include <array>
#include <string_view>

namespace hb::keys {

inline constexpr std::string_view back = "back";  // Escape; the Android back key
inline constexpr std::string_view tab = "tab";
inline constexpr std::string_view left = "left";
inline constexpr std::string_view right = "right";
inline constexpr std::string_view up = "up";
inline constexpr std::string_view down = "down";
inline constexpr std::string_view enter = "enter";
inline constexpr std::string_view space = "space";

// Every named key, as the script's `key NAME` accepts them.
inline constexpr std::array<std::string_view, 8> all = {back, tab,  left,  right,
                                                        up,   down, enter, space};

inline bool isNamed(std::string_view name) {
    for (std::string_view k : all) {
        if (k == name) return true;
    }
    return false;
}

inline bool isArrow(std::string_view name) {
    return name == left || name == right || name == up || name == down;
}

// Enter and Space both press what has the focus.
inline bool isPress(std::string_view name) {
    return name == enter || name == space;
}

}  // namespace hb::keys
