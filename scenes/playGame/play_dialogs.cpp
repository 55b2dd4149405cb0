// The play screen's boxes and controls: pause button and menu, offer button, back key, result
// boxes of a single match, a round and a best-of-three match, and the crown sequence.
// The scene's header first (see play_game.cpp), then the record.
#include "scenes/playGame/play_game.h"

#include "app/settings.h"
#include "app/settings_file.h"
#include "campaign/campaign.h"

#include <algorithm>
#include <string>

#include "app/debug_log.h"
#include "app/documents.h"
#include "app/platform/scene_change.h"
#include "app/platform/session.h"
#include "app/platform/sounds.h"
#include "data/capital_list.h"
#include "data/translations.h"
#include "platform/platform.h"
#include "scenes/playGame/play_style.h"

namespace hb {

namespace {

// Where results go while no game service is ready.
class NoLeaderboard final : public Leaderboard {
  public:
    void uploadDataToGameCenter(LeaderboardKind, int) override {}
};

// The stand-in is a temporary of the call, alive until the result has been posted to it.
Leaderboard& leaderboard(const Session& session, NoLeaderboard&& none = NoLeaderboard()) {
    return session.gameLeaderboard != nullptr ? *session.gameLeaderboard : none;
}

void saveRecord(const GameSettings& s) {
    saveData(s);
}

// Offsets within a box from its centre. The box image is 540 x 380.
constexpr float boxHalfWidth = 270;
constexpr float boxHalfHeight = 190;
constexpr float boxTop = -boxHalfHeight;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Controls.

void PlayGame::pressPauseButton() {
    if (leaving_) return;
    if (match_.matchOver()) {
        session().sounds.playSelectItemSound();
        goToMainMenu(100);
        return;
    }
    if (match_.isPaused() || dialog_ != PlayDialog::none) return;
    session().sounds.playSelectItemSound();
    match_.setPaused(true);
    pauseButton_->isVisible = false;
    offerButton_->isVisible = false;
    openPauseMenu();
}

bool PlayGame::onBackKey(const KeyEvent& k) {
    if (k.keyName != "back") return false;
    if (k.phase != KeyPhase::Down) return false;
    if (shown_ && !match_.isPaused()) pressPauseButton();
    return true;
}

void PlayGame::pressOfferButton() {
    if (leaving_ || match_.matchOver() || match_.isPaused()) return;
    // The match hides both buttons, plays the select sound and ends at once.
    match_.pressOfferButton();
}

void PlayGame::goToMainMenu(int timeMs) {
    leaveTo(sceneMainMenu, SceneEffect::FromLeft, timeMs, std::nullopt);
}

void PlayGame::restartThroughBounce(SceneEffect effect, int timeMs) {
    leaveTo(sceneRestartGame, effect, timeMs, std::nullopt);
}

void PlayGame::leaveTo(const char* scene, SceneEffect effect, int timeMs,
                       std::optional<Winner> result) {
    // The scene parameters carry the winner as its plain code.
    std::optional<int> code;
    if (result) code = static_cast<int>(*result);
    // One way out: a second press during the change would queue another change after it.
    leaving_ = platform().scenes().gotoScene(
        scene, {.effect = effect, .time = timeMs, .params = {.from = name(), .result = code}});
}

// ---------------------------------------------------------------------------------------------
// Box building blocks.

Group* PlayGame::newDialogGroup(PlayDialog kind) {
    closeDialog();
    // A player at the keyboard finds the box's first button focused.
    if (cursorShown()) platform().focus().showRing();
    hideCursor();
    dialog_ = kind;
    dialogGroup_ = display().newGroup(*dialogLayer_);
    dialogGroup_->name = kind == PlayDialog::pauseMenu ? "pauseMenu" : "resultBox";
    dialogGroup_->focusTrap = true;
    Image* base = display().newImage(*dialogGroup_, "gameResultBase.png");
    base->alpha = 0.9f;
    layoutDialog();
    return dialogGroup_;
}

Text* PlayGame::dialogText(const std::string& text, float size, float x, float y, TextAlign align) {
    TextOptions t;
    t.text = text;
    t.fontSize = size;
    t.font = Font::systemBold();
    t.color = inkText;
    t.align = align;
    Text* out = display().newText(*dialogGroup_, t);
    if (align == TextAlign::Left) out->anchorX = 0;
    out->setPosition(x, y);
    return out;
}

Button* PlayGame::dialogButton(const std::string& label, float x, float y,
                               std::function<void(Button&)> onRelease) {
    ButtonOptions o;
    o.defaultFile = "buttonM.png";
    o.label = label;
    o.fontSize = fontSize(26, 30);
    o.labelColor = goldText;
    o.labelOverColor = pressedText;
    o.x = x;
    o.y = y;
    o.onRelease = [this, onRelease = std::move(onRelease)](Button& b) {
        if (!leaving_) onRelease(b);
    };
    return display().newButton(*dialogGroup_, o);
}

void PlayGame::addResultFlags(HuntingModeResult whoWins, float y) {
    const bool player = whoWins != inHuntingModeCheckResultCpuWin;
    const bool cpu = whoWins != inHuntingModeCheckResultPlayerWin;
    if (player) {
        Image* f = display().newImage(*dialogGroup_, "flagPlayer.png", -boxHalfWidth + 70, y);
        f->setScale(0.5f);
        f->name = "resultFlagPlayer";
    }
    if (cpu) {
        Image* f = display().newImage(*dialogGroup_, "flagOpponent.png", boxHalfWidth - 70, y);
        f->setScale(0.5f);
        f->name = "resultFlagOpponent";
    }
}

namespace {

std::string resultKey(HuntingModeResult whoWins) {
    if (whoWins == inHuntingModeCheckResultPlayerWin) return "Player wins";
    if (whoWins == inHuntingModeCheckResultCpuWin) return "Your opponent wins";
    return "Draw";
}

}  // namespace

void PlayGame::closeDialog() {
    if (dialogGroup_ != nullptr) dialogGroup_->removeSelf();
    dialogGroup_ = nullptr;
    dialogTitle_ = nullptr;
    dialogResult_ = nullptr;
    dialogFirstButton_ = nullptr;
    crown_ = nullptr;
    dialog_ = PlayDialog::none;
}

void PlayGame::layoutDialog() {
    // Every part of a box lives in its group: centring the group carries them all.
    if (dialogGroup_ == nullptr) return;
    float y = screen().centerY;
    if (roundTable_ != nullptr && geometry_.portrait) {
        // Upright beside the board's lower end, the round table would be half hidden by a box in
        // the screen's centre: the box rises until it clears the table's upper end.
        const float tableTop = roundTableCentre_.y - roundTable_->contentHeight() / 2;
        y = std::min(y, tableTop - 6 - boxHalfHeight);
    }
    dialogGroup_->setPosition(screen().centerX, y);
}

// ---------------------------------------------------------------------------------------------
// The pause menu.

void PlayGame::openPauseMenu() {
    newDialogGroup(PlayDialog::pauseMenu);
    dialogTitle_ = dialogText(trailingOff(tr("Pause"), session().language), fontSize(28, 32), 0,
                              -120, TextAlign::Center);
    dialogButton(std::string(tr("Continue Playing")), 0, -40,
                 [this](Button&) { continuePlaying(); });
    dialogButton(std::string(tr("Back To Menu")), 0, 45, [this](Button&) {
        session().sounds.playSelectItemSound();
        goToMainMenu(100);
    });
    dialogButton(std::string(tr("New Round")), 0, 130, [this](Button&) {
        session().sounds.playSelectItemSound();
        restartThroughBounce(SceneEffect::FromLeft, 100);
    });
}

void PlayGame::continuePlaying() {
    session().sounds.playSelectItemSound();
    closeDialog();
    pauseButton_->isVisible = true;
    // A touch in the next 200 ms still finds the match paused.
    performWithDelay(200, [this](const TimerEvent&) { match_.setPaused(false); });
}

// ---------------------------------------------------------------------------------------------
// Result boxes.

void PlayGame::openResultBox() {
    pauseButton_->isVisible = false;
    offerButton_->isVisible = false;
    if (bestOfThreeMode(session().myGameSettings)) {
        openRoundResult();
    } else {
        openSingleResult();
    }
}

void PlayGame::openSingleResult() {
    const SingleMatchOutcome outcome = recordSingleMatchResult(session().myGameSettings, whoWins_,
                                                               saveRecord, leaderboard(session()));
    debugLog("playGame:singleResult,whoWins:" + std::to_string(static_cast<int>(whoWins_)) +
             ",finishedCityIndex:" + std::to_string(session().myGameSettings.finishedCityIndex));
    newDialogGroup(PlayDialog::singleResult);
    const std::string city(cityName(cityNo_, session().language));
    dialogTitle_ = dialogText(
        beforeText(inBrackets(city, session().language), tr("Match Result"), session().language),
        fontSize(26, 30), -boxHalfWidth + 40, boxTop + 45, TextAlign::Left);
    addResultFlags(whoWins_, boxTop + 125);
    dialogResult_ = dialogText(std::string(tr(resultKey(whoWins_))), fontSize(32, 36), 0,
                               boxTop + 125, TextAlign::Center);
    if (whoWins_ == inHuntingModeCheckResultPlayerWin) {
        dialogFirstButton_ = dialogButton(std::string(tr("Next Match")), 0, 40, [this](Button&) {
            session().sounds.playSelectItemSound();
            leaveTo(sceneGameSites, SceneEffect::CrossFade, 200, winnerPlayer);
        });
    } else {
        dialogFirstButton_ = dialogButton(std::string(tr("Play Again")), 0, 40, [this](Button&) {
            session().sounds.playSelectItemSound();
            restartThroughBounce(SceneEffect::CrossFade, 200);
        });
    }
    dialogButton(std::string(tr("Back To Menu")), 0, 125, [this](Button&) {
        session().sounds.playSelectItemSound();
        goToMainMenu(200);
    });
    nameFirstButton();
    if (outcome.crowned) startCrownSequence();
}

void PlayGame::openRoundResult() {
    const int round = session().myGameSettings.currentRound;
    const RoundOutcome outcome =
        recordRoundResult(session().myGameSettings, whoWins_, saveRecord, leaderboard(session()));
    debugLog("playGame:roundResult,round:" + std::to_string(round) +
             ",whoWins:" + std::to_string(static_cast<int>(whoWins_)));
    placeRoundFlags();
    newDialogGroup(PlayDialog::roundResult);
    dialogTitle_ = dialogText(std::string(tr("Round")) + " " + std::to_string(round),
                              fontSize(32, 36), 0, boxTop + 45, TextAlign::Center);
    addResultFlags(whoWins_, boxTop + 125);
    dialogResult_ = dialogText(std::string(tr(resultKey(whoWins_))), fontSize(32, 36), 0,
                               boxTop + 125, TextAlign::Center);
    if (!outcome.matchDecided) {
        // The match goes on with the next round, which is dealt when it begins.
        GameSettings next = session().myGameSettings;
        startNextRound(next);
        SavedMatch between = savedMatchNow(true);
        between.currentRound = next.currentRound;
        saveMatch(between, documentsFolder());
        dialogFirstButton_ = dialogButton(std::string(tr("Round")) + std::to_string(round + 1), 0,
                                          40, [this](Button&) {
                                              session().sounds.playSelectItemSound();
                                              startNextRound(session().myGameSettings);
                                              restartThroughBounce(SceneEffect::CrossFade, 400);
                                          });
        dialogButton(std::string(tr("Back To Menu")), 0, 125, [this](Button&) {
            session().sounds.playSelectItemSound();
            goToMainMenu(400);
        });
        nameFirstButton();
        return;
    }
    performWithDelay(1200, [this](const TimerEvent&) {
        if (stillCurrent()) turnIntoMatchResult();
    });
}

void PlayGame::turnIntoMatchResult() {
    session().sounds.playSelectItemSound();
    const MatchOutcome outcome =
        recordMatchResult(session().myGameSettings, saveRecord, leaderboard(session()));
    debugLog("playGame:matchResult,verdict:" + std::to_string(outcome.verdict) +
             ",finishedCityIndex:" + std::to_string(session().myGameSettings.finishedCityIndex));
    dialog_ = PlayDialog::matchResult;
    dialogGroup_->name = "resultBox";
    if (dialogTitle_ != nullptr) dialogTitle_->removeSelf();
    if (dialogResult_ != nullptr) dialogResult_->removeSelf();
    const std::string city(cityName(cityNo_, session().language));
    dialogTitle_ = dialogText(
        beforeText(inBrackets(city, session().language), tr("Match Result"), session().language),
        fontSize(26, 30), -boxHalfWidth + 40, boxTop + 45, TextAlign::Left);
    const char* verdictKey = outcome.verdict == winnerPlayer ? "Player wins"
                             : outcome.verdict == winnerCpu  ? "Your opponent wins"
                                                             : "Draw";
    dialogResult_ = dialogText(std::string(tr(verdictKey)), fontSize(32, 36), 0, boxTop + 125,
                               TextAlign::Center);
    if (outcome.leadsOn) {
        const std::optional<Winner> winner = outcome.matchWinner;
        dialogFirstButton_ =
            dialogButton(std::string(tr("Next Match")), 0, 0, [this, winner](Button&) {
                session().sounds.playSelectItemSound();
                leaveTo(sceneGameSites, SceneEffect::CrossFade, 400, winner);
            });
    } else {
        dialogFirstButton_ = dialogButton(std::string(tr("Play Again")), 0, 0, [this](Button&) {
            session().sounds.playSelectItemSound();
            resetRoundRecord(session().myGameSettings);
            restartThroughBounce(SceneEffect::CrossFade, 400);
        });
    }
    dialogButton(std::string(tr("Back To Menu")), 0, 125, [this](Button&) {
        session().sounds.playSelectItemSound();
        goToMainMenu(400);
    });
    nameFirstButton();
    if (outcome.crowned) startCrownSequence();
}

// ---------------------------------------------------------------------------------------------
// The crown: the last city has just been won.

void PlayGame::nameFirstButton() {
    if (dialogFirstButton_ != nullptr) dialogFirstButton_->name = "firstButton";
}

void PlayGame::startCrownSequence() {
    if (dialogFirstButton_ != nullptr) dialogFirstButton_->isVisible = false;
    session().sounds.playStartupSound();
    crown_ = display().newImage(*dialogGroup_, "crown.png");
    crown_->name = "crown";
    // Drawn a little smaller than on the menu, so that the crown, the title and a two-line text
    // stand apart above the box's button.
    crown_->setScale(0.8f);
    // From just above the screen's top edge into the upper part of the box.
    crown_->setPosition(0, -screen().centerY - crown_->height() / 2);
    transitions().to(crown_, {.time = 1200, .y = boxTop + 90, .onComplete = [this](DisplayObject&) {
                                  if (stillCurrent()) finishCrownSequence();
                              }});
}

void PlayGame::finishCrownSequence() {
    if (dialogResult_ != nullptr) dialogResult_->removeSelf();
    TextOptions t;
    t.text = std::string(tr("You have become the Torvale"));
    t.fontSize = fontSize(24, 32);
    t.font = Font::systemBold();
    t.color = inkText;
    t.align = TextAlign::Center;
    t.width = 2 * boxHalfWidth - 128;
    dialogResult_ = display().newText(*dialogGroup_, t);
    dialogResult_->setPosition(0, 50);
    dialogResult_->name = "crownText";
    dialogTitle_->setText(std::string(tr("Congratulation")));
    dialogTitle_->anchorX = 0.5f;
    dialogTitle_->setAlign(TextAlign::Center);
    // The title stands two of its heights above the text, but never closer than a gap to the
    // crown above it; the text moves down to keep the same gap below the title.
    const float gap = 6;
    const float th = dialogTitle_->height();
    const float crownBottom = crown_->y + crown_->contentHeight() / 2;
    const float titleY = std::max(dialogResult_->y - 2 * th, crownBottom + gap + th / 2);
    dialogTitle_->setPosition(0, titleY);
    const float resultTop = dialogResult_->y - dialogResult_->height() / 2;
    if (resultTop < titleY + th / 2 + gap) {
        dialogResult_->y = titleY + th / 2 + gap + dialogResult_->height() / 2;
    }
}

}  // namespace hb
