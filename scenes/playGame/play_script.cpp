// The play scene's registration and its script commands: entering scenes, tapping cells, setting
// positions and the settings record, a test player, and checks of the match and the record.
//
//   goto NAME                    enter a scene directly (from = the scene on screen)
//   tapcell R C                  tap the centre of cell (row R, column C) of the play screen
//   position TEXT                play on from a position in the text notation
//   print position               one line on standard output, flushed at once: the match's
//                                board in the text notation (to compare a match before the game
//                                is closed and after it is resumed)
//   record FIELD=VALUE ...       set fields of the settings record in memory
//   waitplayer MS                run frames until the player may act again (fails after MS)
//   autoplay MS [SEED [ACTIONS]] tap legal actions for the player until the match is over (or,
//                                given ACTIONS, until that many are done and the player is to act)
//   expect record FIELD VALUE    the settings record in memory (also currentRound, roundWinner1..3)
//   expect saved FIELD VALUE     the settings file in the documents folder ("record": the value
//                                the record in memory has)
//   expect position TEXT         the match's board in the text notation
//   expect cell R C CODE         one cell: ".", a piece letter, "?" and a letter (face down), or
//                                "?" for any face-down piece and "*" for any face-up one
//   expect shown NAME | expect hidden NAME    display objects named NAME
//   expect winner player|cpu|draw|none        how the match ended
//   expect selected R C | expect selected none
//   expect cursor R C | expect cursor none     the keyboard's cell cursor
//   expect dialog none|pause|single|round|match
//   expect actions N             uncovers and moves completed in this round
//   remember                     keep a copy of the settings record for `expect progress`
//   expect progress              the record moved from the remembered one as a single match
//                                with the play scene's result should move it
//   selfplay GAMES SEED A B      the engine's self-play series (A, B: ai:D, random, greedy) on
//                                this build's own thread, its report on standard output: how
//                                long the computer's slices take where the game runs
// The scene's header first (see play_game.cpp), then the record.
#include "scenes/playGame/play_game.h"

#include "app/settings.h"
#include "app/settings_file.h"
#include "campaign/campaign.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/documents.h"
#include "app/platform/scene_change.h"
#include "data/capital_list.h"
#include "opponent/selfplay.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "rules/chasing.h"
#include "rules/moves.h"
#include "rules/notation.h"
#include "rules/random.h"
#include "scenes/registry.h"

namespace hb {

namespace {

// What a finished single match must have done to the record: a win conquers the next city
// (crowning the last) and counts a won match, a loss extends the losing streak, a draw changes
// nothing.
std::string checkProgress(const GameSettings& before, const GameSettings& after,
                          HuntingModeResult whoWins) {
    GameSettings want = before;
    if (whoWins == inHuntingModeCheckResultPlayerWin) {
        if (want.finishedCityIndex < maxCityNo) ++want.finishedCityIndex;
        if (want.finishedCityIndex == maxCityNo) ++want.becomeKingCount;
        ++want.highestScore;
        want.continuousLoseRounds = 0;
    } else if (whoWins == inHuntingModeCheckResultCpuWin) {
        ++want.continuousLoseRounds;
    } else if (whoWins != inHuntingModeCheckResultDraw) {
        return "the match has not ended";
    }
    auto field = [](const char* name, int wanted, int actual) {
        return wanted == actual ? std::string()
                                : std::string(name) + " is " + std::to_string(actual) + ", not " +
                                      std::to_string(wanted) + "; ";
    };
    const std::string faults =
        field("finishedCityIndex", want.finishedCityIndex, after.finishedCityIndex) +
        field("becomeKingCount", want.becomeKingCount, after.becomeKingCount) +
        field("highestScore", want.highestScore, after.highestScore) +
        field("continuousLoseRounds", want.continuousLoseRounds, after.continuousLoseRounds);
    return faults;
}

PlayGame* playScene(Platform& p) {
    return dynamic_cast<PlayGame*>(p.scenes().find(scenePlayGame));
}

std::string needArgs(const ScriptLine& l, std::size_t n, const char* usage) {
    return l.args.size() == n ? "" : std::string("needs ") + usage;
}

int frameMs(Platform& p) {
    return static_cast<int>(p.frameIntervalUs() / 1000);
}

// The value of a record field as a script writes it.
bool recordValue(const GameSettings& s, const std::string& field, std::string& out) {
    if (field == "currentRound") {
        out = std::to_string(s.currentRound);
        return true;
    }
    for (int k = 1; k <= 3; ++k) {
        if (field == "roundWinner" + std::to_string(k)) {
            out = std::to_string(static_cast<int>(s.roundWinner[k - 1]));
            return true;
        }
    }
    const SettingsField* f = findSettingsField(field);
    if (f == nullptr) return false;
    if (f->type == SettingsFieldType::number) {
        out = std::to_string(s.*(f->number));
    } else if (f->type == SettingsFieldType::boolean) {
        out = s.*(f->flag) ? "true" : "false";
    } else {
        out = s.deviceId;
    }
    return true;
}

bool isRecordField(const std::string& field) {
    std::string ignored;
    return recordValue(GameSettings{}, field, ignored);
}

std::string savedValue(const std::string& field, std::string& out) {
    const SettingsField* f = findSettingsField(field);
    if (f == nullptr || f->type == SettingsFieldType::text) {
        return "not a stored number or flag: " + field;
    }
    const std::optional<LoadedSettings> loaded = loadData(documentsFolder());
    if (!loaded) return "no readable settings file in " + documentsFolder().string();
    if (f->type == SettingsFieldType::number) {
        const std::optional<int>& v = (*loaded).*(f->loadedNumber);
        out = v ? std::to_string(*v) : "unset";
    } else {
        const std::optional<bool>& v = (*loaded).*(f->loadedFlag);
        out = v ? (*v ? "true" : "false") : "unset";
    }
    return "";
}

const char* dialogName(PlayDialog d) {
    switch (d) {
        case PlayDialog::none:
            return "none";
        case PlayDialog::pauseMenu:
            return "pause";
        case PlayDialog::singleResult:
            return "single";
        case PlayDialog::roundResult:
            return "round";
        case PlayDialog::matchResult:
            return "match";
    }
    return "none";
}

const char* winnerName(HuntingModeResult whoWins) {
    switch (whoWins) {
        case inHuntingModeCheckResultPlayerWin:
            return "player";
        case inHuntingModeCheckResultCpuWin:
            return "cpu";
        case inHuntingModeCheckResultDraw:
            return "draw";
        default:
            return "none";
    }
}

// A cell as the position notation writes it.
std::string cellCode(const Cell& cell) {
    if (cell.pieceColor == pieceColorNone) return ".";
    const char letter = pieceLetter(cell.pieceName, armyOf(cell.pieceColor));
    return isCoveredColor(cell.pieceColor) ? std::string("?") + letter : std::string(1, letter);
}

bool anyShown(Platform& p, const std::string& name) {
    return !findObjects(p.display().root(), [&](const DisplayObject& o) {
                return o.name == name && o.isShown();
            }).empty();
}

// The test player's choice: a capture when there is one, otherwise mostly an uncover while any
// piece lies face down, otherwise a step the chasing rule allows. Drawn from its own generator so
// that the game's draws stay as they are.
BoardAction chooseAction(const Match& match, Random& rng) {
    BoardTable board = match.board();
    PossibleMoveList moves;
    if (isUncoveredColor(board.currentPlayerPieceColor)) listPossibleMoves(board, moves);
    std::vector<BoardAction> captures, steps, uncovers;
    for (int k = 1; k <= moves.totalCount; ++k) {
        const PossibleMove& m = moves.at(k);
        const BoardAction a{
            {m.rowBefore, m.colBefore}, {m.rowAfter, m.colAfter}, !m.isNoProgressMove};
        if (a.isCapture) {
            captures.push_back(a);
        } else if (predictChasingCount(board, match.chasingState(), a.from, a.to) <
                   match.forbidChasingSteps()) {
            steps.push_back(a);
        }
    }
    for (int r = 1; r <= boardRows; ++r) {
        for (int c = 1; c <= boardColumns; ++c) {
            if (isCoveredColor(board.at(r, c).pieceColor)) uncovers.push_back({{}, {r, c}, false});
        }
    }
    auto pick = [&rng](const std::vector<BoardAction>& v) {
        return v[static_cast<std::size_t>(rng.random(static_cast<int>(v.size())) - 1)];
    };
    if (!captures.empty()) return pick(captures);
    if (!uncovers.empty() && (steps.empty() || rng.random(3) != 1)) return pick(uncovers);
    if (!steps.empty()) return pick(steps);
    return {};
}

std::string tapCell(Platform& p, PlayGame& scene, CellPos cell) {
    const Vec2 at = scene.cellCentre(cell.row, cell.col);
    p.tap(at.x, at.y);
    return "";
}

std::string runAutoplay(ScriptContext& ctx, int ms, uint64_t seed, int actions) {
    Platform& p = ctx.platform;
    Random rng(seed);
    CellPos pendingFrom, pendingTo;
    for (int elapsed = 0; elapsed <= ms; elapsed += frameMs(p)) {
        PlayGame* scene = playScene(p);
        if (scene == nullptr) return "the play scene is gone";
        const Match& match = scene->match();
        if (match.matchOver()) return "";
        if (actions > 0 && match.actionsCompleted() >= actions && match.canPlayerAct() &&
            !pendingTo.isSet()) {
            return "";
        }
        if (match.canPlayerAct()) {
            if (pendingTo.isSet()) {
                if (scene->hasSelection() && scene->selectedCell() == pendingFrom) {
                    tapCell(p, *scene, pendingTo);
                }
                pendingFrom = pendingTo = {};
            } else {
                const BoardAction a = chooseAction(match, rng);
                if (!a.to.isSet()) return "the test player found no action";
                if (a.isUncover() || (scene->hasSelection() && scene->selectedCell() == a.from)) {
                    tapCell(p, *scene, a.to);
                } else {
                    tapCell(p, *scene, a.from);
                    pendingFrom = a.from;
                    pendingTo = a.to;
                }
            }
        }
        p.step();
    }
    return "the match did not end within " + std::to_string(ms) + " ms";
}

std::string checkExpect(const ScriptLine& l, const ScriptCommand& base) {
    if (l.args.empty()) return base.check(l);
    const std::string& kind = l.args[0];
    if (kind == "record" || kind == "saved") {
        if (l.args.size() != 3) return "needs " + kind + " FIELD VALUE";
        if (!isRecordField(l.args[1])) return "unknown field: " + l.args[1];
        return "";
    }
    if (kind == "position") return l.args.size() >= 2 ? "" : "needs position TEXT";
    if (kind == "cell") {
        int r = 0, c = 0;
        if (l.args.size() == 4 && parseScriptInt(l.args[1], r) && parseScriptInt(l.args[2], c) &&
            isOnBoard(r, c)) {
            return "";
        }
        return "needs cell R C CODE";
    }
    if (kind == "shown" || kind == "hidden") return needArgs(l, 2, "shown|hidden NAME");
    if (kind == "winner") {
        if (l.args.size() == 2 && (l.args[1] == "player" || l.args[1] == "cpu" ||
                                   l.args[1] == "draw" || l.args[1] == "none")) {
            return "";
        }
        return "needs winner player|cpu|draw|none";
    }
    if (kind == "selected" || kind == "cursor") {
        int r = 0, c = 0;
        if (l.args.size() == 2 && l.args[1] == "none") return "";
        if (l.args.size() == 3 && parseScriptInt(l.args[1], r) && parseScriptInt(l.args[2], c) &&
            isOnBoard(r, c)) {
            return "";
        }
        return "needs " + kind + " R C or " + kind + " none";
    }
    if (kind == "progress") return needArgs(l, 1, "progress");
    if (kind == "actions") {
        int n = 0;
        return l.args.size() == 2 && parseScriptInt(l.args[1], n) ? "" : "needs actions N";
    }
    if (kind == "dialog") {
        static constexpr const char* names[] = {"none", "pause", "single", "round", "match"};
        for (const char* n : names) {
            if (l.args.size() == 2 && l.args[1] == n) return "";
        }
        return "needs dialog none|pause|single|round|match";
    }
    return base.check(l);
}

std::string runExpect(ScriptContext& ctx, const ScriptLine& l, const ScriptCommand& base,
                      Session& session, const GameSettings& remembered) {
    if (l.args.empty()) return base.run(ctx, l);
    const std::string& kind = l.args[0];
    auto compare = [](const std::string& what, const std::string& actual,
                      const std::string& wanted) {
        return actual == wanted ? std::string() : what + " is " + actual + ", not " + wanted;
    };
    if (kind == "record") {
        std::string actual;
        recordValue(session.myGameSettings, l.args[1], actual);
        return compare(l.args[1], actual, l.args[2]);
    }
    if (kind == "saved") {
        std::string actual, wanted = l.args[2];
        if (std::string error = savedValue(l.args[1], actual); !error.empty()) return error;
        if (wanted == "record") recordValue(session.myGameSettings, l.args[1], wanted);
        return compare("saved " + l.args[1], actual, wanted);
    }
    if (kind == "shown" || kind == "hidden") {
        const bool shown = anyShown(ctx.platform, l.args[1]);
        if (shown == (kind == "shown")) return "";
        return l.args[1] + (shown ? " is shown" : " is not shown");
    }
    PlayGame* scene = playScene(ctx.platform);
    if (kind != "position" && kind != "cell" && kind != "winner" && kind != "selected" &&
        kind != "cursor" && kind != "dialog" && kind != "actions" && kind != "progress") {
        return base.run(ctx, l);
    }
    if (scene == nullptr) return "no play scene";
    if (kind == "position") {
        const std::string wanted = l.rest.substr(l.rest.find("position") + 8);
        const std::size_t first = wanted.find_first_not_of(' ');
        return compare("the position", formatPosition(scene->match().board()),
                       first == std::string::npos ? "" : wanted.substr(first));
    }
    if (kind == "cell") {
        int r = 0, c = 0;
        parseScriptInt(l.args[1], r);
        parseScriptInt(l.args[2], c);
        const std::string actual = cellCode(scene->match().board().at(r, c));
        const std::string& wanted = l.args[3];
        if (wanted == "?" && actual.size() == 2) return "";
        if (wanted == "*" && actual.size() == 1 && actual != ".") return "";
        return compare("cell " + l.args[1] + " " + l.args[2], actual, wanted);
    }
    if (kind == "progress") {
        const HuntingModeResult whoWins = scene->match().stopReason() != 0
                                              ? scene->match().whoWins()
                                              : inHuntingModeCheckResultUnset;
        return checkProgress(remembered, session.myGameSettings, whoWins);
    }
    if (kind == "actions") {
        return compare("the number of actions", std::to_string(scene->match().actionsCompleted()),
                       l.args[1]);
    }
    if (kind == "winner") {
        const HuntingModeResult whoWins = scene->match().stopReason() != 0
                                              ? scene->match().whoWins()
                                              : inHuntingModeCheckResultUnset;
        return compare("the winner", winnerName(whoWins), l.args[1]);
    }
    if (kind == "selected" || kind == "cursor") {
        const bool selection = kind == "selected";
        const bool shown = selection ? scene->hasSelection() : scene->cursorShown();
        const CellPos at = selection ? scene->selectedCell() : scene->cursorCell();
        const std::string actual =
            shown ? std::to_string(at.row) + " " + std::to_string(at.col) : "none";
        const std::string wanted = l.args.size() == 3 ? l.args[1] + " " + l.args[2] : "none";
        return compare(selection ? "the selection" : "the cell cursor", actual, wanted);
    }
    return compare("the open box", dialogName(scene->dialog()), l.args[1]);
}

void addPlayScriptCommands(ScriptCommands& commands, Session& session) {
    // The record as `remember` last saw it, for `expect progress`.
    auto remembered = std::make_shared<GameSettings>();
    commands.add({"goto", "goto NAME", [](const ScriptLine& l) { return needArgs(l, 1, "NAME"); },
                  [](ScriptContext& ctx, const ScriptLine& l) {
                      SceneManager& scenes = ctx.platform.scenes();
                      SceneOptions o{.effect = SceneEffect::None, .time = 0};
                      if (!scenes.currentName().empty()) o.params.from = scenes.currentName();
                      if (!scenes.gotoScene(l.args[0], o)) return "cannot enter " + l.args[0];
                      ctx.platform.step();
                      return std::string();
                  }});
    commands.add({"tapcell", "tapcell R C",
                  [](const ScriptLine& l) {
                      int r = 0, c = 0;
                      if (l.args.size() != 2 || !parseScriptInt(l.args[0], r) ||
                          !parseScriptInt(l.args[1], c) || !isOnBoard(r, c)) {
                          return std::string("needs a row 1..4 and a column 1..8");
                      }
                      return std::string();
                  },
                  [](ScriptContext& ctx, const ScriptLine& l) {
                      PlayGame* scene = playScene(ctx.platform);
                      if (scene == nullptr) return std::string("no play scene");
                      int r = 0, c = 0;
                      parseScriptInt(l.args[0], r);
                      parseScriptInt(l.args[1], c);
                      return tapCell(ctx.platform, *scene, {r, c});
                  }});
    commands.addLocator("tapcell", [](Platform& p, const std::vector<std::string>& args) {
        PlayGame* scene = playScene(p);
        int r = 0, c = 0;
        if (scene == nullptr || args.size() != 2 || !parseScriptInt(args[0], r) ||
            !parseScriptInt(args[1], c) || !isOnBoard(r, c)) {
            return std::optional<Vec2>();
        }
        return std::optional<Vec2>(scene->cellCentre(r, c));
    });
    commands.add({"position", "position TEXT",
                  [](const ScriptLine& l) {
                      BoardTable board;
                      std::string error;
                      if (!parsePosition(l.rest, board, error)) return error;
                      return std::string();
                  },
                  [](ScriptContext& ctx, const ScriptLine& l) {
                      PlayGame* scene = playScene(ctx.platform);
                      if (scene == nullptr) return std::string("no play scene");
                      std::string error;
                      if (!scene->loadPosition(l.rest, error)) return error;
                      return std::string();
                  }});
    commands.add({"print", "print position",
                  [](const ScriptLine& l) {
                      if (l.args.size() != 1 || l.args[0] != "position") {
                          return std::string("needs what to print: position");
                      }
                      return std::string();
                  },
                  [](ScriptContext& ctx, const ScriptLine&) {
                      PlayGame* scene = playScene(ctx.platform);
                      if (scene == nullptr) return std::string("no play scene");
                      std::cout << formatPosition(scene->match().board()) << std::endl;
                      return std::string();
                  }});
    commands.add({"record", "record FIELD=VALUE ...",
                  [](const ScriptLine& l) {
                      if (l.args.empty()) return std::string("needs FIELD=VALUE");
                      GameSettings scratch;
                      for (const std::string& a : l.args) {
                          std::string error;
                          if (!assignSettingsField(scratch, a, error)) return error;
                      }
                      return std::string();
                  },
                  [&session](ScriptContext&, const ScriptLine& l) {
                      for (const std::string& a : l.args) {
                          std::string error;
                          assignSettingsField(session.myGameSettings, a, error);
                      }
                      return std::string();
                  }});
    commands.add({"remember", "remember",
                  [](const ScriptLine& l) { return needArgs(l, 0, "nothing"); },
                  [&session, remembered](ScriptContext&, const ScriptLine&) {
                      *remembered = session.myGameSettings;
                      return std::string();
                  }});
    commands.add({"waitplayer", "waitplayer MS",
                  [](const ScriptLine& l) {
                      int ms = 0;
                      return l.args.size() == 1 && parseScriptInt(l.args[0], ms) && ms >= 0
                                 ? std::string()
                                 : std::string("needs a time in ms");
                  },
                  [](ScriptContext& ctx, const ScriptLine& l) {
                      int ms = 0;
                      parseScriptInt(l.args[0], ms);
                      // At least one frame, so that a tap just made is handled first.
                      for (int t = 0; t <= ms; t += frameMs(ctx.platform)) {
                          ctx.platform.step();
                          PlayGame* scene = playScene(ctx.platform);
                          if (scene == nullptr) return std::string("no play scene");
                          if (scene->match().canPlayerAct()) return std::string();
                          if (scene->match().matchOver()) return std::string("the match is over");
                      }
                      return "the player could not act within " + l.args[0] + " ms";
                  }});
    commands.add({"autoplay", "autoplay MS [SEED [ACTIONS]]",
                  [](const ScriptLine& l) {
                      int n = 0;
                      bool ok = !l.args.empty() && l.args.size() <= 3;
                      for (const std::string& a : l.args) ok = ok && parseScriptInt(a, n) && n >= 0;
                      return ok ? std::string()
                                : std::string("needs a time in ms, a seed and a number of actions");
                  },
                  [](ScriptContext& ctx, const ScriptLine& l) {
                      int ms = 0, seed = 1, actions = 0;
                      parseScriptInt(l.args[0], ms);
                      if (l.args.size() >= 2) parseScriptInt(l.args[1], seed);
                      if (l.args.size() == 3) parseScriptInt(l.args[2], actions);
                      return runAutoplay(ctx, ms, static_cast<uint64_t>(seed), actions);
                  }});
    commands.add({"selfplay", "selfplay GAMES SEED A B",
                  [](const ScriptLine& l) {
                      int n = 0;
                      SelfPlaySide side;
                      std::string error;
                      if (l.args.size() != 4 || !parseScriptInt(l.args[0], n) || n < 1 ||
                          !parseScriptInt(l.args[1], n) || n < 0) {
                          return std::string("needs a number of games, a seed and two sides");
                      }
                      for (int i = 2; i < 4; ++i) {
                          if (!SelfPlaySide::parse(l.args[i], side, error)) return error;
                      }
                      return std::string();
                  },
                  [](ScriptContext&, const ScriptLine& l) {
                      int games = 0, seed = 0;
                      parseScriptInt(l.args[0], games);
                      parseScriptInt(l.args[1], seed);
                      SelfPlaySide a, b;
                      std::string error;
                      SelfPlaySide::parse(l.args[2], a, error);
                      SelfPlaySide::parse(l.args[3], b, error);
                      const SelfPlaySeries series =
                          playSelfPlaySeries(a, b, games, static_cast<uint64_t>(seed), 1);
                      std::cout << series.text << std::flush;
                      std::string faults = series.faults;
                      if (!faults.empty()) faults.pop_back();  // the last line's end
                      return faults;
                  }});
    // `expect` learns the play screen's checks and hands everything else to the command it had.
    if (const ScriptCommand* existing = commands.find("expect")) {
        auto base = std::make_shared<ScriptCommand>(*existing);
        commands.add({"expect", base->usage,
                      [base](const ScriptLine& l) { return checkExpect(l, *base); },
                      [base, &session, remembered](ScriptContext& ctx, const ScriptLine& l) {
                          return runExpect(ctx, l, *base, session, *remembered);
                      }});
    }
}

}  // namespace

void registerPlayGame(Platform& platform, Session& session) {
    registerGameScene<PlayGame>(platform, session, SceneId::playGame);
    addPlayScriptCommands(platform.scriptCommands(), session);
}

}  // namespace hb
