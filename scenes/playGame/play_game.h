// The play scene `playGame`: one round of a match on screen, its touches, animations and dialogs.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "app/match_file.h"
#include "app/platform/session.h"
#include "opponent/computer_side.h"
#include "platform/button.h"
#include "platform/focus.h"
#include "platform/scene.h"
#include "rules/match.h"
#include "scenes/playGame/piece_motion.h"
#include "scenes/playGame/play_layout.h"

namespace hb {

// Which box is open over the board; at most one is.
enum class PlayDialog : int8_t { none, pauseMenu, singleResult, roundResult, matchResult };

class PlayGame final : public GameScene, public MatchObserver {
  public:
    PlayGame();

    void create(const SceneEvent& event) override;
    void show(const SceneEvent& event) override;
    void hide(const SceneEvent& event) override;

    // What tests and script commands read and do.
    const Match& match() const { return match_; }
    const BoardGeometry& geometry() const { return geometry_; }
    ComputerOpponent& opponent() { return opponent_; }
    bool hasSelection() const { return selectionMarker_ != nullptr && selectionMarker_->isVisible; }
    CellPos selectedCell() const { return {selectedRow_, selectedCol_}; }
    // The keyboard's cell cursor: shown from the first arrow key until a click or a box.
    bool cursorShown() const { return cellCursor_.isShown(); }
    CellPos cursorCell() const { return cursorCell_; }
    PlayDialog dialog() const { return dialog_; }
    bool crownSequence() const { return crown_ != nullptr; }
    bool isShown() const { return shown_; }
    // Replaces the deal by a position in the text notation while the board is idle and before the
    // match has ended; the images, side panels and counts follow it. False with the reason.
    bool loadPosition(const std::string& text, std::string& error);
    bool loadPosition(const BoardTable& board, std::string& error);
    // Centre of a cell in the layout in force.
    Vec2 cellCentre(int row, int col) const { return geometry_.cellCentre(row, col); }
    // The display objects tests look at.
    const Image* boardFace(PieceColor c, int pieceIndex) const {
        return boardPieces_[c][pieceIndex].pieceImg;
    }
    const Image* boardCover(PieceColor c, int pieceIndex) const {
        return boardPieces_[c][pieceIndex].backImg;
    }
    const Image* movingFace(PieceColor c, int pieceIndex) const {
        return boardPieces_[c][pieceIndex].movingPieceImg;
    }
    const Image* sidePanelFace(PieceColor c, int pieceIndex) const {
        return sidePanels_.built ? sidePanels_.slots[c][pieceIndex].pieceImg : nullptr;
    }
    const Image* sidePanelCover(PieceColor c, int pieceIndex) const {
        return sidePanels_.built ? sidePanels_.slots[c][pieceIndex].backImg : nullptr;
    }
    const Rect* baseRectangle(PieceColor c) const { return sidePanels_.baseRectangle[c]; }
    // Piece 0..5 of an info panel (turn 1 the player): base, highlighted, flag, red king icon,
    // black king icon, name.
    const DisplayObject* infoPart(int turn, int part) const {
        return infoPanels_[turn].parts[part];
    }
    Vec2 infoPanelHomeOf(int turn) const { return infoPanels_[turn].home; }
    const Image* boardImage() const { return boardImage_; }

    // MatchObserver: what the match asks the screen to show.
    void turnHighlightChanged(int turn) override;
    void computerThinkingChanged(int turn, bool thinking) override;
    void selectionMarkerHidden() override;
    void uncoverAnimationStarted(const RunningAction& action) override;
    void moveAnimationStarted(const RunningAction& action) override;
    void lastMoveMarkerMoved(CellPos cell) override;
    void coloursChosen(PieceColor player1, PieceColor player2) override;
    void pieceShownInSidePanel(PieceColor color, int pieceIndex) override;
    void pieceCaptured(CellPos cell, PieceColor color, int pieceIndex) override;
    void soundPlayed(MatchSound sound) override;
    void bannersChanged(const BannerState& banners) override;
    void chasingWarningFlashed(int count, int limit) override;
    void offerButtonChanged(OfferButton button) override;
    void pauseButtonHidden() override;
    void matchEnded(HuntingModeResult whoWins, MatchEnd how, bool showWavingFlag,
                    int resultWaitMs) override;

  private:
    struct BoardPiece {
        Image* pieceImg = nullptr;
        Image* backImg = nullptr;
        Image* movingPieceImg = nullptr;
    };
    // Parts of an info panel in drawing order; each remembers its home.
    enum InfoPart { partBase, partHighlighted, partFlag, partRedKing, partBlackKing, partName };
    static constexpr int infoPartCount = 6;
    struct InfoPanel {
        Vec2 home;
        std::array<DisplayObject*, infoPartCount> parts{};
        std::array<Vec2, infoPartCount> partHome{};
        DisplayObject* kingIcon(PieceColor c) const {
            return parts[c == pieceColorRed ? partRedKing : partBlackKing];
        }
    };
    struct SideSlot {
        Image* pieceImg = nullptr;
        Image* backImg = nullptr;
    };
    struct SidePanels {
        bool built = false;
        bool portrait = false;
        Vec2 playerPiecesStart, opponentPiecesStart;
        Rect* baseRectangle[3] = {};
        SideSlot slots[3][piecesPerSide + 1];
    };
    enum class Animation : int8_t { none, flip, travel };

    // Creation and layout.
    void buildBackgrounds();
    void loadPieceSheets();
    void buildInfoPanels();
    void buildBoardImages();
    void buildBanners();
    void buildTurnHints();
    void placeTurnHint(int turn);
    void buildBoardPieces();
    void buildIndicators();
    void buildRoundTable();
    void buildButtons();
    void buildSidePanels();
    void placeDealtPieces();
    // The images, side panels, banners and offer button for the match's board as it stands.
    void showRestoredBoard();

    // The saved match: read when "Play" comes from the city map, written after every action.
    std::optional<SavedMatch> loadSavedMatch();
    SavedMatch savedMatchNow(bool betweenRounds) const;
    void saveMatchNow();
    void layoutPlayScene(bool replaceInfoPanels);
    void placeInfoPanels(bool first);
    void placeRoundTable();
    void placeRoundFlags();
    void placeLastMoveMarker();
    void showTurnHighlight();
    // How far a panel's home comes down to keep clear of a notch (0 to 8).
    float panelLift(float homeY) const;
    // How far the panel not to move rises: 24, or less where the screen's top edge is closer.
    float panelRaise() const;
    // The hint under the panel of the side to move, while the match runs and no banner shows.
    void showTurnHint();
    void placeTableLabels(bool portrait);
    Vec2 boardTopLeft() const;
    Vec2 boardTopRight() const;

    // Every frame, touches, animations.
    void onPlayGameFrame();
    bool onTouch(const TouchEvent& event);
    // Whether a tap on the board counts now; one that does not is dropped, not kept for later.
    bool takesTaps() const;
    void queueTap(CellPos cell);
    void handlePendingTouch();
    // Keys: the back key, then the arrows, Enter and Space on the cell cursor.
    bool onKey(const KeyEvent& event);
    void showCursor();
    void hideCursor();
    // The pointer's highlight on a piece the player could take up (a covered one or an own one).
    void showHoverMarker();
    void advanceAnimation();
    void showThinkingProgress();
    void hideSpinner();
    void markSidePanelDead(PieceColor color, int pieceIndex, bool animated);

    // Buttons and dialogs.
    void pressPauseButton();
    bool onBackKey(const KeyEvent& event);
    void pressOfferButton();
    void openPauseMenu();
    void continuePlaying();
    void openResultBox();
    void openSingleResult();
    void openRoundResult();
    void turnIntoMatchResult();
    void nameFirstButton();
    void startCrownSequence();
    void finishCrownSequence();
    void closeDialog();
    void layoutDialog();
    Group* newDialogGroup(PlayDialog kind);
    Text* dialogText(const std::string& text, float size, float x, float y, TextAlign align);
    Button* dialogButton(const std::string& label, float x, float y,
                         std::function<void(Button&)> onRelease);
    void addResultFlags(HuntingModeResult whoWins, float top);
    void goToMainMenu(int timeMs);
    void leaveTo(const char* scene, SceneEffect effect, int timeMs, std::optional<Winner> result);
    void restartThroughBounce(SceneEffect effect, int timeMs);
    bool stillCurrent() const;

    Match match_;
    ComputerOpponent opponent_{2};
    BoardGeometry geometry_;
    int boardType_ = 1;
    int piecesType_ = 1;
    int coverFrames_ = 1;
    std::array<std::array<int, piecesPerSide + 1>, 3> coverFrame_{};  // by colour and pieceIndex
    int savedActions_ = -1;  // actions completed when the match was last saved
    bool bestOfThree_ = false;
    int cityNo_ = 1;
    Vec2 roundTableCentre_;
    float roundTableScale_ = 1;
    bool shown_ = false;
    bool leaving_ = false;  // a scene change has been asked for: the buttons are done
    float rightInset_ = 0, leftInset_ = 0, topInset_ = 0, bottomInset_ = 0;

    ImageSheet pieceSheets_[3];
    ImageSheet coverSheet_;

    DisplayObject* backgrounds_[2] = {};  // landscape, portrait
    InfoPanel infoPanels_[3];
    Group* turnHints_[3] = {};
    Image* boardImages_[2] = {};
    Image* boardImage_ = nullptr;
    Rect* noProgressBanner_ = nullptr;
    Text* noProgressText_ = nullptr;
    Rect* chasingBanner_ = nullptr;
    Text* chasingText_ = nullptr;
    Image* lastMoveMarker_ = nullptr;
    BoardPiece boardPieces_[3][piecesPerSide + 1];
    Image* selectionMarker_ = nullptr;
    Image* hoverMarker_ = nullptr;
    FocusRing cellCursor_;
    Image* spinnerInner_[9] = {};
    Image* spinnerRing_ = nullptr;
    Image* sandGlass_ = nullptr;
    Image* roundTable_ = nullptr;
    Text* playerTxt_ = nullptr;
    Text* opponentTxt_ = nullptr;
    Rect* currentRoundRectangle_ = nullptr;
    Image* roundFlags_[3][4] = {};
    Text* cityNameText_ = nullptr;
    Text* roundTitle_ = nullptr;
    Button* pauseButton_ = nullptr;
    Button* offerButton_ = nullptr;
    Sprite* wavingFlag_ = nullptr;
    Group* sidePanelLayer_ = nullptr;
    Group* dialogLayer_ = nullptr;
    SidePanels sidePanels_;

    // Touch state and selection.
    bool isTouched_ = false;
    int touchedRow_ = 0, touchedCol_ = 0;
    int selectedRow_ = 0, selectedCol_ = 0;
    CellPos cursorCell_{2, 4};
    std::optional<Vec2> pointer_;

    // The running animation of the piece named by running_.
    Animation animation_ = Animation::none;
    bool animationJustStarted_ = false;
    RunningAction running_;
    FlipMotion flip_;
    TravelMotion travel_;
    ActionCode previousAction_ = actionIdle;

    // Dialogs.
    PlayDialog dialog_ = PlayDialog::none;
    Group* dialogGroup_ = nullptr;
    Text* dialogTitle_ = nullptr;
    Text* dialogResult_ = nullptr;
    Button* dialogFirstButton_ = nullptr;
    Image* crown_ = nullptr;
    HuntingModeResult whoWins_ = inHuntingModeCheckResultUnset;

    ListenerId frameListener_ = 0, touchListener_ = 0, keyListener_ = 0, hoverListener_ = 0;
};

// Registers the scene and its script commands with the platform.
void registerPlayGame(Platform& platform, Session& session);

}  // namespace hb
