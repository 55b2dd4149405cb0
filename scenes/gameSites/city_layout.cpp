// City positions, link turns and scroll limits of the city map.
#include "scenes/gameSites/city_layout.h"

#include <algorithm>

namespace hb {

// Works out city centres, link angles and permitted scroll distances from the layout numbers
// alone. The position and turn functions split the 1-based index into column and place by the same
// division, so the links agree with the path.
CityPoint cityPosition(const CityLayout& l, int i) {
    CityPoint p{l.firstCityX, l.firstCityY};
    for (int k = 2; k <= i; ++k) {
        const int column = (k - 1) / l.citiesPerColumn + 1;
        const int place = (k - 1) % l.citiesPerColumn + 1;
        // Place 1 opens a new column and keeps y: with 4 per column, city 5 stands 232 right of
        // city 4 at the same height.
        if (place == 1) {
            p.x += columnSpacing;
        } else {
            p.y += column % 2 == 1 ? citySpacing : -citySpacing;
        }
    }
    return p;
}

float linkRotation(const CityLayout& l, int i) {
    const int column = (i - 1) / l.citiesPerColumn + 1;
    const int place = (i - 1) % l.citiesPerColumn + 1;
    if (place == 1) return 90;
    return column % 2 == 1 ? 180 : 0;
}

float limitScroll(const CityLayout& l, float dx, float firstCityNowX, float lastCityNowX) {
    if (dx > 0) {
        // From 100 with the limit at 128, a dx of 50 is cut to 28.
        return firstCityNowX <= l.firstCityX ? std::min(dx, l.firstCityX - firstCityNowX) : 0;
    }
    if (dx < 0) {
        return lastCityNowX >= l.lastCityMinX ? std::max(dx, l.lastCityMinX - lastCityNowX) : 0;
    }
    return 0;
}

}  // namespace hb
