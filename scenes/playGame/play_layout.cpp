// The play screen's geometry in landscape and portrait.
#include "scenes/playGame/play_layout.h"

#include <algorithm>

namespace hb {

// Turns board cells into screen points and back for both orientations, and places the board image
// and panels. boardGeometry fixes the orientation, centre and origin first; the cell methods and
// the image and info panel functions work from that value. The hit test reads its bands from
// cellCentre, so moving the cell centres moves the touch areas too.
BoardGeometry boardGeometry(float centerX, float centerY, bool portrait, int piecesType) {
    BoardGeometry g;
    g.portrait = portrait;
    g.centerX = centerX;
    g.centerY = centerY;
    if (portrait) {
        // The portrait origin is the board's right edge, because rows run leftwards from it:
        // centerX 480 gives 680, and row 1 is centred at 630.
        g.originX = centerX + 2 * rowPitch;
        g.originY = centerY - 4 * columnPitch - 7;
        g.pieceOffsetY = 0;
    } else {
        g.originX = centerX - 4 * columnPitch;
        g.originY = centerY - 2 * rowPitch;
        g.pieceOffsetY = pieceOffsetYFor(piecesType);
    }
    return g;
}

Vec2 BoardGeometry::cellCentre(int row, int col) const {
    if (portrait) {
        return {originX - (row - 1) * rowPitch - rowPitch / 2,
                originY + (col - 1) * columnPitch + columnPitch / 2};
    }
    return {originX + (col - 1) * columnPitch + columnPitch / 2,
            originY + (row - 1) * rowPitch + rowPitch / 2 + pieceOffsetY};
}

CellPos BoardGeometry::stepOnScreen(CellPos cell, int dx, int dy) const {
    // In portrait row 1 is the rightmost line and column 1 the topmost.
    const int row = cell.row + (portrait ? -dx : dy);
    const int col = cell.col + (portrait ? dy : dx);
    // A step over the edge is clamped back, so row 1 with dx = 1 in portrait stays in row 1.
    return {std::clamp(row, 1, boardRows), std::clamp(col, 1, boardColumns)};
}

CellPos BoardGeometry::cellAt(float x, float y) const {
    // Across the rows the point is compared on y in landscape and on x in portrait.
    const float across = portrait ? x : y;
    const float along = portrait ? y : x;
    for (int r = 1; r <= boardRows; ++r) {
        const Vec2 rc = cellCentre(r, 1);
        const float rowCentre = portrait ? rc.x : rc.y;
        // The half-open band gives a shared edge to one row only: with a portrait originX of 680,
        // x = 580 is row 1 and x = 680 is off the board.
        if (across < rowCentre - rowPitch / 2 || across >= rowCentre + rowPitch / 2) continue;
        for (int c = 1; c <= boardColumns; ++c) {
            const Vec2 cc = cellCentre(r, c);
            const float colCentre = portrait ? cc.y : cc.x;
            if (colCentre + columnPitch / 2 > along) {
                if (along >= colCentre - columnPitch / 2) return {r, c};
                // Reached by a point before column 1.
                return {};
            }
        }
        return {};
    }
    return {};
}

Vec2 boardImagePosition(const BoardGeometry& g, int boardType) {
    const bool faint = boardType == 3 || boardType == 4;
    if (g.portrait) return {g.centerX, g.centerY - 7 + (faint ? 0.f : 3.f)};
    return {g.centerX, g.centerY - (faint ? 3.f : 0.f)};
}

float boardAlpha(int boardType) {
    return boardType == 3 || boardType == 4 ? 0.7f : 1.f;
}

float lastMoveMarkerAlpha(int boardType) {
    return boardType == 2 ? 0.8f : 0.6f;
}

Vec2 infoPanelHome(const BoardGeometry& g, int turn, float baseWidth, float baseHeight) {
    const float halfWidth = baseWidth * 0.6f / 2;
    const float dy = g.portrait ? -22.f : -26.f;
    const float y = g.originY - baseHeight * 0.75f / 2 + dy;
    const float x = turn == 1 ? g.centerX - halfWidth - 4 : g.centerX + halfWidth + 4;
    return {x, y};
}

Vec2 sidePanelSlot(Vec2 anchor, bool playerSide, int n) {
    const float w = pieceWidth * sidePanelScale;
    const float h = pieceHeight * sidePanelScale;
    // Counting from n - 1 keeps slot 8 at the foot of column 1 (k = 1, j = 8) and starts column 2
    // with slot 9 (k = 2, j = 1).
    const int k = (n - 1) / 8 + 1;
    const int j = (n - 1) % 8 + 1;
    const float y = anchor.y + (2 + h) * (j - 1) + h / 2 + 2;
    const float dx = (2 + w) * (k - 1) + w / 2 + 2;
    return {playerSide ? anchor.x - dx : anchor.x + dx, y};
}

}  // namespace hb
