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

#include <functional>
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

// Reads a field of the record as a script writes it.
using RecordField = std::function<std::string(const GameSettings&)>;

// The record's field a script names (also currentRound, roundWinner1..3), or nothing.
RecordField findRecordField(const std::string& field) {
    if (field == "currentRound") {
        return [](const GameSettings& s) { return std::to_string(s.currentRound); };
    }
    for (int k = 1; k <= 3; ++k) {
        if (field == "roundWinner" + std::to_string(k)) {
            return [k](const GameSettings& s) {
                return std::to_string(static_cast<int>(s.roundWinner[k - 1]));
            };
        }
    }
    const SettingsField* f = findSettingsField(field);
    if (f == nullptr) return nullptr;
    return [f](const GameSettings& s) -> std::string {
        if (f->type == SettingsFieldType::number) return std::to_string(s.*(f->number));
        if (f->type == SettingsFieldType::boolean) return s.*(f->flag) ? "true" : "false";
        return s.deviceId;
    };
}

// The value the settings file holds for the stored field `f` (named `field`).
std::string savedValue(const SettingsField* f, const std::string& field, std::string& out) {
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

// A cell of the board from its row and column words.
bool parseCell(const std::string& row, const std::string& col, CellPos& out) {
    int r = 0, c = 0;
    if (!parseScriptInt(row, r) || !parseScriptInt(col, c) || !isOnBoard(r, c)) return false;
    out = {r, c};
    return true;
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

// What the play screen's `expect` lines look at.
enum class PlayExpectKind {
    record,
    saved,
    position,
    cell,
    shown,
    hidden,
    winner,
    selected,
    cursor,
    progress,
    actions,
    dialog,
};

struct PlayExpectation {
    PlayExpectKind kind = PlayExpectKind::record;
    std::string field;                      // record, saved: the field's name
    RecordField recordField;                // record, saved: the field in the record
    const SettingsField* stored = nullptr;  // saved: the field in the file
    // record, saved: the value; position: the text; cell: the code; shown, hidden: the name;
    // winner: player, cpu, draw or none.
    std::string value;
    CellPos cell;  // cell; selected, cursor: unset for none
    int actions = 0;
    PlayDialog dialog = PlayDialog::none;
    ScriptStep platformExpect;  // any other `expect`: the platform's own
};

std::string parsePlayExpectation(const ScriptLine& l, PlayExpectation& out,
                                 const ScriptCommand& platformExpect) {
    const std::string kind = l.args.empty() ? std::string() : l.args[0];
    if (kind == "record" || kind == "saved") {
        if (l.args.size() != 3) return "needs " + kind + " FIELD VALUE";
        out.kind = kind == "record" ? PlayExpectKind::record : PlayExpectKind::saved;
        out.field = l.args[1];
        out.recordField = findRecordField(out.field);
        if (!out.recordField) return "unknown field: " + out.field;
        out.stored = findSettingsField(out.field);
        out.value = l.args[2];
        return "";
    }
    if (kind == "position") {
        if (l.args.size() < 2) return "needs position TEXT";
        out.kind = PlayExpectKind::position;
        const std::string text = l.rest.substr(l.rest.find("position") + 8);
        const std::size_t first = text.find_first_not_of(' ');
        out.value = first == std::string::npos ? "" : text.substr(first);
        return "";
    }
    if (kind == "cell") {
        if (l.args.size() != 4 || !parseCell(l.args[1], l.args[2], out.cell)) {
            return "needs cell R C CODE";
        }
        out.kind = PlayExpectKind::cell;
        out.value = l.args[3];
        return "";
    }
    if (kind == "shown" || kind == "hidden") {
        if (auto e = needArgs(l, 2, "shown|hidden NAME"); !e.empty()) return e;
        out.kind = kind == "shown" ? PlayExpectKind::shown : PlayExpectKind::hidden;
        out.value = l.args[1];
        return "";
    }
    if (kind == "winner") {
        out.kind = PlayExpectKind::winner;
        for (auto w : {inHuntingModeCheckResultPlayerWin, inHuntingModeCheckResultCpuWin,
                       inHuntingModeCheckResultDraw, inHuntingModeCheckResultNone}) {
            if (l.args.size() == 2 && l.args[1] == winnerName(w)) {
                out.value = l.args[1];
                return "";
            }
        }
        return "needs winner player|cpu|draw|none";
    }
    if (kind == "selected" || kind == "cursor") {
        out.kind = kind == "selected" ? PlayExpectKind::selected : PlayExpectKind::cursor;
        if (l.args.size() == 2 && l.args[1] == "none") return "";
        if (l.args.size() == 3 && parseCell(l.args[1], l.args[2], out.cell)) return "";
        return "needs " + kind + " R C or " + kind + " none";
    }
    if (kind == "progress") {
        out.kind = PlayExpectKind::progress;
        return needArgs(l, 1, "progress");
    }
    if (kind == "actions") {
        out.kind = PlayExpectKind::actions;
        return l.args.size() == 2 && parseScriptInt(l.args[1], out.actions) ? ""
                                                                            : "needs actions N";
    }
    if (kind == "dialog") {
        out.kind = PlayExpectKind::dialog;
        for (PlayDialog d : {PlayDialog::none, PlayDialog::pauseMenu, PlayDialog::singleResult,
                             PlayDialog::roundResult, PlayDialog::matchResult}) {
            if (l.args.size() == 2 && l.args[1] == dialogName(d)) {
                out.dialog = d;
                return "";
            }
        }
        return "needs dialog none|pause|single|round|match";
    }
    std::string error;
    out.platformExpect = platformExpect.read(l, error);
    return error;
}

std::string checkPlayExpectation(ScriptContext& ctx, const PlayExpectation& e, Session& session,
                                 const GameSettings& remembered) {
    if (e.platformExpect) return e.platformExpect(ctx);
    auto compare = [](const std::string& what, const std::string& actual,
                      const std::string& wanted) {
        return actual == wanted ? std::string() : what + " is " + actual + ", not " + wanted;
    };
    auto cellWords = [](CellPos c) { return std::to_string(c.row) + " " + std::to_string(c.col); };
    switch (e.kind) {
        case PlayExpectKind::record:
            return compare(e.field, e.recordField(session.myGameSettings), e.value);
        case PlayExpectKind::saved: {
            std::string actual;
            if (std::string error = savedValue(e.stored, e.field, actual); !error.empty()) {
                return error;
            }
            const std::string wanted =
                e.value == "record" ? e.recordField(session.myGameSettings) : e.value;
            return compare("saved " + e.field, actual, wanted);
        }
        case PlayExpectKind::shown:
        case PlayExpectKind::hidden: {
            const bool shown = anyShown(ctx.platform, e.value);
            if (shown == (e.kind == PlayExpectKind::shown)) return "";
            return e.value + (shown ? " is shown" : " is not shown");
        }
        default:
            break;
    }
    PlayGame* scene = playScene(ctx.platform);
    if (scene == nullptr) return "no play scene";
    const Match& match = scene->match();
    switch (e.kind) {
        case PlayExpectKind::position:
            return compare("the position", formatPosition(match.board()), e.value);
        case PlayExpectKind::cell: {
            const std::string actual = cellCode(match.board().at(e.cell.row, e.cell.col));
            if (e.value == "?" && actual.size() == 2) return "";
            if (e.value == "*" && actual.size() == 1 && actual != ".") return "";
            return compare("cell " + cellWords(e.cell), actual, e.value);
        }
        case PlayExpectKind::progress: {
            const HuntingModeResult whoWins =
                match.stopReason() != 0 ? match.whoWins() : inHuntingModeCheckResultUnset;
            return checkProgress(remembered, session.myGameSettings, whoWins);
        }
        case PlayExpectKind::actions:
            return compare("the number of actions", std::to_string(match.actionsCompleted()),
                           std::to_string(e.actions));
        case PlayExpectKind::winner: {
            const HuntingModeResult whoWins =
                match.stopReason() != 0 ? match.whoWins() : inHuntingModeCheckResultUnset;
            return compare("the winner", winnerName(whoWins), e.value);
        }
        case PlayExpectKind::selected:
        case PlayExpectKind::cursor: {
            const bool selection = e.kind == PlayExpectKind::selected;
            const bool shown = selection ? scene->hasSelection() : scene->cursorShown();
            const CellPos at = selection ? scene->selectedCell() : scene->cursorCell();
            return compare(selection ? "the selection" : "the cell cursor",
                           shown ? cellWords(at) : "none",
                           e.cell.isSet() ? cellWords(e.cell) : "none");
        }
        case PlayExpectKind::dialog:
            return compare("the open box", dialogName(scene->dialog()), dialogName(e.dialog));
        default:
            return "";
    }
}

// Lines without arguments.
struct NoArgs {};

struct AutoplayArgs {
    int ms = 0;
    int seed = 1;
    int actions = 0;
};

struct SelfPlayArgs {
    int games = 0;
    int seed = 0;
    SelfPlaySide a, b;
};

void addPlayScriptCommands(ScriptCommands& commands, Session& session) {
    // The record as `remember` last saw it, for `expect progress`.
    auto remembered = std::make_shared<GameSettings>();
    commands.add(scriptCommand<std::string>(
        "goto", "goto NAME",
        [](const ScriptLine& l, std::string& name) {
            if (auto e = needArgs(l, 1, "NAME"); !e.empty()) return e;
            name = l.args[0];
            return std::string();
        },
        [](ScriptContext& ctx, const std::string& name) {
            SceneManager& scenes = ctx.platform.scenes();
            SceneOptions o{.effect = SceneEffect::None, .time = 0};
            if (!scenes.currentName().empty()) o.params.from = scenes.currentName();
            if (!scenes.gotoScene(name, o)) return "cannot enter " + name;
            ctx.platform.step();
            return std::string();
        }));
    commands.add(scriptTapCommand<CellPos>(
        "tapcell", "tapcell R C",
        [](const ScriptLine& l, CellPos& cell) {
            if (l.args.size() != 2 || !parseCell(l.args[0], l.args[1], cell)) {
                return std::string("needs a row 1..4 and a column 1..8");
            }
            return std::string();
        },
        [](Platform& p, CellPos cell) {
            PlayGame* scene = playScene(p);
            if (scene == nullptr) return std::optional<Vec2>();
            return std::optional<Vec2>(scene->cellCentre(cell.row, cell.col));
        },
        [](CellPos) { return std::string("no play scene"); }));
    commands.add(scriptCommand<BoardTable>(
        "position", "position TEXT",
        [](const ScriptLine& l, BoardTable& board) {
            std::string error;
            parsePosition(l.rest, board, error);
            return error;
        },
        [](ScriptContext& ctx, const BoardTable& board) {
            PlayGame* scene = playScene(ctx.platform);
            if (scene == nullptr) return std::string("no play scene");
            std::string error;
            scene->loadPosition(board, error);
            return error;
        }));
    commands.add(scriptCommand<NoArgs>(
        "print", "print position",
        [](const ScriptLine& l, NoArgs&) {
            if (l.args.size() != 1 || l.args[0] != "position") {
                return std::string("needs what to print: position");
            }
            return std::string();
        },
        [](ScriptContext& ctx, NoArgs) {
            PlayGame* scene = playScene(ctx.platform);
            if (scene == nullptr) return std::string("no play scene");
            std::cout << formatPosition(scene->match().board()) << std::endl;
            return std::string();
        }));
    commands.add(scriptCommand<std::vector<SettingsAssignment>>(
        "record", "record FIELD=VALUE ...",
        [](const ScriptLine& l, std::vector<SettingsAssignment>& assignments) {
            if (l.args.empty()) return std::string("needs FIELD=VALUE");
            for (const std::string& a : l.args) {
                std::string error;
                if (!parseSettingsAssignment(a, assignments.emplace_back(), error)) return error;
            }
            return std::string();
        },
        [&session](ScriptContext&, const std::vector<SettingsAssignment>& assignments) {
            for (const SettingsAssignment& a : assignments) {
                applySettingsAssignment(session.myGameSettings, a);
            }
            return std::string();
        }));
    commands.add(scriptCommand<NoArgs>(
        "remember", "remember",
        [](const ScriptLine& l, NoArgs&) { return needArgs(l, 0, "nothing"); },
        [&session, remembered](ScriptContext&, NoArgs) {
            *remembered = session.myGameSettings;
            return std::string();
        }));
    commands.add(scriptCommand<int>(
        "waitplayer", "waitplayer MS",
        [](const ScriptLine& l, int& ms) {
            return l.args.size() == 1 && parseScriptInt(l.args[0], ms) && ms >= 0
                       ? std::string()
                       : std::string("needs a time in ms");
        },
        [](ScriptContext& ctx, int ms) {
            // At least one frame, so that a tap just made is handled first.
            for (int t = 0; t <= ms; t += frameMs(ctx.platform)) {
                ctx.platform.step();
                PlayGame* scene = playScene(ctx.platform);
                if (scene == nullptr) return std::string("no play scene");
                if (scene->match().canPlayerAct()) return std::string();
                if (scene->match().matchOver()) return std::string("the match is over");
            }
            return "the player could not act within " + std::to_string(ms) + " ms";
        }));
    commands.add(scriptCommand<AutoplayArgs>(
        "autoplay", "autoplay MS [SEED [ACTIONS]]",
        [](const ScriptLine& l, AutoplayArgs& a) {
            int* values[] = {&a.ms, &a.seed, &a.actions};
            bool ok = !l.args.empty() && l.args.size() <= 3;
            for (std::size_t i = 0; ok && i < l.args.size(); ++i) {
                ok = parseScriptInt(l.args[i], *values[i]) && *values[i] >= 0;
            }
            return ok ? std::string()
                      : std::string("needs a time in ms, a seed and a number of actions");
        },
        [](ScriptContext& ctx, const AutoplayArgs& a) {
            return runAutoplay(ctx, a.ms, static_cast<uint64_t>(a.seed), a.actions);
        }));
    commands.add(scriptCommand<SelfPlayArgs>(
        "selfplay", "selfplay GAMES SEED A B",
        [](const ScriptLine& l, SelfPlayArgs& s) {
            if (l.args.size() != 4 || !parseScriptInt(l.args[0], s.games) || s.games < 1 ||
                !parseScriptInt(l.args[1], s.seed) || s.seed < 0) {
                return std::string("needs a number of games, a seed and two sides");
            }
            std::string error;
            if (!SelfPlaySide::parse(l.args[2], s.a, error)) return error;
            if (!SelfPlaySide::parse(l.args[3], s.b, error)) return error;
            return std::string();
        },
        [](ScriptContext&, const SelfPlayArgs& s) {
            const SelfPlaySeries series =
                playSelfPlaySeries(s.a, s.b, s.games, static_cast<uint64_t>(s.seed), 1);
            std::cout << series.text << std::flush;
            std::string faults = series.faults;
            if (!faults.empty()) faults.pop_back();  // the last line's end
            return faults;
        }));
    // `expect` learns the play screen's checks and hands everything else to the command it had.
    if (const ScriptCommand* existing = commands.find("expect")) {
        commands.add(scriptCommand<PlayExpectation>(
            "expect", existing->usage,
            [platformExpect = *existing](const ScriptLine& l, PlayExpectation& e) {
                return parsePlayExpectation(l, e, platformExpect);
            },
            [&session, remembered](ScriptContext& ctx, const PlayExpectation& e) {
                return checkPlayExpectation(ctx, e, session, *remembered);
            }));
    }
}

}  // namespace

void registerPlayGame(Platform& platform, Session& session) {
    registerGameScene<PlayGame>(platform, session, SceneId::playGame);
    addPlayScriptCommands(platform.scriptCommands(), session);
}

}  // namespace hb
