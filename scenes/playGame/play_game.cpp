// The play scene: creation in drawing order, the layout for each orientation, what the match
// shows, the frame driver, touches and piece animations.
//
// The scene's header comes first: the computer's inline move rules must be seen before those of
// rules/moves.h, or their unqualified calls become ambiguous.
#include "scenes/playGame/play_game.h"

#include "app/settings.h"
#include "app/settings_file.h"
#include "campaign/campaign.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/debug_log.h"
#include "app/documents.h"
#include "app/match_file.h"
#include "app/platform/scene_change.h"
#include "app/platform/sounds.h"
#include "app/scale_mode.h"
#include "data/capital_list.h"
#include "data/translations.h"
#include "opponent/difficulty.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/text_layout.h"
#include "rules/board.h"
#include "rules/moves.h"
#include "rules/notation.h"
#include "rules/random.h"
#include "scenes/playGame/play_style.h"

namespace hb {

// Runs one round on screen between the player and the computer. create() builds the display
// objects, then either deals or restores a match, and show() attaches the frame, touch and hover
// listeners. From then on each frame lets match_ take a step, and match_ reports back through
// observer calls that move pictures, start animations or end the round. Input goes the other way:
// a touch or key only queues a cell, which the frame driver later hands to match_. The layout is
// worked out from geometry_, which is replaced on a turn of the device, so positions are derived
// from it or shifted along with it. The match file is rewritten after completed actions and
// discarded when the match ends.
PlayGame::PlayGame() = default;

// ---------------------------------------------------------------------------------------------
// Creation, in the order the scene is drawn.

void PlayGame::create(const SceneEvent& event) {
    // Every random draw of the round (covers, deal, search depth, the computer's choices) follows
    // from the clock, which headless runs fix, so a script plays the same match every time.
    programRandom().seed(static_cast<uint64_t>(platform().timeSeconds()));

    // "Play" on the city map goes on with the city's saved match; every other way here (a new
    // round, a replay) deals anew.
    std::optional<SavedMatch> saved;
    if (event.params.from && *event.params.from == sceneGameSites) saved = loadSavedMatch();
    // A save can hold the state of the series without a match, as savedMatchNow(true) makes it.
    // The round number and the winners are then taken over here, but resuming stays false below
    // and a new match is dealt.
    if (saved) {
        session().myGameSettings.currentRound = saved->currentRound;
        session().myGameSettings.roundWinner = saved->roundWinner;
    }

    readSystemOrientation(session(), device());

    // Type 4 is turned into 3 in the session itself, so later readers of the setting see 3 as
    // well. This has to happen before the type is normalized and the number of cover frames is
    // derived from it.
    if (session().myGameSettings.piecesType == 4) session().myGameSettings.piecesType = 3;
    piecesType_ =
        normalizedPiecesType(saved ? saved->piecesType : session().myGameSettings.piecesType);
    coverFrames_ = piecesType_ == 3 ? 7 : 1;
    boardType_ = normalizedBoardType(saved ? saved->boardType : session().myGameSettings.boardType);
    const bool resuming = saved && saved->match;
    // Must be set before buildBoardPieces(), which keeps valid cover frames and draws a random one
    // only for entries out of range. A resumed match thus shows the same backs as before.
    if (resuming) coverFrame_ = saved->coverFrames;
    bestOfThree_ = bestOfThreeMode(session().myGameSettings);
    // The city being played is the one after the last finished: with 0 finished this is city 1,
    // and after the last city it stays at maxCityNo.
    cityNo_ = std::clamp(session().myGameSettings.finishedCityIndex + 1, 1, maxCityNo);

    MatchSettings settings;
    settings.whoFirstSetting = whoFirstOf(session().myGameSettings.whoFirstSetting);
    settings.noProgressSetting = session().myGameSettings.noProgressSetting;
    settings.forbidChasingSteps = session().myGameSettings.forbidChasingSteps;
    // A resumed match keeps the rules it was started with, even if the session's settings have
    // been changed since.
    if (resuming) settings = saved->match->settings;
    match_ = Match(settings);
    // The scene becomes the observer before anything is dealt, restored or started, so what the
    // match reports from those calls reaches the pictures.
    match_.setObserver(this);
    match_.setComputerSide(2, &opponent_);
    match_.setAnimated(true);

    const ScreenMetrics& m = screen();
    // Computed here rather than in layoutPlayScene(), because the build methods below already
    // place objects by it.
    geometry_ =
        boardGeometry(m.centerX, m.centerY,
                      isPortraitOrientation(session().currentSystemOrientation), piecesType_);

    buildBackgrounds();
    loadPieceSheets();
    buildInfoPanels();
    buildBoardImages();
    buildTurnHints();
    buildBanners();
    // Starts a full screen away from the visible area, since there is no last move to mark yet.
    // placeLastMoveMarker() brings it in.
    lastMoveMarker_ =
        display().newImage(view(), "pieceLastMove.png", -m.contentWidth, -m.contentHeight);
    lastMoveMarker_->alpha = lastMoveMarkerAlpha(boardType_);
    lastMoveMarker_->name = "lastMoveMarker";
    buildBoardPieces();
    selectionMarker_ = display().newImage(view(), "pieceHighlight.png");
    selectionMarker_->isVisible = false;
    selectionMarker_->name = "selectionMarker";
    hoverMarker_ = display().newImage(view(), "pieceHighlight.png");
    hoverMarker_->alpha = 0.45f;
    hoverMarker_->isVisible = false;
    hoverMarker_->name = "hoverMarker";
    cellCursor_.build(display(), view(), "cellCursor");
    if (resuming) {
        match_.restore(*saved->match);
    } else {
        match_.deal();
    }
    // Needs a filled board, so it comes after the deal or restore. Until now the piece images had
    // no cell to stand on.
    placeDealtPieces();
    buildIndicators();
    buildRoundTable();
    buildButtons();
    // The side panels come at the first uncover and lie above all of the above; the dialogs lie
    // above everything.
    sidePanelLayer_ = display().newGroup(view());
    dialogLayer_ = display().newGroup(view());
    // With false, the geometry and the info panels just computed are kept, while the rest receives
    // its positions for the first time.
    layoutPlayScene(false);

    // Added at creation, unlike the other listeners, which wait for show(). onKey() therefore
    // tests shown_ itself before it handles keys for the board.
    keyListener_ = addKeyListener([this](const KeyEvent& k) { return onKey(k); });
    if (resuming) {
        // The computer, its strength and the generator as they were: the match goes on exactly.
        restoreComputer(opponent_, saved->computers.front(), match_.board());
        // The build methods drew a fresh round: covers up and no side panels. This brings the
        // pictures in line with the restored board, and it parks the last-move marker off screen,
        // so the marker has to be placed after it.
        showRestoredBoard();
        placeLastMoveMarker();
        // Set last, because building the scene may itself have drawn random numbers. Restoring the
        // state any earlier would let those draws shift the computer's later choices.
        programRandom().setState(saved->random);
        // Takes the restored count as already saved. Otherwise the first frame could see a
        // difference and write the same match again.
        savedActions_ = match_.actionsCompleted();
        debugLog("playGame:resumed,actions:" + std::to_string(savedActions_));
    } else {
        // start() comes after the layout and the side panel layer exist, since the observer calls
        // it may cause work on them.
        match_.start();
        // A new round replaces whatever was saved, the round before it included.
        saveMatchNow();
    }
    debugLog("playGame:created,searchDepth:" + std::to_string(opponent_.player().searchDepth()));
}

// Returns the saved match only if the file loaded and fits the present campaign: the lambda
// compares it with the finished city, the crown count and the best-of-three mode. A refused file
// is logged with its reason, and every status other than loaded gives nullopt, on which create()
// deals anew.
std::optional<SavedMatch> PlayGame::loadSavedMatch() {
    const int finished = session().myGameSettings.finishedCityIndex;
    const int crowns = session().myGameSettings.becomeKingCount;
    const bool bestOfThree = bestOfThreeMode(session().myGameSettings);
    LoadedMatch loaded = loadMatch(documentsFolder(), [&](const SavedMatch& s) {
        return matchMisfit(s, finished, crowns, bestOfThree);
    });
    if (loaded.status == SavedMatchStatus::refused) {
        debugLog("playGame:savedMatchIgnored," + loaded.reason);
    }
    if (loaded.status != SavedMatchStatus::loaded) return std::nullopt;
    return std::move(loaded.match);
}

// Collects what create() needs to rebuild the round. Between rounds the match and the computer's
// record are left out together, so a save that holds a match also holds one computer, which
// create() relies on when it reads computers.front().
SavedMatch PlayGame::savedMatchNow(bool betweenRounds) const {
    SavedMatch s;
    s.cityNo = cityNo_;
    s.finishedCityIndex = session().myGameSettings.finishedCityIndex;
    s.becomeKingCount = session().myGameSettings.becomeKingCount;
    s.bestOfThree = bestOfThree_;
    s.currentRound = session().myGameSettings.currentRound;
    s.roundWinner = session().myGameSettings.roundWinner;
    s.piecesType = piecesType_;
    s.boardType = boardType_;
    s.coverFrames = coverFrame_;
    // The generator's state goes into the file with the board, so that after resuming the draws
    // continue from this point instead of from a new seed.
    s.random = programRandom().state();
    if (!betweenRounds) {
        s.match = match_.record();
        s.computers.push_back(recordComputer(opponent_));
    }
    return s;
}

// Remembers the action count before writing. The frame driver compares this count with the match's
// own, so one completed action leads to one save rather than one in every frame.
void PlayGame::saveMatchNow() {
    savedActions_ = match_.actionsCompleted();
    saveMatch(savedMatchNow(false), documentsFolder());
}

// Both orientations are loaded at once, index 0 for landscape and 1 for portrait. A turn of the
// device then only switches visibility and refits the shown image.
void PlayGame::buildBackgrounds() {
    const ScreenMetrics& m = screen();
    const char* files[2] = {"playGameBackground.jpg", "playGameBackgroundP.jpg"};
    for (int i = 0; i < 2; ++i) {
        Image* bg =
            display().newImageRect(view(), files[i], m.actualContentWidth, m.actualContentHeight);
        bg->setPosition(m.screenOriginX + m.actualContentWidth / 2,
                        m.screenOriginY + m.actualContentHeight / 2);
        backgrounds_[i] = bg;
    }
}

// Frames in the two piece sheets are numbered by piece kind, so the kind serves directly as frame
// number when images are made. The cover sheet has coverFrames_ frames, which must be known by
// now.
void PlayGame::loadPieceSheets() {
    const PieceStyleFiles& f = pieceStyleFiles(piecesType_);
    pieceSheets_[pieceColorRed] = display().newImageSheet(f.red, 81, 90, pieceKindCount);
    pieceSheets_[pieceColorBlack] = display().newImageSheet(f.black, 81, 90, pieceKindCount);
    coverSheet_ = display().newImageSheet(f.cover, 81, 90, coverFrames_);
}

// Each panel is a stack of parts held by index, with the plain base and the lit base on the same
// spot. Showing whose turn it is then only needs opposite fades of the two, which
// showTurnHighlight() runs.
void PlayGame::buildInfoPanels() {
    for (int turn = 1; turn <= 2; ++turn) {
        InfoPanel& p = infoPanels_[turn];
        Image* base = display().newImage(view(), "infoBase.png");
        base->setScale(0.6f, 0.75f);
        Image* highlighted = display().newImage(view(), "infoBaseHighlighted.png");
        highlighted->setScale(0.6f, 0.75f);
        Image* flag = display().newImage(view(), turn == 1 ? "flagPlayer.png" : "flagOpponent.png");
        flag->setScale(0.6f);
        p.parts[partBase] = base;
        p.parts[partHighlighted] = highlighted;
        p.parts[partFlag] = flag;
        for (PieceColor c : {pieceColorRed, pieceColorBlack}) {
            // Both king icons are made for each panel and kept hidden, because who plays which
            // colour is not settled yet. coloursChosen() shows one of them per panel.
            Image* king = display().newImage(view(), pieceSheets_[c], 1);
            king->setScale(0.6f);
            king->isVisible = false;
            p.parts[c == pieceColorRed ? partRedKing : partBlackKing] = king;
        }
        TextOptions t;
        t.text = std::string(tr(turn == 1 ? "Player" : "Opponent"));
        t.fontSize = fontSize(24, 32);
        t.font = Font::systemBold();
        t.color = turn == 1 ? Color{0.7f, 0.4f, 0, 1} : Color{0, 0.4f, 0.6f, 1};
        p.parts[partName] = display().newEmbossedText(view(), t);
        // The side to move first is not known yet: the player's panel starts lit.
        base->alpha = turn == 1 ? 0 : dimAlpha;
        highlighted->alpha = turn == 1 ? 1 : 0;
        base->name = turn == 1 ? "playerInfoPanel" : "opponentInfoPanel";
    }
    placeInfoPanels(true);
}

// The first call gives every part an absolute place. Later calls shift the parts by the distance
// the panel's home has moved, which keeps whatever raise a dimmed panel has at that moment.
// partHome holds the unraised place of each part, and the highlight computes its targets from it.
void PlayGame::placeInfoPanels(bool first) {
    for (int turn = 1; turn <= 2; ++turn) {
        InfoPanel& p = infoPanels_[turn];
        const Image* base = static_cast<const Image*>(p.parts[partBase]);
        Vec2 home = infoPanelHome(geometry_, turn, base->width(), base->height());
        // panelLift() reads the panel's parts for their heights, so the images must exist before a
        // panel can be placed.
        home.y += panelLift(home.y);
        if (first) {
            // The 0.6 is the horizontal scale given to the base in buildInfoPanels(), and the two
            // must change together. Example for the player, where outward is -1: with home.x 200
            // and a base 300 wide, half is 90, the flag stands at 110, the inner end is 290, the
            // king is at 263.5 and the name at 180.
            const float half = base->width() * 0.6f / 2;
            const float outward = turn == 1 ? -1.f : 1.f;
            const float innerEnd = home.x - outward * half;
            // The entries are read by part index, so their order has to match the part constants.
            // Both bases share one place, and so do both king icons.
            const Vec2 at[infoPartCount] = {
                home,
                home,
                {home.x + outward * half, home.y},
                {innerEnd + outward * 26.5f, home.y},
                {innerEnd + outward * 26.5f, home.y},
                {home.x + outward * 20, home.y},
            };
            for (int i = 0; i < infoPartCount; ++i) {
                p.parts[i]->setPosition(at[i].x, at[i].y);
                p.partHome[i] = at[i];
            }
        } else {
            const float dx = home.x - p.home.x, dy = home.y - p.home.y;
            for (int i = 0; i < infoPartCount; ++i) {
                // A highlight tween still running would carry a part back to its old place.
                transitions().cancelAll(p.parts[i]);
                p.parts[i]->x += dx;
                p.parts[i]->y += dy;
                p.partHome[i].x += dx;
                p.partHome[i].y += dy;
            }
        }
        p.home = home;
        // On the first call the hints have not been built yet and placeTurnHint() returns at once.
        // buildTurnHints() places them later.
        placeTurnHint(turn);
    }
    // The tweens cancelled above may have stopped halfway, so the highlight is run again towards
    // the new places.
    if (!first && shown_) showTurnHighlight();
}

// Makes the board for both orientations and shows the one that fits. boardImage_ points to the
// visible one, and only that one carries the name "boardImage", which layoutPlayScene() moves
// along on a turn.
void PlayGame::buildBoardImages() {
    const BoardStyleFiles& f = boardStyleFiles(boardType_);
    const char* files[2] = {f.landscape, f.portrait};
    for (int i = 0; i < 2; ++i) {
        boardImages_[i] =
            display().newImage(view(), files[i], geometry_.centerX, geometry_.centerY);
        boardImages_[i]->alpha = boardAlpha(boardType_);
    }
    const int shownIndex = geometry_.portrait ? 1 : 0;
    boardImages_[1 - shownIndex]->isVisible = false;
    boardImage_ = boardImages_[shownIndex];
    boardImage_->name = "boardImage";
}

void PlayGame::buildTurnHints() {
    for (int turn = 1; turn <= 2; ++turn) {
        Group* g = display().newGroup(view());
        // The plate is made before the text so that it lies beneath it, with no size at first
        // because the size depends on the measured text.
        Rect* plate = display().newRoundedRect(*g, 0, 0, 0, 0, 0);
        TextOptions t;
        t.text = std::string(tr(turn == 1 ? "Your turn" : "Thinking"));
        t.fontSize = fontSize(16, 18);
        t.font = Font::systemBold();
        t.color = inkText;
        Text* text = display().newText(*g, t);
        const float h = t.fontSize + 8;
        plate->setSize(text->width() + 20, h);
        // Half the height as corner radius gives round ends: a font size of 16 makes a plate 24
        // high with a radius of 12.
        plate->setCornerRadius(h / 2);
        plate->setFillColor(0.95f, 0.91f, 0.81f, 0.95f);
        plate->setStrokeColor(turn == 1 ? Color{0.7f, 0.4f, 0, 1} : Color{0, 0.4f, 0.6f, 1});
        plate->setStrokeWidth(1.5f);
        // Built fully transparent. showTurnHint() fades in the hint of the side to move.
        g->alpha = 0;
        g->name = turn == 1 ? "turnHintPlayer" : "turnHintOpponent";
        turnHints_[turn] = g;
        placeTurnHint(turn);
    }
}

void PlayGame::placeTurnHint(int turn) {
    // The hint hangs from the panel's lower edge, under its name, between panel and board.
    Group* g = turnHints_[turn];
    if (g == nullptr) return;
    const InfoPanel& p = infoPanels_[turn];
    const float bottom = p.home.y + p.parts[partBase]->contentHeight() / 2;
    // Its lower edge stays above the pieces of the board's first line.
    const float lowest = geometry_.originY - 1 - g->height() / 2;
    // The hint overlaps the panel by 6 units unless that would bring it too low. For a hint 24
    // high under a panel ending at 90, with the board's origin at 100, the first value is 96 and
    // the limit 87, so 87 is used.
    g->setPosition(p.partHome[partName].x, std::min(bottom + g->height() / 2 - 6, lowest));
}

// Each banner is a plate with its text as a separate object, so visibility, alpha and position
// have to be set on both. The y of 0 is provisional: layoutPlayScene() puts them on the board's
// top edge.
void PlayGame::buildBanners() {
    auto banner = [this](Rect*& rect, Text*& text, const char* name) {
        rect = display().newRoundedRect(view(), geometry_.centerX, 0, 360, 40, 8);
        rect->setFillColor(0.91f, 0.80f, 0.52f);
        rect->alpha = 0.7f;
        rect->isVisible = false;
        rect->name = name;
        TextOptions t;
        t.fontSize = fontSize(24, 28);
        t.font = Font::systemBold();
        t.color = Color{0.17f, 0.13f, 0.09f, 1};
        text = display().newEmbossedText(view(), t);
        text->setFitWidth(plateTextWidth(rect->width()));
        text->isVisible = false;
    };
    banner(noProgressBanner_, noProgressText_, "noProgressBanner");
    banner(chasingBanner_, chasingText_, "chasingBanner");
}

// Each piece gets three pictures: its face, its cover and a second face used only while it
// travels. The travelling ones are made in a loop of their own after all the others, so a moving
// piece is drawn above every piece standing on the board.
void PlayGame::buildBoardPieces() {
    for (PieceColor c : {pieceColorRed, pieceColorBlack}) {
        for (int i = 1; i <= piecesPerSide; ++i) {
            BoardPiece& p = boardPieces_[c][i];
            const int kind = static_cast<int>(kindOfPieceIndex(i));
            p.pieceImg = display().newImage(view(), pieceSheets_[c], kind);
            p.pieceImg->isVisible = false;
            // A reference, so a newly drawn frame is stored in coverFrame_ and goes into the save.
            // Values within 1 to coverFrames_ are kept. With a single cover no random number is
            // drawn.
            int& cover = coverFrame_[c][i];
            if (cover < 1 || cover > coverFrames_)
                cover = coverFrames_ > 1 ? random(coverFrames_) : 1;
            p.backImg = display().newImage(view(), coverSheet_, cover);
            p.backImg->name = "pieceCover";
        }
    }
    for (PieceColor c : {pieceColorRed, pieceColorBlack}) {
        for (int i = 1; i <= piecesPerSide; ++i) {
            BoardPiece& p = boardPieces_[c][i];
            p.movingPieceImg =
                display().newImage(view(), pieceSheets_[c], static_cast<int>(kindOfPieceIndex(i)));
            p.movingPieceImg->isVisible = false;
        }
    }
}

// Moves face and cover of every piece on the board to the centre of its cell. Visibility is left
// alone, and captured pieces are skipped because no cell holds them. It serves creation, a turn of
// the device and a restored position alike.
void PlayGame::placeDealtPieces() {
    const BoardTable& b = match_.board();
    for (int r = 1; r <= boardRows; ++r) {
        for (int c = 1; c <= boardColumns; ++c) {
            const Cell& cell = b.at(r, c);
            if (cell.pieceColor == pieceColorNone) continue;
            // A cell's colour also tells whether the piece is covered. armyOf() reduces it to the
            // red or black index under which the images are kept.
            const BoardPiece& p = boardPieces_[armyOf(cell.pieceColor)][cell.pieceIndex];
            const Vec2 at = geometry_.cellCentre(r, c);
            p.pieceImg->setPosition(at.x, at.y);
            p.backImg->setPosition(at.x, at.y);
        }
    }
}

// Makes the thinking spinner, eight separate segments and a ring, and the sand glass, all hidden.
// The sand glass is placed relative to the opponent's panel, so the panels must have their homes
// by now.
void PlayGame::buildIndicators() {
    const ImageSheet inner = display().newImageSheet("spinnerInnerSheet.png", 72, 73, 8);
    for (int k = 1; k <= 8; ++k) {
        spinnerInner_[k] = display().newImage(view(), inner, k);
        spinnerInner_[k]->setPosition(geometry_.centerX, geometry_.centerY);
        spinnerInner_[k]->isVisible = false;
        spinnerInner_[k]->name = "spinnerSegment";
    }
    spinnerRing_ =
        display().newImage(view(), "spinnerSheet.png", geometry_.centerX, geometry_.centerY);
    spinnerRing_->isVisible = false;
    spinnerRing_->name = "thinkingSpinner";
    sandGlass_ =
        display().newImage(view(), "sandGlass.png", geometry_.centerX, infoPanels_[2].home.y - 12);
    sandGlass_->alpha = 0.8f;
    sandGlass_->yScale = 0.8f;
    sandGlass_->isVisible = false;
    sandGlass_->name = "sandGlass";
}

// Outside best of three only the city name is made, and roundTable_ and roundTitle_ stay null.
// Other methods test these pointers to tell the two modes apart. It also chooses the computer's
// search depth, so create() restores a saved computer only after this call.
void PlayGame::buildRoundTable() {
    const std::string city(cityName(cityNo_, session().language));
    TextOptions t;
    t.text = city;
    t.font = Font::systemBold();
    if (!bestOfThree_) {
        t.fontSize = fontSize(28, 32);
        t.color = Color{0.12f, 0.35f, 0.16f, 1};
        cityNameText_ = display().newText(view(), t);
    } else {
        roundTable_ = display().newImage(view(), "roundTable.png");
        roundTable_->name = "roundTable";
        TextOptions label;
        label.fontSize = 20;
        label.font = Font::systemBold();
        label.color = Color{0.17f, 0.13f, 0.09f, 1};
        label.text = std::string(tr("Player"));
        playerTxt_ = display().newText(view(), label);
        label.text = std::string(tr("Opponent"));
        opponentTxt_ = display().newText(view(), label);
        playerTxt_->name = "roundTablePlayer";
        opponentTxt_->name = "roundTableOpponent";
        t.fontSize = 20;
        t.color = Color{0.12f, 0.35f, 0.16f, 1};
        cityNameText_ = display().newText(view(), t);
        cityNameText_->anchorX = 0;
        for (int side = 1; side <= 2; ++side) {
            for (int k = 1; k <= 3; ++k) {
                // Both sides get a flag for each of the three rounds, all hidden.
                // placeRoundFlags() decides from the recorded winners which ones appear.
                Image* f =
                    display().newImage(view(), side == 1 ? "flagPlayer.png" : "flagOpponent.png");
                f->setScale(0.3f);
                f->isVisible = false;
                f->name = side == 1 ? "roundFlagPlayer" : "roundFlagOpponent";
                roundFlags_[side][k] = f;
            }
        }
        currentRoundRectangle_ = display().newRoundedRect(view(), 0, 0, 40, 100, 4);
        currentRoundRectangle_->setNoFill();
        currentRoundRectangle_->setStrokeColor(0.75f, 0.08f, 0.06f, 0.6f);
        currentRoundRectangle_->setStrokeWidth(4);
        TextOptions title;
        title.text =
            std::string(tr("Round")) + " " + std::to_string(session().myGameSettings.currentRound);
        title.fontSize = 96;
        title.font = Font::systemBold();
        title.color = Color{0.95f, 0.67f, 0, 1};
        roundTitle_ = display().newEmbossedText(view(), title);
        // Waits above the upper edge. show() slides it in once the scene is on screen.
        roundTitle_->setPosition(screen().centerX, -128);
        roundTitle_->name = "roundTitle";
    }
    cityNameText_->name = "cityNameText";
    // The strength of the computer is fixed for the round when the scene is made.
    opponent_.player().setSearchDepth(chooseSearchDepth(
        session().myGameSettings.becomeKingCount, session().myGameSettings.finishedCityIndex,
        session().myGameSettings.continuousLoseRounds));
    opponent_.player().setDifficultyLevel(session().myGameSettings.difficultyLevelSetting);
}

// The buttons only call the press methods. Their places come from layoutPlayScene(), and the offer
// button stays hidden until offerButtonChanged() gives it something to offer.
void PlayGame::buildButtons() {
    ButtonOptions pause;
    pause.defaultFile = "pauseIcon.png";
    pause.onRelease = [this](Button&) { pressPauseButton(); };
    pauseButton_ = display().newButton(view(), pause);
    pauseButton_->name = "pauseButton";

    ButtonOptions offer;
    offer.defaultFile = "buttonS.png";
    offer.label = offerLabel(OfferButton::surrender, session().language);
    offer.fontSize = fontSize(28, 32);
    offer.labelColor = goldText;
    offer.labelOverColor = pressedText;
    offer.onRelease = [this](Button&) { pressOfferButton(); };
    offerButton_ = display().newButton(view(), offer);
    offerButton_->setScale(0.8f);
    offerButton_->isVisible = false;
    offerButton_->name = "offerButton";

    const ImageSheet flags = display().newImageSheet("flagWithWind.png", 69, 73, 4);
    // One cycle every half second; any lively waving serves.
    wavingFlag_ = display().newSprite(view(), flags, {.start = 1, .count = 4, .timeMs = 500});
    // Hidden and not yet playing. matchEnded() does both when the end of the match calls for it.
    wavingFlag_->isVisible = false;
    wavingFlag_->name = "wavingFlag";
}

// ---------------------------------------------------------------------------------------------
// Layout for the orientation in force, at creation and after every turn of the device.

Vec2 PlayGame::boardTopLeft() const {
    // Takes the image's position as its centre. The result is right only after boardImage_ has
    // been switched to the current orientation and positioned, which is why layoutPlayScene() does
    // that before it places anything by the corners.
    return {boardImage_->x - boardImage_->width() / 2, boardImage_->y - boardImage_->height() / 2};
}

Vec2 PlayGame::boardTopRight() const {
    return {boardImage_->x + boardImage_->width() / 2, boardImage_->y - boardImage_->height() / 2};
}

// Places everything for the current orientation. replaceInfoPanels is false at creation, when
// geometry and panels are fresh, and true after a turn, when both must be renewed. The order
// matters: insets and board image come first, then what is placed by the board's corners or by the
// pieces, and the panels before the sand glass and the waving flag.
void PlayGame::layoutPlayScene(bool replaceInfoPanels) {
    const ScreenMetrics& m = screen();
    const SafeAreaInsets& insets = device().insets();
    leftInset_ = insets.left;
    rightInset_ = insets.right;
    topInset_ = insets.top;
    bottomInset_ = insets.bottom;
    const bool portrait = isPortraitOrientation(session().currentSystemOrientation);
    const int shown = portrait ? 1 : 0;

    for (int i = 0; i < 2; ++i) {
        backgrounds_[i]->isVisible = i == shown;
        boardImages_[i]->isVisible = i == shown;
    }
    // The screen's width and height change with a turn, so the background is fitted anew each
    // time.
    static_cast<Image*>(backgrounds_[shown])->setSize(m.actualContentWidth, m.actualContentHeight);
    backgrounds_[shown]->setPosition(m.screenOriginX + m.actualContentWidth / 2,
                                     m.screenOriginY + m.actualContentHeight / 2);
    // The old name is cleared before the pointer moves, so that two images never carry it at once.
    // If the orientation is the same, the same image simply gets its name back.
    boardImage_->name.clear();
    boardImage_ = boardImages_[shown];
    boardImage_->name = "boardImage";
    // At creation the geometry was computed before the board was built; a turn computes it anew.
    if (replaceInfoPanels) geometry_ = boardGeometry(m.centerX, m.centerY, portrait, piecesType_);

    const Vec2 boardAt = boardImagePosition(geometry_, boardType_);
    boardImage_->setPosition(boardAt.x, boardAt.y);
    boardImage_->alpha = boardAlpha(boardType_);

    if (roundTitle_ != nullptr) roundTitle_->x = m.centerX;
    // The panels exist already, so this call only shifts them to the new corners of the board. At
    // creation they are not built yet, unless something has built them before this point.
    if (sidePanels_.built) buildSidePanels();
    // Has to run before placeLastMoveMarker(), which reads the marker's place from a piece image.
    placeDealtPieces();
    placeRoundTable();
    if (hasSelection()) {
        const Vec2 at = geometry_.cellCentre(selectedRow_, selectedCol_);
        selectionMarker_->setPosition(at.x, at.y);
    }
    if (cursorShown()) showCursor();
    showHoverMarker();
    placeLastMoveMarker();
    if (replaceInfoPanels) {
        // Gives the opponent's panel its new home, from which the sand glass and the waving flag
        // are placed below.
        placeInfoPanels(false);
        for (int k = 1; k <= 8; ++k) spinnerInner_[k]->setPosition(m.centerX, m.centerY);
        spinnerRing_->setPosition(m.centerX, m.centerY);
        sandGlass_->setPosition(m.centerX, infoPanels_[2].home.y - 12);
    }

    // The device's insets are multiplied by this ratio wherever they are combined with content
    // coordinates.
    const float iar = static_cast<float>(session().insetAspectRatio);
    pauseButton_->setPosition(pauseButton_->width() / 2 + 8 + leftInset_ * iar,
                              pauseButton_->height() / 2 + 8 + topInset_ * iar);
    const Vec2 topLeft = boardTopLeft();
    if (portrait) {
        // In portrait the info panels stand right on the board's top edge, where the button would
        // hide the player's name: it hangs from the board's lower-left corner instead, where the
        // screen is free.
        const float bottom = boardImage_->y + boardImage_->height() / 2;
        offerButton_->setPosition(topLeft.x + offerButton_->width() / 2 - 20,
                                  bottom + offerButton_->height() / 2 - 8);
    } else {
        offerButton_->setPosition(topLeft.x + offerButton_->width() / 2 - 20,
                                  topLeft.y - offerButton_->height() / 2 + 8);
    }
    wavingFlag_->setPosition(infoPanels_[2].home.x, infoPanels_[2].home.y);
    for (DisplayObject* o :
         {static_cast<DisplayObject*>(noProgressBanner_),
          static_cast<DisplayObject*>(noProgressText_), static_cast<DisplayObject*>(chasingBanner_),
          static_cast<DisplayObject*>(chasingText_)}) {
        o->setPosition(m.centerX, topLeft.y);
    }
    layoutDialog();
}

// Without a round table only the city name is placed, with its right edge 6 units inside the right
// inset. With one, the table's centre is found first and the labels, the frame round the current
// round and the flags are set relative to it, using the scale stored in roundTableScale_.
void PlayGame::placeRoundTable() {
    const ScreenMetrics& m = screen();
    const float iar = static_cast<float>(session().insetAspectRatio);
    if (roundTable_ == nullptr) {
        const float x = m.contentWidth - cityNameText_->width() / 2 - 6 - rightInset_ * iar;
        if (geometry_.portrait) {
            // In portrait the two info panels span the top of the screen, so the name takes the
            // free corner below the board instead.
            cityNameText_->setPosition(
                x, m.contentHeight - cityNameText_->height() / 2 - 6 - bottomInset_ * iar);
        } else {
            cityNameText_->setPosition(x, cityNameText_->height() / 2 + 6);
        }
        return;
    }
    const float w = roundTable_->width(), h = roundTable_->height();
    // The offsets are kept for rounds 1 to 3, and the clamp keeps any other round number inside
    // the table.
    const float offset = roundColumnOffset[std::clamp(session().myGameSettings.currentRound, 1, 3)];
    float x, y;
    if (!geometry_.portrait) {
        // On a 960-wide screen the table's left end would cover the flag at the outer end of the
        // opponent's panel: the table, with all it carries, is then drawn smaller, as far as
        // keeps it clear of the flag in the corner it is given.
        const Image* base = static_cast<const Image*>(infoPanels_[2].parts[partBase]);
        const Image* flag = static_cast<const Image*>(infoPanels_[2].parts[partFlag]);
        // The home is computed from the geometry instead of read from infoPanels_[2].home: after a
        // turn this method runs before placeInfoPanels(), when the stored home still belongs to
        // the old orientation.
        const Vec2 panel = infoPanelHome(geometry_, 2, base->width(), base->height());
        // The flag is centred on the panel's outer end, so half the scaled base plus half the
        // scaled flag leads to its right edge.
        const float flagRight = panel.x + base->width() * 0.6f / 2 + flag->width() * 0.6f / 2;
        const float right = m.contentWidth - 8 - rightInset_ * iar;
        // Fits the table between flag and margin with a gap of 6. For a table 300 wide with right
        // at 950, a flag ending at 700 gives 244 / 300, about 0.81. One ending at 800 would give
        // 0.48 and is held at 0.75, and the table is never enlarged beyond 1.
        const float s = std::clamp((right - flagRight - 6) / w, 0.75f, 1.f);
        roundTableScale_ = s;
        x = right - w * s / 2;
        y = h * s / 2 + 4;
        roundTable_->setScale(s);
        currentRoundRectangle_->setScale(s);
        // Reads roundTableScale_ for the font size, so the scale has to be stored first.
        placeTableLabels(false);
        roundTable_->setPosition(x, y);
        opponentTxt_->setPosition(x - 63 * s, y);
        playerTxt_->setPosition(x - 63 * s, y + 30 * s);
        cityNameText_->setPosition(x - 128 * s, y - 35 * s);
        currentRoundRectangle_->setPosition(x + offset * s, y);
    } else {
        x = m.contentWidth - h / 2 - 2;
        // Turned by 90 degrees, the table's width runs down the screen and its height across it,
        // hence w in y and h in x. With centerY 480 and w 300, y is 696 and the lower end lies at
        // 846, which is 366 below the centre.
        y = m.centerY + 368 - w / 2 - 2;
        roundTableScale_ = 1;
        roundTable_->setScale(1);
        currentRoundRectangle_->setScale(1);
        roundTable_->rotation = 90;
        currentRoundRectangle_->rotation = 90;
        placeTableLabels(true);
        roundTable_->setPosition(x, y);
        playerTxt_->setPosition(x - 30, y - 63);
        opponentTxt_->setPosition(x, y - 63);
        cityNameText_->setPosition(x + 35, y - 128);
        currentRoundRectangle_->setPosition(x, y + offset);
    }
    // Kept for placeRoundFlags(), which works from this centre and can then be called without a
    // new layout.
    roundTableCentre_ = {x, y};
    placeRoundFlags();
}

// Writes the texts anew on each layout, because a turn may change them between plain and stacked.
// Only Chinese in portrait is stacked, and it keeps a rotation of 0. Other languages in portrait
// are rotated by 90 degrees.
void PlayGame::placeTableLabels(bool portrait) {
    // Turned with the table, Latin letters read sideways as on a book's spine; Chinese stands
    // upright and reads top to bottom.
    const bool stacked = portrait && isChinese(session().language);
    // Follows the table's scale: at 0.75 the labels are drawn at size 15.
    const float size = 20 * roundTableScale_;
    const std::string player(tr("Player")), opponent(tr("Opponent"));
    const std::string city(cityName(cityNo_, session().language));
    playerTxt_->setText(stacked ? stackedText(player) : player);
    opponentTxt_->setText(stacked ? stackedText(opponent) : opponent);
    cityNameText_->setText(stacked ? stackedText(city) : city);
    for (Text* t : {playerTxt_, opponentTxt_, cityNameText_}) {
        t->rotation = portrait && !stacked ? 90.f : 0.f;
        t->setFontSize(size);
        t->setAlign(TextAlign::Center);
    }
    // The city name starts at the table's end: its left edge, or its top when turned or stacked.
    if (stacked) {
        cityNameText_->setAnchor(0.5f, 0);
    } else {
        cityNameText_->setAnchor(0, 0.5f);
    }
}

// Shows the results of the rounds in the table's three columns: a win by one flag in the winner's
// row, a draw by both flags side by side. Without a round table there is nothing to do.
void PlayGame::placeRoundFlags() {
    if (roundTable_ == nullptr) return;
    const float x = roundTableCentre_.x, y = roundTableCentre_.y;
    const bool portrait = geometry_.portrait;
    const float s = roundTableScale_;
    for (int k = 1; k <= 3; ++k) {
        const float off = roundColumnOffset[k] * s;
        Image* player = roundFlags_[1][k];
        Image* cpu = roundFlags_[2][k];
        // Rounds count from 1 and the array from 0, hence k - 1. Columns after the current round
        // count as undecided, whatever the array holds there.
        const Winner winner = k <= session().myGameSettings.currentRound
                                  ? session().myGameSettings.roundWinner[k - 1]
                                  : winnerNone;
        player->isVisible = winner == winnerPlayer || winner == winnerDraw;
        cpu->isVisible = winner == winnerCpu || winner == winnerDraw;
        const float alpha = winner == winnerDraw ? 0.8f : 1.f;
        player->alpha = alpha;
        cpu->alpha = alpha;
        player->setScale(0.3f * s);
        cpu->setScale(0.3f * s);
        if (!portrait) {
            if (winner == winnerDraw) {
                // In a draw the flags share the column, 13 units to either side of its middle.
                // With an offset of 50 and scale 1 they stand at x + 37 and x + 63, both at y +
                // 15, between the two rows.
                player->setPosition(x + off - 13 * s, y + 15 * s);
                cpu->setPosition(x + off + 13 * s, y + 15 * s);
            } else {
                // The player's row lies 30 units below the centre and the opponent's on it. The
                // other height, y + 38, goes to a flag that is invisible at that time.
                player->setPosition(x + off, winner == winnerPlayer ? y + 30 * s : y + 38 * s);
                cpu->setPosition(x + off, winner == winnerCpu ? y : y + 38 * s);
            }
        } else if (winner == winnerDraw) {
            player->setPosition(x - 28, y + off);
            cpu->setPosition(x - 2, y + off);
        } else {
            player->setPosition(x - 30, y + off);
            cpu->setPosition(x, y + off);
        }
    }
}

// Puts the marker on the piece that acted last, found by its colour and index in the board table.
// While no valid uncovered piece is recorded it returns and leaves the marker where it is. The
// check also keeps both indexes within boardPieces_.
void PlayGame::placeLastMoveMarker() {
    const BoardTable& b = match_.board();
    if (!isUncoveredColor(b.actionColor) || b.actionIndex < 1 || b.actionIndex > piecesPerSide) {
        return;
    }
    const Image* face = boardPieces_[b.actionColor][b.actionIndex].pieceImg;
    lastMoveMarker_->setPosition(face->x, face->y + (piecesType_ == 3 ? -1.f : 1.f));
}

// Returns by how much a panel must come down to clear the top inset, from 0 to 8. With the limit
// at 46 and a half height of 36, a home at 80 reaches up to 44 and gives 2, while a home at 60
// would need 22 and gets 8.
float PlayGame::panelLift(float homeY) const {
    // On a tall phone the board, and the panels with it, come down only half the notch: a panel
    // whose home reaches into the top inset comes down as far as 8 units, which the gap above the
    // board holds.
    const ScreenMetrics& m = screen();
    // Asks the device directly instead of using topInset_, because buildInfoPanels() gets here
    // before layoutPlayScene() has stored the insets.
    const float top = m.screenOriginY +
                      device().insets().top * static_cast<float>(session().insetAspectRatio) + 2;
    float half = 0;
    // The taller of base and flag decides. The other panel is built with the same scales, so the
    // first stands for both.
    for (int i : {partBase, partFlag}) {
        half = std::max(half, infoPanels_[1].parts[i]->contentHeight() / 2);
    }
    return std::clamp(top - (homeY - half), 0.f, 8.f);
}

// Returns how far a dimmed panel may rise: 24 units, or less if a base or flag would come closer
// than 6 units to the top inset. A home at 70 with a half height of 36 and top at 20 leaves 14.
// One value serves both panels, so they rise equally whichever side is to move.
float PlayGame::panelRaise() const {
    const ScreenMetrics& m = screen();
    const float top =
        m.screenOriginY + topInset_ * static_cast<float>(session().insetAspectRatio) + 6;
    float room = 24;
    for (int t = 1; t <= 2; ++t) {
        for (int i : {partBase, partFlag}) {
            const DisplayObject* o = infoPanels_[t].parts[i];
            // Measured from partHome and not from the current y. A panel already raised would
            // otherwise seem to have less room, and the result would change from call to call.
            room = std::min(room, infoPanels_[t].partHome[i].y - o->contentHeight() / 2 - top);
        }
    }
    return std::max(room, 0.f);
}

// Fades in the hint of the side to move and fades out the other, or both while a banner shows, the
// first mover is being drawn, the match is over or the scene is not shown. It reads this state
// anew each time, so it is to be called after the state has changed.
void PlayGame::showTurnHint() {
    const int turn = match_.board().currentPlayTurn;
    const bool banner = noProgressBanner_->isVisible || chasingBanner_->isVisible;
    // While the first mover is drawn the highlight flips from side to side: no hint yet.
    const bool drawing = match_.board().action == actionDecideWhoFirst;
    const bool running = shown_ && !match_.matchOver() && !banner && !drawing;
    for (int t = 1; t <= 2; ++t) {
        const float to = running && t == turn ? 1.f : 0.f;
        transitions().to(turnHints_[t], {.time = 100, .alpha = to});
    }
}

// Fades and moves all parts of both panels: the active one to its home with the lit base, the
// other dimmed and raised. Targets are absolute, so repeated calls don't add up.
void PlayGame::showTurnHighlight() {
    const int turn = match_.board().currentPlayTurn;
    // On a screen whose top edge is nearer than the rise (portrait, a notch) the dimmed panel
    // rises only as far as keeps it whole.
    const float raise = panelRaise();
    for (int t = 1; t <= 2; ++t) {
        const InfoPanel& p = infoPanels_[t];
        const bool active = t == turn;
        // Read by part index, in the same order as the places in placeInfoPanels(). The king icons
        // get an alpha here too, but whether they are seen at all is decided by isVisible.
        const float alphas[infoPartCount] = {
            active ? 0.f : dimAlpha, active ? 1.f : 0.f,  active ? 1.f : 0.8f,
            active ? 1.f : 0.5f,     active ? 1.f : 0.5f, active ? 1.f : 0.5f,
        };
        for (int i = 0; i < infoPartCount; ++i) {
            transitions().to(
                p.parts[i],
                {.time = 100, .y = p.partHome[i].y - (active ? 0.f : raise), .alpha = alphas[i]});
        }
    }
    showTurnHint();
}

// ---------------------------------------------------------------------------------------------
// The side panels of both colours, from the first uncover on.

void PlayGame::buildSidePanels() {
    // The first call creates a slot for each piece of both colours, and later calls shift them to
    // the board's new corners. The player's colour goes to the left corner and the opponent's to
    // the right, so player1PieceColor must be set in the board before this runs.
    const BoardTable& b = match_.board();
    const Vec2 playerAnchor = boardTopLeft();
    const Vec2 opponentAnchor = boardTopRight();
    if (!sidePanels_.built) {
        for (PieceColor c : {pieceColorRed, pieceColorBlack}) {
            const bool playerSide = c == b.player1PieceColor;
            const Vec2 anchor = playerSide ? playerAnchor : opponentAnchor;
            const Vec2 first = sidePanelSlot(anchor, playerSide, 1);
            Rect* base = display().newRoundedRect(*sidePanelLayer_, first.x, first.y,
                                                  pieceWidth * sidePanelScale,
                                                  pieceHeight * sidePanelScale, 3);
            base->setFillColor(0.29f, 0.17f, 0.08f);
            base->alpha = 0.6f;
            base->isVisible = false;
            base->name = "baseRectangle";
            sidePanels_.baseRectangle[c] = base;
            for (int n = 1; n <= piecesPerSide; ++n) {
                const Vec2 at = sidePanelSlot(anchor, playerSide, n);
                SideSlot& s = sidePanels_.slots[c][n];
                s.pieceImg = display().newImage(*sidePanelLayer_, pieceSheets_[c],
                                                static_cast<int>(kindOfPieceIndex(n)));
                s.pieceImg->setPosition(at.x, at.y);
                s.pieceImg->setScale(sidePanelScale);
                // The small covers use frame 1 throughout and do not repeat the cover a piece has
                // on the board. They go away when the piece is shown or captured.
                s.backImg = display().newImage(*sidePanelLayer_, coverSheet_, 1);
                s.backImg->setPosition(at.x, at.y);
                s.backImg->setScale(sidePanelScale);
                s.backImg->alpha = 0.7f;
                s.backImg->name = "sidePanelCover";
            }
        }
        sidePanels_.built = true;
    } else {
        // Shifting instead of rebuilding keeps the scale, alpha and visibility that captures have
        // given each slot. If the player's corner goes from (100, 80) to (40, 200), each of the
        // player's objects moves by (-60, 120).
        for (PieceColor c : {pieceColorRed, pieceColorBlack}) {
            const bool playerSide = c == b.player1PieceColor;
            const Vec2 from =
                playerSide ? sidePanels_.playerPiecesStart : sidePanels_.opponentPiecesStart;
            const Vec2 to = playerSide ? playerAnchor : opponentAnchor;
            const float dx = to.x - from.x, dy = to.y - from.y;
            sidePanels_.baseRectangle[c]->x += dx;
            sidePanels_.baseRectangle[c]->y += dy;
            for (int n = 1; n <= piecesPerSide; ++n) {
                SideSlot& s = sidePanels_.slots[c][n];
                s.pieceImg->x += dx;
                s.pieceImg->y += dy;
                s.backImg->setPosition(s.pieceImg->x, s.pieceImg->y);
            }
        }
    }
    // Remembers the corners in use now. The next call measures its shift from them, and old values
    // here would make the slots drift.
    sidePanels_.playerPiecesStart = playerAnchor;
    sidePanels_.opponentPiecesStart = opponentAnchor;
    sidePanels_.portrait = geometry_.portrait;
}

// Marks a captured piece in its slot: cover off, picture smaller, paler and half faded. Captures
// in play use the one-second tween, and a restored position sets the end state directly. Before
// the panels exist, or for a colour that is not an uncovered one, it does nothing, as the colour
// is used as an index.
void PlayGame::markSidePanelDead(PieceColor color, int pieceIndex, bool animated) {
    if (!sidePanels_.built || !isUncoveredColor(color)) return;
    SideSlot& s = sidePanels_.slots[color][pieceIndex];
    s.backImg->isVisible = false;
    if (animated) {
        transitions().to(s.pieceImg, {.time = 1000,
                                      .xScale = sidePanelDeadScale,
                                      .yScale = sidePanelDeadScale,
                                      .alpha = 0.6f});
    } else {
        s.pieceImg->setScale(sidePanelDeadScale);
        s.pieceImg->alpha = 0.6f;
    }
    s.pieceImg->setDesaturate(0.2f);
    // Each colour has one base rectangle, which jumps to the slot marked last. In play it
    // therefore shows the most recent capture of that colour.
    Rect* base = sidePanels_.baseRectangle[color];
    base->isVisible = true;
    base->setPosition(s.pieceImg->x, s.pieceImg->y);
}

// ---------------------------------------------------------------------------------------------
// What the match shows.

void PlayGame::turnHighlightChanged(int) {
    // Before the scene is on screen the highlight waits for show(), which runs it once.
    if (shown_) showTurnHighlight();
}

// Shows the sand glass for the whole time of thinking. The spinner is only hidden here:
// showThinkingProgress() turns it on when the computer's progress asks for it.
void PlayGame::computerThinkingChanged(int, bool thinking) {
    sandGlass_->isVisible = thinking;
    if (!thinking) hideSpinner();
}

void PlayGame::selectionMarkerHidden() {
    selectionMarker_->isVisible = false;
}

// Begins the flip of a covered piece. Nothing is moved here: the action is copied to running_, and
// advanceAnimation() carries it on frame by frame until it reports the end to the match.
void PlayGame::uncoverAnimationStarted(const RunningAction& action) {
    running_ = action;
    flip_.start(framesPerSecond);
    BoardPiece& p = boardPieces_[action.color][action.pieceIndex];
    p.backImg->xScale = 1;
    animation_ = Animation::flip;
    // The frame driver's next look at the animation only clears this flag, so the starting picture
    // is kept for a frame before the first step.
    animationJustStarted_ = true;
}

// Starts the journey from where the face is now to the centre of the target cell. The face is
// hidden and its double travels in its place, because the double lies above all standing pieces.
void PlayGame::moveAnimationStarted(const RunningAction& action) {
    running_ = action;
    BoardPiece& p = boardPieces_[action.color][action.pieceIndex];
    const Vec2 from{p.pieceImg->x, p.pieceImg->y};
    // The target stays valid for the whole journey, since the frame driver lays the scene out anew
    // only while no action is running.
    travel_.start(from, geometry_.cellCentre(action.to.row, action.to.col), framesPerSecond);
    p.pieceImg->isVisible = false;
    p.movingPieceImg->setPosition(from.x, from.y);
    p.movingPieceImg->isVisible = true;
    animation_ = Animation::travel;
    animationJustStarted_ = true;
}

// Takes the running animation one frame further. It expects one to be running, since anything
// other than a flip is treated as a journey. When the last frame is reached the pictures are put
// in their final state and match_.actionEnded() lets the turn flow continue.
void PlayGame::advanceAnimation() {
    BoardPiece& p = boardPieces_[running_.color][running_.pieceIndex];
    if (animation_ == Animation::flip) {
        const bool done = flip_.advance();
        p.backImg->xScale = flip_.coverXScale;
        // Once the cover is gone for the flip, the face takes over and is widened by its own
        // scale.
        if (!flip_.coverVisible) {
            p.backImg->isVisible = false;
            p.pieceImg->isVisible = true;
            p.pieceImg->xScale = flip_.faceXScale;
        }
        if (!done) return;
        // Cleared before actionEnded(), so that an animation started from within that call would
        // not be wiped out afterwards.
        animation_ = Animation::none;
        p.backImg->xScale = 1;
        match_.actionEnded();
        return;
    }
    const bool done = travel_.advance();
    p.movingPieceImg->setPosition(travel_.position.x, travel_.position.y);
    if (!done) return;
    // The standing images catch up only now. The cover goes along although it is hidden, so both
    // images of the piece stay on the same cell.
    p.pieceImg->setPosition(travel_.target.x, travel_.target.y);
    p.backImg->setPosition(travel_.target.x, travel_.target.y);
    p.pieceImg->isVisible = true;
    p.movingPieceImg->isVisible = false;
    animation_ = Animation::none;
    match_.actionEnded();
}

void PlayGame::lastMoveMarkerMoved(CellPos) {
    placeLastMoveMarker();
}

// Called when the sides receive their colours, and by showRestoredBoard() for a position where
// they already have them. Showing the icons and building the side panels belong together, as both
// depend on who plays which colour.
void PlayGame::coloursChosen(PieceColor player1, PieceColor player2) {
    infoPanels_[1].kingIcon(player1)->isVisible = true;
    infoPanels_[2].kingIcon(player2)->isVisible = true;
    buildSidePanels();
}

// Reveals an uncovered piece in its slot by taking the cover away. Without built panels there is
// no slot to change.
void PlayGame::pieceShownInSidePanel(PieceColor color, int pieceIndex) {
    if (!sidePanels_.built) return;
    SideSlot& s = sidePanels_.slots[color][pieceIndex];
    s.pieceImg->alpha = 1;
    s.backImg->isVisible = false;
}

// The face leaves the board at once, while its slot in the side panel takes a second to change.
void PlayGame::pieceCaptured(CellPos, PieceColor color, int pieceIndex) {
    boardPieces_[color][pieceIndex].pieceImg->isVisible = false;
    markSidePanelDead(color, pieceIndex, true);
}

void PlayGame::soundPlayed(MatchSound sound) {
    switch (sound) {
        case MatchSound::selectItem:
            session().sounds.playSelectItemSound();
            break;
        case MatchSound::movePiece:
            session().sounds.playMovePieceSound();
            break;
        case MatchSound::eatPiece:
            session().sounds.playEatPieceSound();
            break;
        case MatchSound::forbidChasing:
            session().sounds.playForbidChasingSound();
            break;
    }
}

// Renews both texts even when a banner is hidden, so the numbers are right when it appears: a
// count of 12 with a limit of 50 reads "12/50".
void PlayGame::bannersChanged(const BannerState& b) {
    noProgressText_->setText(std::string(tr(noProgressBannerKey)) + " " +
                             std::to_string(b.noProgressCount) + "/" +
                             std::to_string(b.noProgressLimit));
    chasingText_->setText(std::string(tr(chasingBannerKey)) + " " + std::to_string(b.chasingCount) +
                          "/" + std::to_string(b.chasingLimit));
    // Set before showTurnHint() is called, because that method reads the banners' isVisible to
    // decide whether a hint may be shown.
    noProgressBanner_->isVisible = noProgressText_->isVisible = b.noProgressVisible;
    chasingBanner_->isVisible = chasingText_->isVisible = b.chasingVisible;
    // A banner lies on the board's top edge, where the turn hint hangs.
    showTurnHint();
}

// Makes the banner blink by dropping it to transparent and fading it back in within 200 ms. It
// does not touch isVisible, so a banner hidden at this time stays unseen.
void PlayGame::chasingWarningFlashed(int count, int limit) {
    chasingText_->setText(std::string(tr(chasingBannerKey)) + " " + std::to_string(count) + "/" +
                          std::to_string(limit));
    chasingBanner_->alpha = 0;
    chasingText_->alpha = 0;
    transitions().to(chasingBanner_, {.time = 200, .alpha = 0.9f});
    transitions().to(chasingText_, {.time = 200, .alpha = 1.f});
}

// The label is set again on every change and not for a hidden button, since hidden has nothing to
// announce.
void PlayGame::offerButtonChanged(OfferButton button) {
    if (button == OfferButton::hidden) {
        offerButton_->isVisible = false;
        return;
    }
    offerButton_->setLabel(offerLabel(button, session().language));
    offerButton_->isVisible = true;
}

void PlayGame::pauseButtonHidden() {
    pauseButton_->isVisible = false;
}

// Closes the round on screen and opens the result box after resultWaitMs. The result is kept in
// whoWins_ for the time after the wait.
void PlayGame::matchEnded(HuntingModeResult whoWins, MatchEnd how, bool showWavingFlag,
                          int resultWaitMs) {
    whoWins_ = whoWins;
    // Removes the save, so that coming back from the city map does not resume a match that has
    // been decided.
    discardMatch(documentsFolder(), "the match ended");
    debugLog("playGame:matchEnded,whoWins:" + std::to_string(static_cast<int>(whoWins)) +
             ",how:" + matchEndName(how));
    sandGlass_->isVisible = false;
    hideSpinner();
    showTurnHint();
    if (showWavingFlag) {
        wavingFlag_->isVisible = true;
        wavingFlag_->play();
    }
    performWithDelay(resultWaitMs, [this](const TimerEvent&) {
        // Leaving during the wait gives no box and leaves the campaign record as it was.
        if (stillCurrent()) openResultBox();
    });
}

// ---------------------------------------------------------------------------------------------
// Show, hide and the frame driver.

void PlayGame::show(const SceneEvent& e) {
    // Acts only once the scene is fully on screen. The other phase would start the listeners and
    // tweens too early.
    if (e.phase != ScenePhase::Did) return;
    arriveFrom(*this, e.params);
    session().currentScene = id();
    // Must be true before showTurnHighlight() at the end, because showTurnHint() shows no hint
    // while the scene is not shown.
    shown_ = true;
    frameListener_ = addEnterFrameListener([this](const FrameEvent&) { onPlayGameFrame(); });
    touchListener_ = addTouchListener([this](const TouchEvent& t) { return onTouch(t); });
    hoverListener_ = addHoverListener([this](const HoverEvent& h) {
        // Only the pointer's place is stored. showHoverMarker() works out the cell from it again
        // later, as the board can change under a resting pointer.
        pointer_ = h.inside ? std::optional<Vec2>(Vec2{h.x, h.y}) : std::nullopt;
        showHoverMarker();
    });
    if (roundTitle_ != nullptr) {
        // The title glides from just above the screen to the centre in 300 ms, rests for 300 and
        // fades in 400, so it is gone one second after the scene appears.
        roundTitle_->y = -roundTitle_->height() / 2;
        roundTitle_->alpha = 1;
        transitions().to(
            roundTitle_,
            {.time = 300, .y = screen().centerY, .onComplete = [this](DisplayObject& o) {
                 transitions().to(&o, {.time = 400, .delay = 300, .alpha = 0.f});
             }});
    }
    showTurnHighlight();
}

// Undoes show() as soon as leaving begins, and also removes the key listener that create() added.
void PlayGame::hide(const SceneEvent& e) {
    if (e.phase != ScenePhase::Will) return;
    shown_ = false;
    // Clears the entry only if it still names this scene, so a scene that has already registered
    // itself is not erased.
    if (session().currentScene == id()) session().currentScene = SceneId::none;
    removeListener(frameListener_);
    removeListener(touchListener_);
    removeListener(keyListener_);
    removeListener(hoverListener_);
    frameListener_ = touchListener_ = keyListener_ = hoverListener_ = 0;
}

// Asked by delayed work before it acts. hide() takes this scene out of the session, so a timer
// that fires after leaving does nothing.
bool PlayGame::stillCurrent() const {
    return session().currentScene == id();
}

// Drives the scene once per frame in a fixed order: orientation, one step of the match, animation,
// save, buttons and spinner, the queued tap, and the hover marker. The tap comes after the step
// and is checked again there, because the step may have changed what is allowed.
void PlayGame::onPlayGameFrame() {
    // 1. The layout follows the device only between actions; lying flat changes nothing.
    if (match_.board().action == actionIdle) {
        if (takeOrientationChange(session(), {device().orientation()})) layoutPlayScene(true);
    }
    // 2.-6. The turn flow; while over or paused it does nothing, and the frame stops here.
    const bool running = !match_.matchOver() && !match_.isPaused();
    // Noted before step() changes it. Comparing with it afterwards tells which action was carried
    // out in this frame.
    const ActionCode actionBefore = match_.board().action;
    const bool computerThinking =
        actionBefore == actionIdle && match_.isComputerSide(match_.board().currentPlayTurn);
    match_.step();
    // If step() has just ended the match, the frame stops before the save below. matchEnded() has
    // discarded the file, and going on could write it again.
    if (!running || match_.matchOver()) return;
    if (animation_ != Animation::none) {
        if (animationJustStarted_) {
            animationJustStarted_ = false;
        } else {
            // May end the action through actionEnded(), which is why the count of completed
            // actions is compared only after it.
            advanceAnimation();
        }
    }
    // Every completed action of either side is saved at once, before anything else can happen.
    if (match_.actionsCompleted() != savedActions_ && match_.stopReason() == 0) saveMatchNow();
    // The end-of-action check ran: the offer button shows its state again (a pause hid it).
    if (actionBefore == actionCheckIfFinished) offerButtonChanged(match_.offerButton());
    // Uses the state from before the step, so the spinner is also brought up to date in the frame
    // in which the computer finishes thinking.
    if (computerThinking) showThinkingProgress();
    // 7. The player's pending touch.
    if (isTouched_) handlePendingTouch();
    // Repeated each frame, because a finished move or a change of turn alters what can be selected
    // even if the pointer rests.
    showHoverMarker();
}

// Copies the search's progress to the spinner: the ring's rotation and which of the eight segments
// are lit. It is hidden whenever the progress says so.
void PlayGame::showThinkingProgress() {
    const ThinkingProgress& p = opponent_.player().progress();
    if (!p.spinnerVisible) {
        hideSpinner();
        return;
    }
    spinnerRing_->isVisible = true;
    spinnerRing_->rotation = static_cast<float>(p.ringRotation);
    for (int k = 1; k <= 8; ++k) spinnerInner_[k]->isVisible = p.segmentVisible[k];
}

void PlayGame::hideSpinner() {
    spinnerRing_->isVisible = false;
    for (int k = 1; k <= 8; ++k) spinnerInner_[k]->isVisible = false;
}

// Tells whether a tap may be queued: a running match, no action under way and the player, side 1,
// to move. handlePendingTouch() asks the match once more before the tap takes effect.
bool PlayGame::takesTaps() const {
    const BoardTable& b = match_.board();
    return !match_.matchOver() && !match_.isPaused() && b.action == actionIdle &&
           b.currentPlayTurn == 1;
}

// Holds one tap only, so a second one before the next frame replaces the first. A tap beside the
// board gives an unset cell and thereby also cancels a waiting one.
void PlayGame::queueTap(CellPos cell) {
    isTouched_ = cell.isSet();
    touchedRow_ = cell.row;
    touchedCol_ = cell.col;
}

// Reacts to the beginning of a touch only and queues the cell for the frame driver. It returns
// true when it has taken the tap, even if that lay beside the board.
bool PlayGame::onTouch(const TouchEvent& e) {
    if (e.phase != TouchPhase::Began) return false;
    // The mouse is back: the keyboard's cursor goes until the next arrow key.
    hideCursor();
    if (!takesTaps()) return false;
    queueTap(geometry_.cellAt(e.x, e.y));
    return true;
}

// Handles keys in order of precedence: the back key first, even before the scene is shown, then
// nothing while leaving, under a dialog or after the match, then the board's cursor. True means
// the key was used here.
bool PlayGame::onKey(const KeyEvent& k) {
    if (onBackKey(k)) return true;
    if (k.phase != KeyPhase::Down || !shown_ || leaving_) return false;
    // With a box open, or the match over, the keys belong to the buttons.
    if (dialog_ != PlayDialog::none || match_.matchOver()) return false;
    // Tab gives up the board's cursor and is passed on unhandled, while an arrow key below takes
    // the focus away again. The keyboard thus works on either the board or the buttons.
    if (k.keyName == keys::tab) {
        hideCursor();
        return false;
    }
    if (keys::isArrow(k.keyName)) {
        platform().focus().setFocus(nullptr);
        // The first arrow key only brings the cursor up, on the selected piece if there is one and
        // otherwise where it was last. Moving starts with the next arrow key.
        if (cursorShown()) {
            const int dx = k.keyName == keys::right ? 1 : k.keyName == keys::left ? -1 : 0;
            const int dy = k.keyName == keys::down ? 1 : k.keyName == keys::up ? -1 : 0;
            // The step is given in screen directions, right being (1, 0) and down (0, 1). The
            // geometry turns it into a cell, as rows and columns lie differently in the two
            // orientations.
            cursorCell_ = geometry_.stepOnScreen(cursorCell_, dx, dy);
        } else if (hasSelection()) {
            cursorCell_ = selectedCell();
        }
        showCursor();
        return true;
    }
    if (keys::isPress(k.keyName) && cursorShown()) {
        // As a tap on the cell: dropped while the player may not act.
        if (takesTaps()) queueTap(cursorCell_);
        return true;
    }
    return false;
}

void PlayGame::showCursor() {
    const Vec2 at = geometry_.cellCentre(cursorCell_.row, cursorCell_.col);
    cellCursor_.show({at.x - pieceWidth / 2, at.y - pieceHeight / 2, at.x + pieceWidth / 2,
                      at.y + pieceHeight / 2});
    cellCursor_.group()->toFront();
}

void PlayGame::hideCursor() {
    cellCursor_.hide();
}

// Marks the cell under the pointer if a tap there would uncover or select a piece: a covered one,
// or an uncovered one of the side to move. Empty cells, the other side's pieces and the piece
// already selected get no marker. With no pointer, a dialog open or no right to act, the cell
// stays unset and the marker is hidden.
void PlayGame::showHoverMarker() {
    if (hoverMarker_ == nullptr) return;
    CellPos cell;
    if (pointer_ && match_.canPlayerAct() && dialog_ == PlayDialog::none) {
        cell = geometry_.cellAt(pointer_->x, pointer_->y);
    }
    bool selectable = false;
    if (cell.isSet() && !(hasSelection() && cell == selectedCell())) {
        const BoardTable& b = match_.board();
        const PieceColor color = b.at(cell.row, cell.col).pieceColor;
        selectable = isCoveredColor(color) ||
                     (isUncoveredColor(color) && color == b.currentPlayerPieceColor);
    }
    hoverMarker_->isVisible = selectable;
    if (selectable) {
        const Vec2 at = geometry_.cellCentre(cell.row, cell.col);
        hoverMarker_->setPosition(at.x, at.y);
    }
}

// Turns the queued tap into an action. With a piece selected, a tap on it takes the selection back
// and a tap on a cell it can reach requests the move. Any other tap falls through and is treated
// as if nothing were selected, so it can uncover a piece or select a different one.
void PlayGame::handlePendingTouch() {
    // Cleared before anything else, so a tap the match does not accept now is dropped and cannot
    // take effect in a later frame.
    isTouched_ = false;
    if (!match_.canPlayerAct()) return;
    const BoardTable& b = match_.board();
    const CellPos tapped{touchedRow_, touchedCol_};
    if (hasSelection()) {
        const CellPos selected{selectedRow_, selectedCol_};
        if (tapped == selected) {
            selectionMarker_->isVisible = false;
            return;
        }
        if (canMoveTo(b, selected.row, selected.col, tapped.row, tapped.col, true)) {
            // A refused chasing step plays its warning inside and keeps the selection.
            match_.requestPlayerMove(selected, tapped);
            return;
        }
    }
    const Cell& cell = b.at(tapped.row, tapped.col);
    if (isCoveredColor(cell.pieceColor)) {
        match_.playerUncover(tapped);
        return;
    }
    // A piece of the side to move becomes the selection, replacing an earlier one. Taps on empty
    // cells or on the other side's pieces end here without effect.
    if (isUncoveredColor(cell.pieceColor) && cell.pieceColor == b.currentPlayerPieceColor) {
        const Vec2 at = geometry_.cellCentre(tapped.row, tapped.col);
        selectionMarker_->setPosition(at.x, at.y);
        selectionMarker_->isVisible = true;
        selectedRow_ = tapped.row;
        selectedCol_ = tapped.col;
    }
}

// ---------------------------------------------------------------------------------------------
// A position instead of the deal, for tests and scripts.

bool PlayGame::loadPosition(const std::string& text, std::string& error) {
    BoardTable board;
    // A text that cannot be parsed stops here with the parser's error, and the match stays as it
    // was.
    return parsePosition(text, board, error) && loadPosition(board, error);
}

// Replaces the board of the running match, then redraws it and starts the turn flow on it. It
// refuses with a reason, before changing anything, if the match has ended or an action or
// animation is running, since those still refer to pieces of the old board.
bool PlayGame::loadPosition(const BoardTable& board, std::string& error) {
    if (match_.matchOver() || match_.stopReason() != 0) {
        error = "the match is over";
        return false;
    }
    if (match_.board().action != actionIdle || animation_ != Animation::none) {
        error = "an action is running";
        return false;
    }
    match_.setPosition(board);
    // Redraws before start(), so that what start() reports is shown on the new position and not
    // overwritten by the redraw.
    showRestoredBoard();
    match_.start();
    if (shown_) showTurnHighlight();
    return true;
}

// Rebuilds all pictures from the board table alone, without the moves that led there. Everything
// is hidden first, then the pieces found on the board appear. Pieces that were not found count as
// captured and are marked so in the side panels.
void PlayGame::showRestoredBoard() {
    const BoardTable& b = match_.board();

    bool onBoard[3][piecesPerSide + 1] = {};
    bool faceUp[3][piecesPerSide + 1] = {};
    for (PieceColor c : {pieceColorRed, pieceColorBlack}) {
        for (int i = 1; i <= piecesPerSide; ++i) {
            BoardPiece& p = boardPieces_[c][i];
            p.pieceImg->isVisible = false;
            // A flip changes the horizontal scale of face and cover, so both are set back to full
            // width.
            p.pieceImg->xScale = 1;
            p.backImg->isVisible = false;
            p.backImg->xScale = 1;
            p.movingPieceImg->isVisible = false;
        }
    }
    for (int r = 1; r <= boardRows; ++r) {
        for (int c = 1; c <= boardColumns; ++c) {
            const Cell& cell = b.at(r, c);
            if (cell.pieceColor == pieceColorNone) continue;
            const PieceColor army = armyOf(cell.pieceColor);
            const BoardPiece& p = boardPieces_[army][cell.pieceIndex];
            const bool covered = isCoveredColor(cell.pieceColor);
            onBoard[army][cell.pieceIndex] = true;
            faceUp[army][cell.pieceIndex] = !covered;
            p.pieceImg->isVisible = !covered;
            p.backImg->isVisible = covered;
        }
    }
    placeDealtPieces();
    selectionMarker_->isVisible = false;
    const ScreenMetrics& m = screen();
    // The position does not show a move here, so the marker leaves the screen. create() places it
    // again afterwards for a resumed match.
    lastMoveMarker_->setPosition(-m.contentWidth, -m.contentHeight);

    for (int t = 1; t <= 2; ++t) {
        infoPanels_[t].kingIcon(pieceColorRed)->isVisible = false;
        infoPanels_[t].kingIcon(pieceColorBlack)->isVisible = false;
    }
    // The side panels were built for the colours of the deal: they start afresh.
    if (sidePanels_.built) {
        sidePanelLayer_->removeChildren();
        // Resets built together with the pointers to the removed objects. The next
        // buildSidePanels() then creates new slots instead of shifting ones that are gone.
        sidePanels_ = {};
    }
    // Before the first uncover neither side has a colour, and the side panels stay unbuilt.
    if (isUncoveredColor(b.player1PieceColor)) {
        coloursChosen(b.player1PieceColor, b.player2PieceColor);
        for (PieceColor c : {pieceColorRed, pieceColorBlack}) {
            for (int i = 1; i <= piecesPerSide; ++i) {
                // Three cases for each slot: a piece missing from the board is marked dead, a
                // face-up one is shown, and one still covered keeps the small cover it was built
                // with.
                if (!onBoard[c][i]) {
                    markSidePanelDead(c, i, false);
                } else if (faceUp[c][i]) {
                    pieceShownInSidePanel(c, i);
                }
            }
            // Marking the dead in index order has left the rectangle on the highest index, which
            // says nothing about the latest capture, so it is hidden until the next one.
            sidePanels_.baseRectangle[c]->isVisible = false;
        }
    }
    bannersChanged(match_.banners());
    offerButtonChanged(match_.offerButton());
}

}  // namespace hb
