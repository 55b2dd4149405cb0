// The program's icon in the sizes a desktop asks for.
#pragma once

#include <array>
#include <string>

namespace hb::art {

inline constexpr std::array<int, 4> appIconSizes = {64, 128, 256, 512};

// Writes folder/<S>x<S>/apps/<name>.png for every size, the layout of an icon theme's folder.
bool writeAppIcons(const std::string& folder, const std::string& name);

}  // namespace hb::art
