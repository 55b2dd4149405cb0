// The crown grid: per-row count, common scale, rows that fit, centred first row, fading rows.
#include "scenes/mainMenu/crown_row.h"

#include <algorithm>
#include <cmath>

namespace hb {

// Chooses a row length from count and orientation, shrinks the grid to the free width, then places
// crowns row by row. Rows start at the first row's left edge, so a shorter last row is not
// centred.
CrownRow crownRow(int n, const CrownArea& a) {
    CrownRow out;
    if (n <= 0) return out;
    constexpr float cellW = 256, cellH = 168;
    const int perRow = a.portrait ? (n > 20 ? 7 : 5) : (n > 20 ? 10 : 7);
    const float w = a.contentWidth - (a.leftInset + a.rightInset);
    const float h = a.contentHeight - (a.topInset + a.bottomInset);
    float s = 1;
    // With 30 crowns in portrait and 640 free, s = 640 / (7 * 256), about 0.36.
    if (n * cellW > w) s = n > perRow ? w / (perRow * cellW) : w / (n * cellW);
    out.scale = s;
    // Rounding up keeps a last row that is only partly visible.
    const int rowsAllowed = static_cast<int>(std::ceil(h / (cellH * s)));
    const int shown = std::min(n, perRow * std::max(rowsAllowed, 0));
    const int m = std::min(n, perRow);
    const float firstX = a.contentWidth / 2 - cellW * s * (m - 1) / 2;
    const float firstY = cellH * s / 2 + a.topInset;
    for (int i = 0; i < shown; ++i) {
        const int row = i / perRow, col = i % perRow;
        out.crowns.push_back(
            {firstX + col * cellW * s, firstY + row * cellH * s, std::max(0.2f, 1 - 0.15f * row)});
    }
    return out;
}

}  // namespace hb
