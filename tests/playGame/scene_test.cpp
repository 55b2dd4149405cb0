// The play scene on a headless platform with the game's pictures: what it builds and where, the
// side panels, the animations frame by frame, the layout after a turn of the device, the thinking
// indicators, and leaving before the result box.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "scenes/playGame/play_game.h"

#include "app/documents.h"
#include "app/platform/scene_change.h"
#include "app/platform/session.h"
#include "app/platform/sounds.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "campaign/campaign.h"
#include "data/translations.h"
#include "platform/platform.h"

namespace hb {
namespace {

// The scene the play screen's buttons go to, as far as these tests need one.
class EmptyScene final : public GameScene {
  public:
    // The current scene is recorded only at the Did phase, once the change is complete, so the
    // session does not name this scene while the play screen is still on its way out.
    void show(const SceneEvent& e) override {
        if (e.phase == ScenePhase::Did) session().currentScene = id();
    }
};

// A fresh session, platform and documents folder for each test. SetUp registers the scenes but
// enters none of them, so a test can still change session_.myGameSettings before it calls enter(),
// which is when the play scene is built from those settings.
class PlayScene : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder is named after the place of the test in the source, so tests in this file do
        // not share one. Clearing it first removes what an aborted run may have left, which
        // matters to the test that expects no settings file.
        documents_ =
            std::filesystem::temp_directory_path() /
            ("hb-play-test-" +
             std::to_string(::testing::UnitTest::GetInstance()->current_test_info()->line()));
        std::filesystem::remove_all(documents_);
        setDocumentsFolder(documents_);
        session_.myGameSettings = GameSettings{};
        // The player moves first unless a test says otherwise; a random first mover would put a
        // draw before the first turn, and taps sent at once would come too early.
        session_.myGameSettings.whoFirstSetting = whoFirstPlayer;
        PlatformOptions o;
        o.headless = true;
        o.assetRoot = HB_BUILD_DIR;
        std::string error;
        platform_ = Platform::create(o, error);
        ASSERT_NE(platform_, nullptr) << error;
        session_.sounds.loadGameSounds(*platform_);
        registerPlayGame(*platform_, session_);
        registerGameScene<EmptyScene>(*platform_, session_, SceneId::mainMenu);
    }
    void TearDown() override {
        // The platform, and the scenes with it, goes while the session and the folder still exist.
        // The documents folder is a process-wide setting, so it is cleared at the end and the next
        // test does not inherit a deleted path.
        platform_.reset();
        std::filesystem::remove_all(documents_);
        setDocumentsFolder({});
    }

    // Goes to the play scene and gives the change two frames before looking it up. With an empty
    // position the dealt board stays; otherwise the position replaces it. The reference belongs to
    // the platform's scenes and must not outlive platform_.
    PlayGame& enter(const std::string& position = "") {
        platform_->scenes().gotoScene(scenePlayGame);
        platform_->step();
        platform_->step();
        PlayGame* scene = dynamic_cast<PlayGame*>(platform_->scenes().find(scenePlayGame));
        EXPECT_NE(scene, nullptr);
        if (!position.empty()) {
            std::string error;
            EXPECT_TRUE(scene->loadPosition(position, error)) << error;
        }
        return *scene;
    }
    // Taps through the scene's own cell centres, so the same row and column work in either
    // orientation. The tap is only sent here; the caller must run a frame to have it handled.
    void tapCell(PlayGame& s, int row, int col) {
        const Vec2 at = s.cellCentre(row, col);
        platform_->tap(at.x, at.y);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) platform_->step();
    }
    // Frames until the player may act again; false after 20 s of play.
    bool waitForPlayer(PlayGame& s) {
        // 600 frames at 30 a second make the 20 s. The step comes before the check, so at least
        // one frame runs even when the player could act already.
        for (int i = 0; i < 600; ++i) {
            platform_->step();
            if (s.match().canPlayerAct()) return true;
        }
        return false;
    }
    // Looks at direct children only. An object nested in a group, or not in the view at all, gives
    // -1.
    int indexInView(const PlayGame& s, const DisplayObject* o) {
        for (int i = 0; i < s.view().numChildren(); ++i) {
            if (s.view().child(i) == o) return i;
        }
        return -1;
    }
    // Several objects may share a name; the first one found stands for them. Null when there is
    // none, so callers that dereference the result rely on the name being present.
    const DisplayObject* named(const PlayGame& s, const std::string& name) {
        auto found = findObjects(s.view(), [&](const DisplayObject& o) { return o.name == name; });
        return found.empty() ? nullptr : found.front();
    }

    std::filesystem::path documents_;
    Session session_;
    std::unique_ptr<Platform> platform_;
};

TEST_F(PlayScene, BuildsInDrawingOrderWithTheChosenStyles) {
    session_.myGameSettings.piecesType = 4;
    session_.myGameSettings.boardType = 3;
    PlayGame& s = enter();
    // Style 4 was asked for and 3 is in the settings afterwards: entering the scene changes the
    // session's record itself, not just what is drawn, and the sheet below follows the changed
    // value.
    EXPECT_EQ(session_.myGameSettings.piecesType, 3);
    EXPECT_EQ(s.boardImage()->file(), "playGameBoard3.png");
    EXPECT_FLOAT_EQ(s.boardImage()->alpha, 0.7f);
    // Board style 3 sits 3 units above the centre of the 640 high landscape screen: 320 - 3 = 317.
    EXPECT_FLOAT_EQ(s.boardImage()->y, 317);
    EXPECT_EQ(s.boardFace(pieceColorRed, 1)->sheet().file, "pieces3Red.png");

    const DisplayObject* order[] = {
        s.view().child(0),  // the landscape background
        s.infoPart(1, 0),
        s.infoPart(2, 5),
        s.boardImage(),
        named(s, "noProgressBanner"),
        named(s, "chasingBanner"),
        named(s, "lastMoveMarker"),
        s.boardFace(pieceColorRed, 1),
        s.boardCover(pieceColorRed, 1),
        s.boardCover(pieceColorBlack, 16),
        s.movingFace(pieceColorRed, 1),
        s.movingFace(pieceColorBlack, 16),
        named(s, "selectionMarker"),
        named(s, "spinnerSegment"),
        named(s, "thinkingSpinner"),
        named(s, "sandGlass"),
        named(s, "cityNameText"),
        named(s, "pauseButton"),
        named(s, "offerButton"),
        named(s, "wavingFlag"),
    };
    // The comparison is strict and starts from -1, so an object that is not a direct child, with
    // index -1, fails as well as one out of order.
    int last = -1;
    for (const DisplayObject* o : order) {
        ASSERT_NE(o, nullptr);
        const int at = indexInView(s, o);
        EXPECT_GT(at, last) << o->name;
        last = at;
    }
    // Style 3 draws each board cover at random from seven; the side panels use the first.
    int covers[8] = {};
    for (PieceColor c : {pieceColorRed, pieceColorBlack}) {
        // Sheet frames count from 1, so entry 0 must stay empty. Both armies together give 32
        // covers, and the check below only asks that they do not all share one frame, since an
        // even spread cannot be expected of a random draw.
        for (int i = 1; i <= piecesPerSide; ++i) ++covers[s.boardCover(c, i)->sheetFrame()];
    }
    EXPECT_EQ(covers[0], 0);
    EXPECT_LT(*std::max_element(covers + 1, covers + 8), 32);
    // The side panels do not exist until a piece is uncovered, hence the tap before their covers
    // are read.
    EXPECT_EQ(s.sidePanelFace(pieceColorRed, 1), nullptr);
    tapCell(s, 1, 1);
    frames(10);
    for (PieceColor c : {pieceColorRed, pieceColorBlack}) {
        for (int i = 1; i <= piecesPerSide; ++i) EXPECT_EQ(s.sidePanelCover(c, i)->sheetFrame(), 1);
    }
}

TEST_F(PlayScene, FirstUncoverBuildsBothSidePanelsWithThePlayersColourAtTheLeft) {
    PlayGame& s = enter();
    for (int turn = 1; turn <= 2; ++turn) {
        EXPECT_FALSE(s.infoPart(turn, 3)->isVisible);
        EXPECT_FALSE(s.infoPart(turn, 4)->isVisible);
    }
    // The cell is read before the tap, so the test works with whichever piece was dealt there: its
    // army becomes the player's, and its index tells which slot must be face up.
    const Cell first = s.match().board().at(2, 5);
    const PieceColor mine = armyOf(first.pieceColor);
    const PieceColor theirs = otherColor(mine);
    tapCell(s, 2, 5);
    frames(10);
    ASSERT_NE(s.sidePanelFace(mine, 1), nullptr);
    EXPECT_EQ(s.match().board().player1PieceColor, mine);
    // The uncovered piece's slot is face up; the others show faintly through their covers.
    EXPECT_FALSE(s.sidePanelCover(mine, first.pieceIndex)->isVisible);
    EXPECT_FLOAT_EQ(s.sidePanelFace(mine, first.pieceIndex)->alpha, 1);
    // Any slot but the uncovered one will do: 2 if the piece has index 1, otherwise 1.
    const int other = first.pieceIndex == 1 ? 2 : 1;
    EXPECT_TRUE(s.sidePanelCover(mine, other)->isVisible);
    EXPECT_FLOAT_EQ(s.sidePanelCover(mine, other)->alpha, 0.7f);
    EXPECT_FLOAT_EQ(s.sidePanelFace(mine, other)->xScale, 0.57f);
    // King icons of each side's colour only.
    EXPECT_TRUE(s.infoPart(1, mine == pieceColorRed ? 3 : 4)->isVisible);
    EXPECT_FALSE(s.infoPart(1, mine == pieceColorRed ? 4 : 3)->isVisible);
    EXPECT_TRUE(s.infoPart(2, theirs == pieceColorRed ? 3 : 4)->isVisible);

    // The first pass checks the landscape layout and then turns the device; waiting for the player
    // lets the computer's turn end, so the new layout is in place for the second pass. The turn at
    // the end of that pass changes nothing.
    for (const char* orientation : {"landscape", "portrait"}) {
        const Bounds board = s.boardImage()->contentBounds();
        EXPECT_LT(s.sidePanelFace(mine, 16)->x, board.xMin) << orientation;
        EXPECT_GT(s.sidePanelFace(theirs, 16)->x, board.xMax) << orientation;
        // Slot 1 hangs 2 units below the board's top edge. A piece 90 high at scale 0.57 is 51.3
        // high, so its centre lies 25.65 + 2 = 27.65 below the edge.
        EXPECT_NEAR(s.sidePanelFace(mine, 1)->y, board.yMin + 90 * 0.57f / 2 + 2, 0.01f);
        EXPECT_FLOAT_EQ(s.sidePanelCover(mine, 16)->x, s.sidePanelFace(mine, 16)->x);
        platform_->turnDevice(DeviceOrientation::Portrait);
        ASSERT_TRUE(waitForPlayer(s));
    }
}

TEST_F(PlayScene, FlipAndTravelFrameByFrame) {
    // A dot is an empty cell and "?p" is a single covered cell, so the row has eight cells and the
    // covered piece is in column 2. Red is to move and is the player's colour.
    PlayGame& s = enter("R?p....../......../......../.......n r p=r");
    const Image* cover = s.boardCover(pieceColorBlack, 12);
    const Image* face = s.boardFace(pieceColorBlack, 12);
    tapCell(s, 1, 2);
    frames(2);  // the touch is handled, then the flip is set up
    EXPECT_FLOAT_EQ(cover->xScale, 1);
    // The cover loses a third of its width per frame: 1, 2/3, 1/3, and on the third frame it is
    // replaced by the face.
    const float closing[] = {2.f / 3, 1.f / 3};
    for (float x : closing) {
        frames(1);
        EXPECT_NEAR(cover->xScale, x, 1e-4f);
        EXPECT_TRUE(cover->isVisible);
        EXPECT_FALSE(face->isVisible);
    }
    frames(1);
    EXPECT_FALSE(cover->isVisible);
    EXPECT_TRUE(face->isVisible);
    EXPECT_NEAR(face->xScale, 0.1f, 1e-4f);
    // Two of the three opening frames; the turn must not pass before the last one, which brings
    // the face to full width and hands over to the computer in the same frame.
    frames(2);
    EXPECT_EQ(s.match().board().currentPlayTurn, 1);
    frames(1);
    EXPECT_FLOAT_EQ(face->xScale, 1);
    EXPECT_EQ(s.match().board().currentPlayTurn, 2);

    ASSERT_TRUE(waitForPlayer(s));
    const Image* rook = s.boardFace(pieceColorRed, 6);
    const Image* moving = s.movingFace(pieceColorRed, 6);
    const CellPos from = {1, 1};
    // The computer has just acted, so the test makes sure the rook's target is still empty;
    // otherwise the tap below would not be a plain step.
    ASSERT_EQ(s.match().board().at(2, 1).pieceColor, pieceColorNone);
    tapCell(s, from.row, from.col);
    // A frame between the taps lets the first select the rook before the second names its target.
    frames(1);
    tapCell(s, 2, 1);
    frames(2);
    EXPECT_FALSE(rook->isVisible);
    EXPECT_TRUE(moving->isVisible);
    EXPECT_FLOAT_EQ(moving->y, s.cellCentre(1, 1).y);
    frames(1);
    // Rows are 100 units apart and a frame covers a third of the way. After two frames 33.3 units
    // remain, which is under 40.5, so the travel takes two frames and not three.
    EXPECT_NEAR(moving->y, s.cellCentre(1, 1).y + 100.f / 3, 1e-3f);
    frames(1);  // within 40.5 units of the target: it snaps and the move ends
    EXPECT_TRUE(rook->isVisible);
    EXPECT_FALSE(moving->isVisible);
    EXPECT_FLOAT_EQ(rook->y, s.cellCentre(2, 1).y);
    EXPECT_EQ(s.match().board().at(2, 1).pieceColor, pieceColorRed);
}

TEST_F(PlayScene, ACaptureShrinksFadesAndMarksTheSidePanelSlot) {
    // The black piece in the far corner keeps the match going after the capture; without it black
    // would have nothing left and the match would end.
    PlayGame& s = enter("Rn....../......../......../.......p r p=r");
    EXPECT_FALSE(s.baseRectangle(pieceColorBlack)->isVisible);
    tapCell(s, 1, 1);
    frames(1);
    tapCell(s, 1, 2);
    frames(5);
    const Image* slot = s.sidePanelFace(pieceColorBlack, 8);
    EXPECT_FALSE(s.boardFace(pieceColorBlack, 8)->isVisible);
    EXPECT_FLOAT_EQ(slot->desaturate(), 0.2f);
    // The slot shrinks from 0.57 to 0.48, so a scale above 0.5 shows the tween has not finished,
    // while the greying above is already in place.
    EXPECT_GT(slot->xScale, 0.5f);  // shrinking over a second
    platform_->advance(1100);
    EXPECT_FLOAT_EQ(slot->xScale, 0.48f);
    EXPECT_FLOAT_EQ(slot->alpha, 0.6f);
    EXPECT_TRUE(s.baseRectangle(pieceColorBlack)->isVisible);
    EXPECT_FLOAT_EQ(s.baseRectangle(pieceColorBlack)->x, slot->x);
    EXPECT_FLOAT_EQ(s.baseRectangle(pieceColorBlack)->y, slot->y);
    EXPECT_FALSE(s.baseRectangle(pieceColorRed)->isVisible);
    // A piece captured before the position was set shows the same look, without the marker.
    EXPECT_FLOAT_EQ(s.sidePanelFace(pieceColorRed, 12)->xScale, 0.48f);
}

TEST_F(PlayScene, TheLayoutFollowsATurnOnceTheActionHasEnded) {
    PlayGame& s = enter();
    const PieceColor color = armyOf(s.match().board().at(1, 1).pieceColor);
    const int index = s.match().board().at(1, 1).pieceIndex;
    const Image* face = s.boardFace(color, index);
    tapCell(s, 1, 1);
    // Two frames of set-up and one of closing, so the device turns in the middle of the flip.
    frames(3);
    platform_->turnDevice(DeviceOrientation::Portrait);
    frames(1);
    // The flip runs on in the landscape layout.
    EXPECT_EQ(session_.currentSystemOrientation, "landscapeRight");
    EXPECT_FLOAT_EQ(face->x, 158);
    // The flip ends, the end-of-action check runs and the computer's turn is set up; the next
    // frame finds the board idle.
    frames(8);
    EXPECT_EQ(session_.currentSystemOrientation, "portrait");
    EXPECT_FLOAT_EQ(face->x, 470);
    EXPECT_FLOAT_EQ(face->y, 151);
    EXPECT_EQ(s.boardImage()->file(), "playGameBoard4P.png");
    EXPECT_FLOAT_EQ(s.boardImage()->y, 473);
    const Vec2 home = s.infoPanelHomeOf(2);
    // Half the panel's width, 340 * 0.6 / 2 = 102, and a gap of 4 to the right of the centre line
    // at 320: x is 426. The y comes to 51.5, above the first line of cells, whose band starts at
    // 105.
    EXPECT_FLOAT_EQ(home.x, 320 + 340 * 0.6f / 2 + 4);
    EXPECT_FLOAT_EQ(home.y, 105 - 31.5f - 22);
    EXPECT_FLOAT_EQ(s.infoPart(2, 2)->x, home.x + 340 * 0.6f / 2);  // the flag at the outer end
    EXPECT_FLOAT_EQ(named(s, "thinkingSpinner")->y, 480);
    EXPECT_FLOAT_EQ(named(s, "sandGlass")->y, home.y - 12);
    // Lying flat changes nothing.
    platform_->turnDevice(DeviceOrientation::FaceUp);
    // Face up is neither portrait nor landscape, so the last real orientation must hold; the
    // frames give a wrong change time to show.
    frames(3);
    EXPECT_EQ(session_.currentSystemOrientation, "portrait");
    EXPECT_FLOAT_EQ(face->x, 470);
}

TEST_F(PlayScene, TheTurnHighlightLiftsAndDimsThePanelNotToMove) {
    PlayGame& s = enter();
    frames(5);
    const Vec2 player = s.infoPanelHomeOf(1), cpu = s.infoPanelHomeOf(2);
    EXPECT_FLOAT_EQ(s.infoPart(1, 0)->y, player.y);
    EXPECT_FLOAT_EQ(s.infoPart(1, 0)->alpha, 0);
    EXPECT_FLOAT_EQ(s.infoPart(1, 1)->alpha, 1);
    // Parts 0 and 1 trade places with the turn: part 1 shows on the panel to move and part 0 on
    // the other, which also rises 24 units.
    EXPECT_FLOAT_EQ(s.infoPart(2, 0)->y, cpu.y - 24);
    EXPECT_FLOAT_EQ(s.infoPart(2, 0)->alpha, 0.8f);
    EXPECT_FLOAT_EQ(s.infoPart(2, 1)->alpha, 0);
    EXPECT_FLOAT_EQ(s.infoPart(2, 2)->alpha, 0.8f);
    EXPECT_FLOAT_EQ(s.infoPart(2, 5)->alpha, 0.5f);
    tapCell(s, 3, 3);
    // The flip needs eight frames from the tap, and the rest let the highlight change sides. The
    // computer is still in its half-second wait, so the turn is still 2.
    frames(12);
    EXPECT_EQ(s.match().board().currentPlayTurn, 2);
    EXPECT_FLOAT_EQ(s.infoPart(1, 0)->y, player.y - 24);
    EXPECT_FLOAT_EQ(s.infoPart(2, 5)->y, cpu.y);
    EXPECT_FLOAT_EQ(s.infoPart(2, 1)->alpha, 1);
}

TEST_F(PlayScene, TheTurnHintFollowsTheSideToMoveOnceTheFirstMoverIsDrawn) {
    session_.myGameSettings.whoFirstSetting = whoFirstRandom;
    PlayGame& s = enter();
    const DisplayObject* yours = named(s, "turnHintPlayer");
    const DisplayObject* thinking = named(s, "turnHintOpponent");
    ASSERT_NE(yours, nullptr);
    ASSERT_NE(thinking, nullptr);
    frames(5);
    ASSERT_EQ(s.match().board().action, actionDecideWhoFirst);
    EXPECT_FLOAT_EQ(yours->alpha, 0) << "no hint while the highlight flips";
    EXPECT_FLOAT_EQ(thinking->alpha, 0);
    // Whoever moves first, the hint is that side's, and the panels are not moved by it.
    for (int i = 0; i < 300 && s.match().board().action == actionDecideWhoFirst; ++i) frames(1);
    frames(5);
    const int turn = s.match().board().currentPlayTurn;
    EXPECT_FLOAT_EQ(yours->alpha, turn == 1 ? 1.f : 0.f);
    EXPECT_FLOAT_EQ(thinking->alpha, turn == 2 ? 1.f : 0.f);
    EXPECT_FLOAT_EQ(s.infoPart(turn, 0)->y, s.infoPanelHomeOf(turn).y);
    // Both hang below their panels and above the board's first line of pieces.
    for (const DisplayObject* hint : {yours, thinking}) {
        EXPECT_GT(hint->y, s.infoPanelHomeOf(1).y);
        // y grows downwards, so yMax is the hint's lower edge; 45 is half the height of a piece,
        // which makes the right side the top of the first line.
        EXPECT_LT(hint->contentBounds().yMax, s.cellCentre(1, 1).y - 45);
    }
}

TEST_F(PlayScene, TheTurnHintGoesWithTheEndOfTheMatch) {
    PlayGame& s = enter("Rn....../......../......../........ r p=r");
    frames(5);
    EXPECT_FLOAT_EQ(named(s, "turnHintPlayer")->alpha, 1);
    tapCell(s, 1, 1);
    frames(1);
    tapCell(s, 1, 2);
    frames(12);
    ASSERT_TRUE(s.match().matchOver());
    EXPECT_FLOAT_EQ(named(s, "turnHintPlayer")->alpha, 0);
    EXPECT_FLOAT_EQ(named(s, "turnHintOpponent")->alpha, 0);
}

TEST_F(PlayScene, TheSpinnerTurnsWhileTheComputerSearchesItsMoves) {
    PlayGame& s = enter("R......./.rnc..../......../........ b p=r");
    const DisplayObject* ring = named(s, "thinkingSpinner");
    const DisplayObject* glass = named(s, "sandGlass");
    // The sand glass shows already during the wait before the first slice, whereas the ring
    // appears only with the search; the loop therefore skips frames without it.
    frames(2);
    EXPECT_TRUE(glass->isVisible);
    int shown = 0, turned = 0;
    float lastRotation = 0;
    while (s.match().board().action == actionIdle && shown < 1000) {
        platform_->step();
        if (!ring->isVisible) continue;
        if (shown > 0) {
            // Each slice turns the ring by 10 degrees anticlockwise; the slice that values the
            // last candidate leaves it where it was.
            if (ring->rotation == lastRotation - 10)
                ++turned;
            else
                EXPECT_EQ(ring->rotation, lastRotation);
        }
        lastRotation = ring->rotation;
        ++shown;
    }
    EXPECT_GT(shown, 2);
    // The first frame shown has nothing to be compared with, and one slice may leave the ring
    // still. With 6 frames shown there are 5 comparisons, of which at least 4 must be turns.
    EXPECT_GE(turned, shown - 2);
    EXPECT_FALSE(ring->isVisible);
    EXPECT_FALSE(glass->isVisible);
    EXPECT_FALSE(named(s, "spinnerSegment")->isVisible);
}

TEST_F(PlayScene, LeavingBeforeTheResultBoxRecordsNothing) {
    // Black has a single piece, so taking it ends the match at once.
    PlayGame& s = enter("Rn....../......../......../........ r p=r");
    tapCell(s, 1, 1);
    frames(1);
    tapCell(s, 1, 2);
    frames(6);
    ASSERT_TRUE(s.match().matchOver());
    // During the second's wait the pause button leads straight to the main menu.
    const DisplayObject* pause = named(s, "pauseButton");
    platform_->tap(pause->x, pause->y);
    // Two seconds outlast the one-second wait, so a result still pending after the scene was left
    // would have been recorded by now and the checks below would notice it.
    platform_->advance(2000);
    EXPECT_EQ(platform_->scenes().currentName(), "mainMenu");
    EXPECT_EQ(session_.myGameSettings.finishedCityIndex, 0);
    EXPECT_EQ(session_.myGameSettings.highestScore, 0);
    EXPECT_FALSE(std::filesystem::exists(documents_ / "mygamesettings.json"));
}

}  // namespace
}  // namespace hb
