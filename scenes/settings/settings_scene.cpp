// The settings: best of three, board and piece style, chasing limit and no-progress draw, the way
// to the screen scale mode, and a small board that acts out the chasing rule with its limit.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/platform/scene_change.h"
#include "app/platform/session.h"
#include "app/platform/sounds.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "data/translations.h"
#include "rules/random.h"
#include "scenes/common/ui.h"
#include "scenes/registry.h"

namespace hb {
namespace {

// Builds tiles that edit the session's settings in place and a small board that shows the chosen
// styles and acts out the chasing limit. A tap runs chooseTile, which writes the value through the
// group's field pointer, redraws the group and calls its changed hook, if it has one, to refresh
// the board, the pieces or the demonstration. The settings are saved in hide. A timer started in
// show drives demoTick, which moves the king and then the advisor until the count reaches the
// limit.
constexpr int demoTickMs = 1000;
constexpr Color headerText = ui::paper;

// Cells of the demonstration loop in the first two rows, as (row, column).
struct Cell {
    int row, col;
};
// Listed in walking order: neighbours in the list are adjacent cells, and entries two apart are
// diagonal. With the king at index 0 on (1, 4), the advisor stands at index 2 on (2, 5).
constexpr std::array<Cell, 4> landscapeLoop = {{{1, 4}, {1, 5}, {2, 5}, {2, 4}}};
// The upright board has only four columns, so the loop takes the middle two.
constexpr std::array<Cell, 4> portraitLoop = {{{1, 2}, {1, 3}, {2, 3}, {2, 2}}};

class SettingsScene final : public GameScene {
  public:
    void create(const SceneEvent&) override {
        if (hasBackKey) {
            addKeyListener([this](const KeyEvent& k) {
                if (k.keyName != "back" || k.phase != KeyPhase::Down) return false;
                // Presses before the scene is fully shown or after it starts to hide are taken but
                // do nothing, so they can't start a second scene change.
                if (shown_) goBack();
                return true;
            });
        }
        readSystemOrientation(session(), device());
        // There are tiles for 1 to 3 only, so a larger stored value would light none of them. The
        // corrected value goes into the settings themselves and is saved with them.
        if (session().myGameSettings.piecesType > 3) session().myGameSettings.piecesType = 3;
        build();
    }

    void show(const SceneEvent& e) override {
        if (e.phase != ScenePhase::Did) return;
        // Needed before the timer runs, because demoTick returns at once unless the current scene
        // is this one.
        session().currentScene = id();
        arriveFrom(*this, e.params);
        shown_ = true;
        startDemo();
        orientation_ = addOrientationListener([this](const OrientationEvent& o) {
            if (takeOrientationChange(session(), o)) restartScene(*this);
        });
    }

    void hide(const SceneEvent& e) override {
        if (e.phase != ScenePhase::Will) return;
        // Cleared first, so the back button, the back key and the scale button are already dead
        // while the scene goes out.
        shown_ = false;
        saveData(session().myGameSettings);
        stopDemo();
        removeListener(orientation_);
        orientation_ = 0;
        events().removeListenersOf(this);
        session().currentScene = SceneId::none;
    }

  private:
    // One choice of a group. Both versions of the image and text exist from the start, and
    // showSelection shows one pair and hides the other.
    struct Tile {
        int value = 0;
        Image* selected = nullptr;
        Image* unselected = nullptr;
        Text* selectedText = nullptr;
        Text* unselectedText = nullptr;
    };
    // A row of tiles for one setting. field points into the session's settings and also identifies
    // the group in groupOf; changed may be null when nothing else needs a refresh.
    struct TileGroup {
        int* field = nullptr;
        std::vector<Tile> tiles;
        void (SettingsScene::*changed)() = nullptr;
    };

    void goBack() {
        session().sounds.playSelectItemSound();
        changeScene(*this, sceneMainMenu, SceneEffect::FromLeft, 100);
    }

    void build() {
        const ScreenMetrics& m = screen();
        portrait_ = !m.landscape;
        const ui::Insets in = ui::insets(*this);
        ui::background(*this, "playGameBackground.jpg", "playGameBackgroundP.jpg");
        Button* back = ui::backButton(*this, 8, [this] {
            if (shown_) goBack();
        });

        // The best of three, with its tick box at the left end; offered from the first crown on.
        const float rowY = back->y;
        const float checkLeft = back->x + back->width() / 2 + 16;
        Button* check =
            ui::imageButton(*this, view(), "buttonChecked.png", 0, rowY, text("The Best of Three"),
                            fontSize(26, 30), [this] { toggleBestOfThree(); });
        // Placed only now because the position depends on the button's own width: its left edge
        // goes to checkLeft.
        check->x = checkLeft + check->width() / 2;
        // Moves the label right to leave room for the tick box, whose centre is 36 in from the
        // button's left edge.
        check->labelText()->x = 24;
        ui::fitLabel(check, 80);
        const float boxX = check->x - check->width() / 2 + 36;
        boxOff_ = display().newImage(view(), "checkedBoxUnselected.png", boxX, rowY);
        boxOn_ = display().newImage(view(), "checkedBoxSelected.png", boxX, rowY);
        const bool offered = session().myGameSettings.becomeKingCount > 0;
        // The empty box stays visible beneath the tick, so toggling needs to switch only boxOn_.
        check->isVisible = boxOff_->isVisible = offered;
        boxOn_->isVisible = offered && session().myGameSettings.enableTheBestOfThree;
        check->name = "bestOfThree";
        boxOn_->name = "tick";

        Button* scale =
            ui::imageButton(*this, view(), "buttonM.png", 0, 0, text("Screen Scale Mode"),
                            fontSize(28, 32), [this] {
                                if (!shown_) return;
                                session().sounds.playSelectItemSound();
                                changeScene(*this, sceneSettingScaleMode, SceneEffect::Fade, 100);
                            });
        ui::fitLabel(scale);
        if (portrait_) {
            scale->setPosition(check->x, rowY + check->height() / 2 + 8 + scale->height() / 2);
        } else {
            scale->setPosition(check->x + check->width() / 2 + 16 + scale->width() / 2, rowY);
        }

        // The option groups. In portrait the groups make room for the scale button above them.
        const float left = 12 + in.left;
        const float top = 88 + in.top + (portrait_ ? scale->height() + 8 : 0);
        const float secondColumn = left + 468;
        // The 3 matches the gap that makeGroup leaves between header and tiles. The sum is 123, so
        // the portrait groups start at top, top + 123, top + 246 and top + 369.
        const float groupStep = 48 + 3 + 64 + 8;
        const bool english = !isChinese(session().language);
        auto numbers = [](int from, int to) {
            std::vector<std::pair<int, std::string>> v;
            for (int n = from; n <= to; ++n) v.emplace_back(n, std::to_string(n));
            return v;
        };
        std::vector<std::pair<int, std::string>> noProgress;
        // The setting stores the option number, not the number shown: option 1 reads 20 and option
        // 2 reads 30, while the last one reads as infinity.
        for (int n = 1; n <= maxNoProgressOption; ++n) {
            noProgress.emplace_back(n,
                                    n == maxNoProgressOption ? "∞" : std::to_string(10 + 10 * n));
        }
        struct Place {
            float x, y;
        };
        const Place boardAt = {left, top};
        const Place piecesAt = portrait_ ? Place{left, top + groupStep} : Place{secondColumn, top};
        const Place progressAt =
            portrait_ ? Place{left, top + 2 * groupStep} : Place{secondColumn, 218 + in.top};
        const Place chasingAt =
            portrait_ ? Place{left, top + 3 * groupStep} : Place{left, 218 + in.top};

        board_ = makeGroup("Board Type", boardAt.x, boardAt.y, 1, 8, numbers(1, 4),
                           &session().myGameSettings.boardType, &SettingsScene::boardChanged,
                           "boardType");
        pieces_ = makeGroup("Pieces Type", piecesAt.x, piecesAt.y, 1, 8, numbers(1, 3),
                            &session().myGameSettings.piecesType, &SettingsScene::piecesChanged,
                            "piecesType");
        // The only group without a hook, since neither the board nor the demonstration depends on
        // this setting.
        progress_ = makeGroup(
            "No progress will be draw", progressAt.x, progressAt.y, english ? 1.8f : 1, 4,
            noProgress, &session().myGameSettings.noProgressSetting, nullptr, "noProgressSetting");
        chasing_ = makeGroup("Forbid chasing", chasingAt.x, chasingAt.y, 1, 4, numbers(3, 7),
                             &session().myGameSettings.forbidChasingSteps,
                             &SettingsScene::chasingChanged, "forbidChasingSteps");

        note_ = ui::label(*this, view(), "", fontSize(24, 28), ui::ink, true);
        note_->setAnchor(0, 0.5f);
        // Uses the header position that makeGroup recorded for the chasing group, so it has to
        // follow that call.
        note_->setPosition(chasingHeaderRight_ + 8, chasingHeaderY_);
        writeNote();

        messageBox_ = display().newGroup(view());
        Rect* box = display().newRoundedRect(*messageBox_, 0, 0, 360, 40, 8);
        box->setFillColor(0.17f, 0.13f, 0.09f, 0.85f);
        message_ = ui::label(*this, *messageBox_, "", fontSize(24, 28), ui::gold, true);
        message_->setFitWidth(plateTextWidth(box->width()));
        messageBox_->isVisible = false;
        messageBox_->name = "chaseMessage";

        // In portrait the groups moved down by the scale button's height plus 8, and the board
        // moves by half of that: 34 for a button 60 high.
        buildDemoBoard(in, portrait_ ? scale->height() / 2 + 4 : 0);
        // Right under the chasing tiles the box would cover the demonstration board's corner; it
        // stands on the board's third row instead, empty and in view, just below the chase it
        // counts.
        messageBox_->setPosition(boardX_, cellY({3, 1}));
        // The board and the pieces were added to the view after the box and would otherwise cover
        // it.
        messageBox_->toFront();
    }

    // Lays out a header plate with a row of tiles under it, starting at the top left corner (x,
    // y), and lights the tile that matches the current setting. The field must outlive the scene's
    // views, because the tap listeners keep the pointer.
    TileGroup makeGroup(const char* key, float x, float y, float plateStretch, float gap,
                        const std::vector<std::pair<int, std::string>>& values, int* field,
                        void (SettingsScene::*changed)(), const char* tag) {
        TileGroup g;
        g.field = field;
        g.changed = changed;
        Image* plate = display().newImage(view(), "infoBaseS.png");
        plate->setAnchor(0, 0);
        plate->setSize(plate->width() * plateStretch, plate->height());
        plate->setPosition(x, y);
        Text* header = ui::label(*this, view(), text(key), fontSize(26, 30), headerText, true);
        header->setPosition(x + plate->width() / 2, y + plate->height() / 2);
        header->setFitWidth(plateTextWidth(plate->width()));
        const float tileY = y + plate->height() + 3;
        float tileX = x;
        for (const auto& [value, text] : values) {
            Tile t;
            t.value = value;
            t.unselected = display().newImage(view(), "itemBaseLightS.png");
            t.selected = display().newImage(view(), "itemBaseS.png");
            const float w = t.selected->width(), h = t.selected->height();
            // The tiles are placed by their centres, while tileX and tileY give the top left
            // corner.
            const float cx = tileX + w / 2, cy = tileY + h / 2;
            t.unselected->setPosition(cx, cy);
            t.selected->setPosition(cx, cy);
            const bool infinity = text == "∞";
            t.selectedText = ui::label(*this, view(), text, infinity ? 42.f : 36.f, ui::gold);
            t.selectedText->setFont(Font::fromFile("title.dat"));
            t.unselectedText = ui::embossedLabel(*this, view(), text, infinity ? 38.f : 32.f,
                                                 ui::olive, Font::fromFile("title.dat"));
            t.selectedText->setPosition(cx, cy);
            t.unselectedText->setPosition(cx, cy);
            const int index = static_cast<int>(g.tiles.size());
            t.selected->name = std::string(tag) + "." + std::to_string(value) + ".selected";
            t.unselected->name = std::string(tag) + "." + std::to_string(value);
            for (Image* base : {t.selected, t.unselected}) {
                // Keeps the field and the index instead of a pointer to the group, because g is a
                // local that is returned by value and ends up in a member.
                base->addTapListener([this, field, index](const TapEvent&) {
                    chooseTile(field, index);
                    return true;
                });
                base->focusable = true;
            }
            g.tiles.push_back(t);
            tileX += w + gap;
        }
        // Recognised by its text key, so the key here and the one in build must change together.
        // Without a match both values stay 0 and the note lands at (8, 0).
        if (std::string_view(key) == "Forbid chasing") {
            chasingHeaderRight_ = x + plate->width();
            chasingHeaderY_ = header->y;
        }
        showSelection(g);
        return g;
    }

    // Compares addresses, not values, so no two groups may share a field. An unknown field gives
    // null, which chooseTile ignores.
    TileGroup* groupOf(int* field) {
        for (TileGroup* g : {&board_, &pieces_, &progress_, &chasing_}) {
            if (g->field == field) return g;
        }
        return nullptr;
    }

    // Reads the setting afresh on each call. A value that has no tile leaves the whole row unlit.
    static void showSelection(const TileGroup& g) {
        for (const Tile& t : g.tiles) {
            const bool on = t.value == *g.field;
            t.selected->isVisible = t.selectedText->isVisible = on;
            t.unselected->isVisible = t.unselectedText->isVisible = !on;
        }
    }

    void chooseTile(int* field, int index) {
        TileGroup* g = groupOf(field);
        if (g == nullptr || index < 0 || index >= static_cast<int>(g->tiles.size())) return;
        const int value = g->tiles[index].value;
        // Tapping the lit tile changes nothing, so it neither makes a sound nor restarts the
        // demonstration.
        if (value == *field) return;
        session().sounds.playSelectItemSound();
        *field = value;
        // Comes after the write to the field, because this call and the hooks read the new value
        // from the settings.
        showSelection(*g);
        if (g->changed) (this->*(g->changed))();
    }

    void toggleBestOfThree() {
        // The same condition that hides the button in build: without a crown there is nothing to
        // toggle.
        if (session().myGameSettings.becomeKingCount == 0) return;
        session().sounds.playSelectItemSound();
        session().myGameSettings.enableTheBestOfThree =
            !session().myGameSettings.enableTheBestOfThree;
        boxOn_->isVisible = session().myGameSettings.enableTheBestOfThree;
    }

    // Shows one less than the limit, because demoTick refuses the move on which the count reaches
    // it: a limit of 5 reads as 4 steps.
    void writeNote() {
        note_->setText(
            inBrackets(text("Can chase") + " " +
                           std::to_string(session().myGameSettings.forbidChasingSteps - 1) + " " +
                           text("steps"),
                       session().language));
    }

    // The demonstration board.

    Cell loopCell(int index) const { return (portrait_ ? portraitLoop : landscapeLoop)[index % 4]; }

    // Turns a column counted from 1 into the x of the cell's centre, measured from the board's
    // centre. Portrait has columns 100 wide, from -150 to +150 for 1 to 4; landscape has columns
    // 92 wide, from -322 to +322 for 1 to 8.
    float cellX(Cell c) const {
        return portrait_ ? boardX_ - 200 + 50 + (c.col - 1) * 100.f
                         : boardX_ - 368 + 46 + (c.col - 1) * 92.f;
    }
    // The cell sizes swap with the orientation: rows are 92 high in portrait and 100 in landscape.
    // Row 3 lies at -138 in portrait and at +50 in landscape.
    float cellY(Cell c) const {
        return portrait_ ? boardY_ - 368 + 46 + (c.row - 1) * 92.f
                         : boardY_ - 200 + 50 + (c.row - 1) * 100.f;
    }

    void buildDemoBoard(const ui::Insets& in, float portraitShift) {
        const ScreenMetrics& m = screen();
        boardX_ = m.centerX;
        boardY_ = (portrait_ ? 1000.f + portraitShift : 556.f) + in.top;
        // showBoardStyle replaces this image at once. The pieces' group is created after that, so
        // it lies above the board.
        boardImage_ = display().newImage(view(), "playGameBoard.png");
        showBoardStyle();
        demoPieces_ = display().newGroup(view());
        // Drawn once per build, so the covers keep their frames when the player switches piece
        // styles back and forth. Only style 3 uses them.
        for (int i = 0; i < 2; ++i) coverPicks_[i] = random(7);
        showPieceStyle();
    }

    void showBoardStyle() {
        static constexpr const char* boards[4][2] = {{"playGameBoard.png", "playGameBoardP.png"},
                                                     {"playGameBoard2.png", "playGameBoard2P.png"},
                                                     {"playGameBoard3.png", "playGameBoard3P.png"},
                                                     {"playGameBoard4.png", "playGameBoard4P.png"}};
        // Keeps the row index within the table: a stored 0 becomes style 1 and reads row 0.
        const int style = std::clamp(session().myGameSettings.boardType, 1, 4);
        Image* img =
            display().newImage(view(), boards[style - 1][portrait_ ? 1 : 0], boardX_, boardY_);
        if (style >= 3) {
            img->y -= 5;
            img->alpha = 0.8f;
        }
        if (boardImage_ != nullptr) {
            // The new board takes the old one's place beneath the pieces.
            Group& v = view();
            // The place has to be found while the old image is still in the view; removing it
            // first would lose the index. The loop ends right after the insert, since the children
            // have just changed.
            for (int i = 0; i < v.numChildren(); ++i) {
                if (v.child(i) == boardImage_) {
                    v.insert(i, img);
                    break;
                }
            }
            boardImage_->removeSelf();
        }
        boardImage_ = img;
        boardImage_->name = "demoBoard";
    }

    // Rebuilds all four pieces in the current style. Running moves are cancelled before their
    // images are removed, and placePieces then sets the new ones on the cells of kingAt_, so a
    // move cut short counts as finished. The chase count goes on.
    void showPieceStyle() {
        transitions().cancelAll(king_);
        transitions().cancelAll(advisor_);
        demoPieces_->removeChildren();
        static constexpr const char* sheets[3][2] = {{"piecesRed.png", "piecesBlack.png"},
                                                     {"pieces2Red.png", "pieces2Black.png"},
                                                     {"pieces3Red.png", "pieces3Black.png"}};
        const int style = std::clamp(session().myGameSettings.piecesType, 1, 3);
        const ImageSheet red = display().newImageSheet(sheets[style - 1][0], 81, 90, 7);
        const ImageSheet black = display().newImageSheet(sheets[style - 1][1], 81, 90, 7);
        // Both covers flank the loop in the first row, so the walking pieces never enter their
        // cells.
        const Cell covers[2] = {portrait_ ? Cell{1, 1} : Cell{1, 3},
                                portrait_ ? Cell{1, 4} : Cell{1, 6}};
        for (int i = 0; i < 2; ++i) {
            Image* cover;
            // Style 3 has a sheet of seven cover frames, while the other styles use a single image
            // for both covers.
            if (style == 3) {
                cover = display().newImage(*demoPieces_,
                                           display().newImageSheet("piece3Cover.png", 81, 90, 7),
                                           coverPicks_[i]);
            } else {
                cover = display().newImage(*demoPieces_,
                                           style == 1 ? "pieceCover.png" : "piece2Cover.png");
            }
            cover->setPosition(cellX(covers[i]), cellY(covers[i]));
        }
        king_ = display().newImage(*demoPieces_, red, 1);
        advisor_ = display().newImage(*demoPieces_, black, 2);
        king_->name = "demoKing";
        advisor_->name = "demoAdvisor";
        placePieces();
    }

    // Needs nothing but kingAt_, which makes it the way back to a consistent picture after a
    // cancelled move. With the king at 3, the advisor's index 5 wraps to 1.
    void placePieces() {
        king_->setPosition(cellX(loopCell(kingAt_)), cellY(loopCell(kingAt_)));
        advisor_->setPosition(cellX(loopCell(kingAt_ + 2)), cellY(loopCell(kingAt_ + 2)));
    }

    void boardChanged() { showBoardStyle(); }
    void piecesChanged() { showPieceStyle(); }
    // Starts the count afresh under the new limit but leaves the king where he is on the loop. The
    // timer has to be started again because demoTick may already have stopped it at the old limit.
    void chasingChanged() {
        writeNote();
        chaseCount_ = 0;
        messageBox_->isVisible = false;
        transitions().cancelAll(king_);
        transitions().cancelAll(advisor_);
        placePieces();
        if (shown_) startDemo();
    }

    void startDemo() {
        // Stops a timer that is still running, since two would move the king twice per tick.
        stopDemo();
        demoTimer_ = performWithDelay(
            demoTickMs, [this](const TimerEvent&) { demoTick(); }, 0);
    }

    void stopDemo() {
        if (demoTimer_) timers().cancel(demoTimer_);
        // Emptied so that a later stop doesn't cancel the same timer again.
        demoTimer_ = {};
    }

    // One step of the chase. With a limit of 3, ticks 1 and 2 move the pieces, the message appears
    // on tick 2 as 2/3, and on tick 3 it reads 3/3 while the king is turned back and the timer
    // stops.
    void demoTick() {
        if (session().currentScene != id()) return;
        ++chaseCount_;
        const int limit = session().myGameSettings.forbidChasingSteps;
        if (chaseCount_ >= 2) {
            message_->setText(text("Forbid keeping chasing") + " " + std::to_string(chaseCount_) +
                              "/" + std::to_string(limit));
            messageBox_->isVisible = true;
        }
        const Cell from = loopCell(kingAt_), to = loopCell(kingAt_ + 1);
        if (chaseCount_ >= limit) {
            stopDemo();
            // The king's own cell, copied into the callback for the way back. kingAt_ stays as it
            // is, because the refused move doesn't count as made.
            const float homeX = cellX(from), homeY = cellY(from);
            // The king goes half a cell and returns: from (1, 4) towards (1, 5) in landscape that
            // is 46 to the right and back.
            transitions().to(king_, {.time = 150,
                                     .x = (homeX + cellX(to)) / 2,
                                     .y = (homeY + cellY(to)) / 2,
                                     .onComplete = [this, homeX, homeY](DisplayObject&) {
                                         session().sounds.playForbidChasingSound();
                                         transitions().to(king_,
                                                          {.time = 150, .x = homeX, .y = homeY});
                                     }});
            return;
        }
        session().sounds.playMovePieceSound();
        // Advanced before the animation starts, so that placePieces puts both pieces on their
        // target cells if the move is cancelled. The cells from and to were read before this.
        kingAt_ = (kingAt_ + 1) % 4;
        transitions().to(
            king_,
            {.time = 300, .x = cellX(to), .y = cellY(to), .onComplete = [this](DisplayObject&) {
                 // The advisor flees only once the king has arrived, to the cell two ahead of the
                 // king's new place. The two moves take 600 ms together and so fit within one tick
                 // of 1000 ms.
                 const Cell a = loopCell(kingAt_ + 2);
                 session().sounds.playMovePieceSound();
                 transitions().to(advisor_, {.time = 300, .x = cellX(a), .y = cellY(a)});
             }});
    }

    TileGroup board_, pieces_, progress_, chasing_;
    Image* boxOn_ = nullptr;
    Image* boxOff_ = nullptr;
    Text* note_ = nullptr;
    Group* messageBox_ = nullptr;
    Text* message_ = nullptr;
    Image* boardImage_ = nullptr;
    // Holds the covers, the king and the advisor, so a change of style can clear them all in one
    // call.
    Group* demoPieces_ = nullptr;
    Image* king_ = nullptr;
    Image* advisor_ = nullptr;
    int coverPicks_[2] = {1, 1};
    // The centre of the demonstration board, from which cellX and cellY measure. It must be set
    // before anything is placed on a cell.
    float boardX_ = 0, boardY_ = 0;
    float chasingHeaderRight_ = 0, chasingHeaderY_ = 0;
    int kingAt_ = 0;  // the king's place on the loop; the advisor stands two further on
    // The number of chasing ticks so far, the refused one included; chasingChanged sets it back to
    // 0.
    int chaseCount_ = 0;
    TimerHandle demoTimer_;
    ListenerId orientation_ = 0;
    bool portrait_ = false;
    // True from the end of the scene's entry until it starts to hide. chasingChanged restarts the
    // timer only while it is set.
    bool shown_ = false;
};

}  // namespace

void registerSettings(Platform& p, Session& s) {
    registerGameScene<SettingsScene>(p, s, SceneId::settings);
}
}  // namespace hb
