// The play screen's geometry and piece motions: cell centres, the touch hit test, panel places,
// and the flip and travel frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "scenes/playGame/piece_motion.h"
#include "scenes/playGame/play_layout.h"

namespace hb {
namespace {

struct CentreCase {
    bool portrait;
    int piecesType;
    int row, col;
    float x, y;
};

TEST(PlayLayout, CellCentresInBothOrientations) {
    // Landscape 960 x 640, portrait 640 x 960. In portrait row 1 is the rightmost line and
    // column 1 the topmost, and the pieces are not shifted up.
    const CentreCase cases[] = {
        {false, 1, 1, 1, 158, 165}, {false, 1, 4, 8, 802, 465}, {false, 3, 1, 1, 158, 169},
        {false, 4, 2, 3, 342, 269}, {true, 1, 1, 1, 470, 151},  {true, 3, 1, 1, 470, 151},
        {true, 1, 4, 8, 170, 795},  {true, 2, 2, 5, 370, 519},
    };
    for (const CentreCase& c : cases) {
        const BoardGeometry g = c.portrait ? boardGeometry(320, 480, true, c.piecesType)
                                           : boardGeometry(480, 320, false, c.piecesType);
        const Vec2 at = g.cellCentre(c.row, c.col);
        EXPECT_FLOAT_EQ(at.x, c.x) << c.portrait << " " << c.row << "," << c.col;
        EXPECT_FLOAT_EQ(at.y, c.y) << c.portrait << " " << c.row << "," << c.col;
    }
}

struct HitCase {
    bool portrait;
    float x, y;
    CellPos cell;
};

TEST(PlayLayout, HitTestBandsAndEdges) {
    // Style 1 in landscape: row centres 165, 265, ...; column centres 158, 250, ...
    const HitCase cases[] = {
        {false, 158, 165, {1, 1}},
        {false, 112, 115, {1, 1}},  // both lower bounds are included
        {false, 203.9f, 214.9f, {1, 1}},
        {false, 204, 215, {2, 2}},  // the upper bounds belong to the next cell
        {false, 847.9f, 514.9f, {4, 8}},
        {false, 848, 300, {}},  // right of the board
        {false, 111.9f, 300, {}},
        {false, 300, 114.9f, {}},  // above the first row's band
        {false, 300, 515, {}},
        {true, 470, 151, {1, 1}},
        {true, 520 - 0.1f, 105, {1, 1}},
        {true, 420, 197, {1, 2}},  // row 1's band starts at x 420; column 2's at y 197
        {true, 419.9f, 196.9f, {2, 1}},
        {true, 120, 841 - 0.1f, {4, 8}},
        {true, 119.9f, 500, {}},
        {true, 520, 500, {}},
        {true, 300, 104.9f, {}},
        {true, 300, 841, {}},
    };
    for (const HitCase& c : cases) {
        const BoardGeometry g =
            c.portrait ? boardGeometry(320, 480, true, 1) : boardGeometry(480, 320, false, 1);
        const CellPos hit = g.cellAt(c.x, c.y);
        EXPECT_EQ(hit.row, c.cell.row) << c.portrait << " at " << c.x << "," << c.y;
        EXPECT_EQ(hit.col, c.cell.col) << c.portrait << " at " << c.x << "," << c.y;
    }
}

TEST(PlayLayout, EveryCentreHitsItsOwnCell) {
    for (bool portrait : {false, true}) {
        for (int style = 1; style <= 3; ++style) {
            const BoardGeometry g = portrait ? boardGeometry(320, 480, true, style)
                                             : boardGeometry(640, 320, false, style);
            for (int r = 1; r <= boardRows; ++r) {
                for (int c = 1; c <= boardColumns; ++c) {
                    const Vec2 at = g.cellCentre(r, c);
                    EXPECT_EQ(g.cellAt(at.x, at.y), (CellPos{r, c}));
                }
            }
        }
    }
}

TEST(PlayLayout, TheCursorStepsTheWayTheArrowPointsOnScreen) {
    // Whatever the orientation, the next cell's centre lies in the arrow's direction; at the edge
    // of the board the cursor stays.
    for (bool portrait : {false, true}) {
        const BoardGeometry g =
            portrait ? boardGeometry(320, 480, true, 1) : boardGeometry(480, 320, false, 1);
        for (int r = 1; r <= boardRows; ++r) {
            for (int c = 1; c <= boardColumns; ++c) {
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const CellPos next = g.stepOnScreen({r, c}, dx, dy);
                    const Vec2 from = g.cellCentre(r, c), to = g.cellCentre(next.row, next.col);
                    const float moved = dx != 0 ? (to.x - from.x) * dx : (to.y - from.y) * dy;
                    if (next == CellPos{r, c}) {
                        const Vec2 beyond = {from.x + dx * 100.f, from.y + dy * 100.f};
                        EXPECT_FALSE(g.cellAt(beyond.x, beyond.y).isSet()) << portrait << r << c;
                    } else {
                        EXPECT_GT(moved, 90) << portrait << " from " << r << "," << c;
                        EXPECT_LT(std::fabs(dx != 0 ? to.y - from.y : to.x - from.x), 0.01f);
                    }
                }
            }
        }
    }
}

TEST(PlayLayout, PanelsAndBoardPlaces) {
    const BoardGeometry land = boardGeometry(480, 320, false, 1);
    const BoardGeometry port = boardGeometry(320, 480, true, 1);
    // Info panels: 4 units either side of the centre line, above the first line of cells.
    EXPECT_FLOAT_EQ(infoPanelHome(land, 1, 500, 84).x, 326);
    EXPECT_FLOAT_EQ(infoPanelHome(land, 2, 500, 84).x, 634);
    EXPECT_FLOAT_EQ(infoPanelHome(land, 1, 500, 84).y, 62.5f);
    EXPECT_FLOAT_EQ(infoPanelHome(port, 2, 500, 84).y, 51.5f);
    // Board images: styles 3 and 4 sit 3 higher in landscape, 1 and 2 go 3 lower in portrait.
    EXPECT_FLOAT_EQ(boardImagePosition(land, 1).y, 320);
    EXPECT_FLOAT_EQ(boardImagePosition(land, 3).y, 317);
    EXPECT_FLOAT_EQ(boardImagePosition(port, 2).y, 476);
    EXPECT_FLOAT_EQ(boardImagePosition(port, 4).y, 473);
    EXPECT_FLOAT_EQ(lastMoveMarkerAlpha(2), 0.8f);
    EXPECT_FLOAT_EQ(lastMoveMarkerAlpha(4), 0.6f);
    // Side panel slots hang in columns of 8 from the board's top corners, column 1 inside.
    const Vec2 anchor{100, 108};
    const float w = 81 * 0.57f, h = 90 * 0.57f;
    EXPECT_FLOAT_EQ(sidePanelSlot(anchor, true, 1).x, 100 - w / 2 - 2);
    EXPECT_FLOAT_EQ(sidePanelSlot(anchor, true, 1).y, 108 + h / 2 + 2);
    EXPECT_FLOAT_EQ(sidePanelSlot(anchor, true, 8).y, 108 + 7 * (2 + h) + h / 2 + 2);
    EXPECT_FLOAT_EQ(sidePanelSlot(anchor, true, 9).x, 100 - (2 + w) - w / 2 - 2);
    EXPECT_FLOAT_EQ(sidePanelSlot(anchor, true, 9).y, sidePanelSlot(anchor, true, 1).y);
    EXPECT_FLOAT_EQ(sidePanelSlot(anchor, false, 16).x, 100 + (2 + w) + w / 2 + 2);
}

TEST(PieceMotion, FlipClosesInThreeFramesAndOpensInThree) {
    FlipMotion flip;
    flip.start(30);
    int frames = 0;
    int closedAfter = 0;
    while (!flip.advance()) {
        ++frames;
        if (!flip.coverVisible && closedAfter == 0) closedAfter = frames;
        ASSERT_LT(frames, 20);
    }
    ++frames;
    EXPECT_EQ(closedAfter, 3);
    EXPECT_EQ(frames, 6);
    EXPECT_FLOAT_EQ(flip.faceXScale, 1);
}

TEST(PieceMotion, TravelSnapsWithinHalfAPieceWidth) {
    struct Case {
        Vec2 from, to;
        int frames;
    };
    const Case cases[] = {
        {{158, 165}, {250, 165}, 2},  // one column: 92 units
        {{158, 165}, {158, 265}, 2},  // one row: 100 units
        {{158, 165}, {434, 165}, 3},  // a cannon's jump over three columns
        {{470, 151}, {470, 795}, 3},  // the longest jump, in portrait
    };
    for (const Case& c : cases) {
        TravelMotion t;
        t.start(c.from, c.to, 30);
        int frames = 1;
        while (!t.advance()) ++frames;
        EXPECT_EQ(frames, c.frames) << c.to.x << "," << c.to.y;
        EXPECT_FLOAT_EQ(t.position.x, c.to.x);
        EXPECT_FLOAT_EQ(t.position.y, c.to.y);
    }
}

}  // namespace
}  // namespace hb
