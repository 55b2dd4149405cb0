// The city map's geometry: the path snaking through columns, the links along it, scroll limits.
#pragma once

namespace hb {

inline constexpr float columnSpacing = 232;
inline constexpr float citySpacing = 108;

struct CityLayout {
    int citiesPerColumn = 4;   // 4 in landscape, 6 in portrait
    float firstCityX = 128;    // x of the first column at scroll offset 0
    float firstCityY = 148;    // y of the topmost city of a column
    float lastCityMinX = 844;  // the last city may not be scrolled left of this x

    // The band of y in which a touch starts a drag.
    float dragTop() const { return firstCityY - 54; }
    float dragBottom() const { return firstCityY + (citiesPerColumn - 1) * citySpacing + 54; }
};

struct CityPoint {
    float x = 0, y = 0;
};

// Centre of city i (1-based) at scroll offset 0: down the first column, a step right, up the
// second, and so on.
CityPoint cityPosition(const CityLayout& layout, int i);

// Turn of the link into city i (i >= 2), so that it points along the path: 90 for a step to the
// right, 180 down an odd column, 0 up an even one.
float linkRotation(const CityLayout& layout, int i);

// The horizontal scroll dx cut so that city 1 never moves right of firstCityX and the last city
// never left of lastCityMinX; 0 when the map already stands beyond the limit it moves towards.
float limitScroll(const CityLayout& layout, float dx, float firstCityNowX, float lastCityNowX);

}  // namespace hb
