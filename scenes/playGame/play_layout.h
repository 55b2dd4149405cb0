// Where the play screen puts things: cell centres, the touch hit test and the panel geometry.
#pragma once

#include "platform/geometry.h"
#include "rules/types.h"

namespace hb {

constexpr float columnPitch = 92;
constexpr float rowPitch = 100;
constexpr float pieceWidth = 81;
constexpr float pieceHeight = 90;
constexpr float dimAlpha = 0.8f;

// Piece styles 3 and 4 share the modern sheets; a stored 4 is shown and kept as 3.
constexpr int normalizedPiecesType(int piecesType) {
    return piecesType >= 3 ? 3 : (piecesType == 2 ? 2 : 1);
}
constexpr int normalizedBoardType(int boardType) {
    return boardType >= 1 && boardType <= 4 ? boardType : 1;
}
// The pieces stand a little higher than the cell centre in landscape, less so for the flat style.
constexpr float pieceOffsetYFor(int piecesType) {
    return normalizedPiecesType(piecesType) == 3 ? -1.f : -5.f;
}

// The board's placement for one orientation. In portrait the board is turned a quarter turn
// clockwise: row 1 is the rightmost line of cells and column 1 the topmost.
struct BoardGeometry {
    bool portrait = false;
    float centerX = 480, centerY = 320;
    float originX = 112, originY = 120;
    float pieceOffsetY = -5;

    Vec2 cellCentre(int row, int col) const;
    // The cell under a point, or the unset cell. Bands are searched in board order and the first
    // that holds the point decides: rows by their centre +-50 (the lower bound included), then
    // the columns up to the first whose band ends beyond the point.
    CellPos cellAt(float x, float y) const;
    // The cell one step from `cell` in a direction on screen (dx, dy each -1, 0 or 1; y down),
    // held on the board.
    CellPos stepOnScreen(CellPos cell, int dx, int dy) const;
};

BoardGeometry boardGeometry(float centerX, float centerY, bool portrait, int piecesType);

// Where the board image goes: styles 3 and 4 sit 3 units higher in landscape, 1 and 2 go 3 units
// lower in portrait (the portrait board is centred 7 above the screen centre).
Vec2 boardImagePosition(const BoardGeometry& g, int boardType);

// Board image and last-move marker alpha per board style.
float boardAlpha(int boardType);
float lastMoveMarkerAlpha(int boardType);

// Home of an info panel (turn 1 the player, 2 the computer). The base image is drawn at 0.6 x
// 0.75; the panels sit above the board's first line, 4 units either side of the centre line.
Vec2 infoPanelHome(const BoardGeometry& g, int turn, float baseWidth, float baseHeight);

// A side panel slot (n = 1..16) hanging from its anchor: the player's panel from the board image's
// top-left corner, leftwards; the computer's from its top-right corner, rightwards. Slots run in
// columns of 8 from the top, column 1 next to the board.
constexpr float sidePanelScale = 0.57f;
constexpr float sidePanelDeadScale = sidePanelScale - 0.09f;
Vec2 sidePanelSlot(Vec2 anchor, bool playerSide, int n);

// Round columns of the round table, from its centre, for rounds 1..3.
constexpr float roundColumnOffset[4] = {0, 19, 61, 103};

}  // namespace hb
