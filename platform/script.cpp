// The script runner and its built-in commands.
#include "platform/script.h"

#include "platform/button.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/text_layout.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string_view>
#include <utility>

namespace hb {

namespace {

// Turns script text into a checked list of steps and runs that list against a Platform. Parsing
// takes the first word of each line, finds its ScriptCommand and lets that command read the
// arguments into a ready step stored in the line; running then calls the steps in order. Readers
// and steps report through a string that is empty on success and holds the complaint otherwise.
// One ScriptContext passes through a run, so the sound mark moved by one step is seen by the next.
// The ScriptCommands constructor registers the built-ins, and commands added later take the same
// path.
std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r\n");
    // A blank-only string has to leave here: both searches would give npos, and substr throws when
    // its start lies past the end.
    if (a == std::string::npos) return "";
    const auto b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// A `#` at the start or after a blank begins a comment.
std::string stripComment(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        // A `#` inside a word stays: `Level#2` is kept whole, while `Level #2` is cut to `Level `
        // and trimmed by the caller.
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            return line.substr(0, i);
        }
    }
    return line;
}

// The bounds are inclusive. The phrase is worded to follow the command name that parseScriptText
// prints, as in "wait: takes 1 argument".
std::string wantArgs(const ScriptLine& l, std::size_t lo, std::size_t hi) {
    if (l.args.size() < lo || l.args.size() > hi) {
        return lo == hi
                   ? "takes " + std::to_string(lo) + " argument" + (lo == 1 ? "" : "s")
                   : "takes " + std::to_string(lo) + " to " + std::to_string(hi) + " arguments";
    }
    return "";
}

// The arguments as numbers, `lo` to N of them, into the front of `out`.
template <std::size_t N>
std::string readNumbers(const ScriptLine& l, std::size_t lo, std::array<float, N>& out) {
    // The count check also keeps the loop inside the array, since at most N words pass it. Slots
    // beyond the words given keep what the caller put there.
    if (auto e = wantArgs(l, lo, N); !e.empty()) return e;
    for (std::size_t i = 0; i < l.args.size(); ++i) {
        if (!parseScriptNumber(l.args[i], out[i])) return "\"" + l.args[i] + "\" is not a number";
    }
    return "";
}

// Texts on screen: shown, and at least partly inside the visible area.
std::vector<Text*> visibleTexts(Platform& p, const std::string& text) {
    const ScreenMetrics& m = p.screen();
    Bounds screen{m.screenOriginX, m.screenOriginY, m.screenOriginX + m.actualContentWidth,
                  m.screenOriginY + m.actualContentHeight};
    std::vector<Text*> out;
    // The kind test must stay first, because the casts to Text rely on it. No-break marks are
    // taken out of the object's text before comparing, so a script writes the plain wording, and
    // the whole text has to match, not a part of it.
    for (DisplayObject* o : findObjects(p.display().root(), [&](const DisplayObject& d) {
             return d.kind() == DisplayKind::Text &&
                    withoutNoBreakMarks(static_cast<const Text&>(d).text()) == text && d.isShown();
         })) {
        const Bounds b = o->contentBounds();
        // Drops only boxes wholly outside. With a left edge at 0, a text whose xMax is -1 is
        // dropped and one whose xMax is 0 still counts.
        if (b.xMax < screen.xMin || b.xMin > screen.xMax || b.yMax < screen.yMin ||
            b.yMin > screen.yMax) {
            continue;
        }
        out.push_back(static_cast<Text*>(o));
    }
    return out;
}

// The centre of the topmost visible text showing `text`, or of the button it labels.
std::optional<Vec2> pressPoint(Platform& p, const std::string& text) {
    auto texts = visibleTexts(p, text);
    if (texts.empty()) return std::nullopt;
    Text* t = texts.back();  // the topmost
    // Climbs from the text to its nearest enclosing button. The centre then comes from the
    // button's default look, so the tap does not depend on where the label sits within it.
    for (Group* g = t->parent(); g != nullptr; g = g->parent()) {
        if (g->kind() == DisplayKind::Button) {
            return static_cast<Button*>(g)->defaultLook()->contentBounds().centre();
        }
    }
    return t->contentBounds().centre();
}

// What `expect` looks at.
enum class ExpectKind { scene, text, sound, focus, hover };

struct Expectation {
    ExpectKind kind = ExpectKind::scene;
    std::string value;
};

// A new kind needs an entry here, a case in checkExpectation and a mention in the closing message
// of parseExpectation, which spells the words out by hand.
constexpr std::pair<std::string_view, ExpectKind> expectKinds[] = {
    {"scene", ExpectKind::scene}, {"text", ExpectKind::text},   {"sound", ExpectKind::sound},
    {"focus", ExpectKind::focus}, {"hover", ExpectKind::hover},
};

std::string parseExpectation(const ScriptLine& l, Expectation& out) {
    for (const auto& [word, kind] : expectKinds) {
        // The test for no arguments sits inside the loop so that a bare `expect` falls through to
        // the message listing the kinds.
        if (l.args.empty() || l.args[0] != word) continue;
        if (l.args.size() < 2) return "expect " + l.args[0] + " needs a value";
        out.kind = kind;
        // Cut from `rest` rather than taken from `args`, so a value of several words keeps its
        // inner spacing: `text Continue Playing` gives "Continue Playing".
        out.value = trim(l.rest.substr(l.args[0].size()));
        return "";
    }
    return "expects scene, text, sound, focus or hover";
}

std::string checkExpectation(ScriptContext& ctx, const Expectation& e) {
    const std::string& value = e.value;
    switch (e.kind) {
        case ExpectKind::scene: {
            // Asked through ScriptCommands rather than the scene manager, so that a hook set by
            // the game is honoured.
            const std::string now = ctx.platform.scriptCommands().currentSceneName(ctx.platform);
            if (now == value) return "";
            return "expected scene " + value + ", found " +
                   (now.empty() ? std::string("none") : now);
        }
        case ExpectKind::focus: {
            // A focused object whose ring is hidden counts as "none", so `expect focus none` holds
            // then too.
            const Focus& f = ctx.platform.focus();
            const std::string now = f.focused() != nullptr && f.ringShown()
                                        ? Focus::describe(*f.focused())
                                        : std::string("none");
            if (now == value) return "";
            return "expected the focus on " + value + ", found " + now;
        }
        case ExpectKind::hover: {
            const DisplayObject* h = ctx.platform.focus().hovered();
            const std::string now = h != nullptr ? Focus::describe(*h) : "none";
            if (now == value) return "";
            return "expected the pointer over " + value + ", found " + now;
        }
        case ExpectKind::text:
            if (!visibleTexts(ctx.platform, value).empty()) return "";
            return "no visible text shows \"" + value + "\"";
        case ExpectKind::sound: {
            const auto& h = ctx.platform.sound().history();
            bool found = false;
            for (std::size_t i = ctx.soundMark; i < h.size(); ++i) {
                if (h[i].file == value) found = true;
            }
            if (!found) return "the sound " + value + " was not played";
            // A match moves the mark to the end of the history, not just past the match. With a,
            // b, c played and the mark at 0, `expect sound a` holds and sets it to 3, so `expect
            // sound b` then fails until b is played again. To check several sounds, expect them in
            // between.
            ctx.soundMark = h.size();
            return "";
        }
    }
    return "";
}

// Each reader runs while the script is parsed and sees only the line. Whatever depends on the
// platform's state belongs in the run step, since earlier lines may change it before this one
// runs.
void addBuiltins(ScriptCommands& c) {
    c.add(scriptCommand<int>(
        "wait", "wait MS",
        [](const ScriptLine& l, int& ms) {
            if (auto e = wantArgs(l, 1, 1); !e.empty()) return e;
            // Zero is accepted; parseScriptInt sets the upper limit of 100,000,000.
            if (!parseScriptInt(l.args[0], ms) || ms < 0) {
                return "\"" + l.args[0] + "\" is not a time in ms";
            }
            // Spelled as a std::string, not "", because the lambda's return type is deduced and
            // its returns must agree.
            return std::string();
        },
        [](ScriptContext& ctx, int ms) {
            ctx.platform.advance(ms);
            return std::string();
        }));
    c.add(scriptCommand<std::array<float, 2>>(
        "tap", "tap X Y",
        [](const ScriptLine& l, std::array<float, 2>& v) { return readNumbers(l, 2, v); },
        [](ScriptContext& ctx, const std::array<float, 2>& v) {
            ctx.platform.tap(v[0], v[1]);
            return std::string();
        }));
    c.add(scriptTapCommand<std::string>(
        "press", "press TEXT",
        [](const ScriptLine& l, std::string& text) {
            // `rest` keeps the spacing between words, which matters because visibleTexts compares
            // the text exactly.
            text = l.rest;
            return text.empty() ? std::string("needs the text to press") : std::string();
        },
        pressPoint,
        [](const std::string& text) {
            return "no visible button or text shows \"" + text + "\"";
        }));
    c.add(scriptCommand<std::array<float, 5>>(
        "drag", "drag X1 Y1 X2 Y2 [MS]",
        [](const ScriptLine& l, std::array<float, 5>& v) {
            // The default goes in first: readNumbers leaves this slot alone when the fifth word is
            // absent.
            v[4] = 300;
            if (auto e = readNumbers(l, 4, v); !e.empty()) return e;
            if (v[4] < 0) return std::string("the time must not be negative");
            return std::string();
        },
        [](ScriptContext& ctx, const std::array<float, 5>& v) {
            Platform& p = ctx.platform;
            const int ms = static_cast<int>(std::lround(v[4]));
            const double frameMs = static_cast<double>(p.frameIntervalUs()) / 1000.0;
            // About one move per frame: 300 ms at a 20 ms frame gives 15 steps. The minimum of one
            // means a drag of 0 ms still sends a move, and keeps the divisions by `steps` valid.
            const int steps = std::max(1, static_cast<int>(std::lround(ms / frameMs)));
            p.touch(TouchPhase::Began, v[0], v[1]);
            int done = 0;
            for (int i = 1; i <= steps; ++i) {
                // Rounds the running total instead of each share, so the advances add up to
                // exactly `ms`. For 100 ms in 6 steps the totals are 17, 33, 50, 67, 83, 100 and
                // the advances 17, 16, 17, 17, 16, 17. The factor 1.0 makes the product a double,
                // avoiding integer overflow and integer division.
                const int until = static_cast<int>(std::lround(1.0 * ms * i / steps));
                // The clock moves before the touch, so each move arrives after its share of the
                // time has passed. In the last step `f` is 1, which brings the touch to the end
                // point before it ends there.
                p.advance(until - done);
                done = until;
                const float f = static_cast<float>(i) / steps;
                p.touch(TouchPhase::Moved, v[0] + (v[2] - v[0]) * f, v[1] + (v[3] - v[1]) * f);
            }
            p.touch(TouchPhase::Ended, v[2], v[3]);
            return std::string();
        }));
    c.add(scriptCommand<std::string>(
        "key", "key back|tab|left|right|up|down|enter|space",
        [](const ScriptLine& l, std::string& key) {
            if (auto e = wantArgs(l, 1, 1); !e.empty()) return e;
            key = l.args[0];
            // Checked while reading, so a misspelled key stops the script before its first line
            // runs.
            if (keys::isNamed(key)) return std::string();
            std::string names;
            for (std::string_view k : keys::all) {
                names += names.empty() ? "" : ", ";
                names += k;
            }
            return "\"" + key + "\" is not one of " + names;
        },
        [](ScriptContext& ctx, const std::string& key) {
            // The clock does not advance between the two phases.
            ctx.platform.key(key, KeyPhase::Down);
            ctx.platform.key(key, KeyPhase::Up);
            return std::string();
        }));
    // Nothing: the pointer leaves the screen.
    c.add(scriptCommand<std::optional<Vec2>>(
        "pointer", "pointer X Y | pointer none",
        [](const ScriptLine& l, std::optional<Vec2>& at) {
            // Must come before readNumbers, which would refuse a single word. `at` starts empty
            // and is left so, which the run step takes as leaving the screen.
            if (l.args.size() == 1 && l.args[0] == "none") return std::string();
            std::array<float, 2> v{};
            if (auto e = readNumbers(l, 2, v); !e.empty()) return e;
            at = Vec2{v[0], v[1]};
            return std::string();
        },
        [](ScriptContext& ctx, const std::optional<Vec2>& at) {
            if (at) {
                ctx.platform.pointer(at->x, at->y);
            } else {
                ctx.platform.pointerLeft();
            }
            return std::string();
        }));
    c.add(scriptCommand<std::array<float, 3>>(
        "wheel", "wheel X Y NOTCHES",
        [](const ScriptLine& l, std::array<float, 3>& v) { return readNumbers(l, 3, v); },
        [](ScriptContext& ctx, const std::array<float, 3>& v) {
            ctx.platform.wheel(v[0], v[1], 0, v[2]);
            return std::string();
        }));
    c.add(scriptCommand<DeviceOrientation>(
        "orientation", "orientation NAME",
        [](const ScriptLine& l, DeviceOrientation& o) {
            if (auto e = wantArgs(l, 1, 1); !e.empty()) return e;
            const std::optional<DeviceOrientation> named = orientationFromName(l.args[0]);
            if (!named) {
                // The names are written out here, so this list has to be kept in step with what
                // orientationFromName accepts.
                return "\"" + l.args[0] +
                       "\" is not one of portrait, portraitUpsideDown, landscapeLeft, "
                       "landscapeRight, faceUp, faceDown";
            }
            o = *named;
            return std::string();
        },
        [](ScriptContext& ctx, DeviceOrientation o) {
            ctx.platform.turnDevice(o);
            return std::string();
        }));
    c.add(scriptCommand<std::string>(
        "shot", "shot FILE.png",  // asset-check: not loaded
        [](const ScriptLine& l, std::string& file) {
            file = l.rest;
            // The length test keeps `size() - 4` from wrapping below zero and asks for a name
            // before the extension: "a.png" passes, ".png" alone does not. The comparison is
            // case-sensitive, so "a.PNG" is refused.
            if (file.size() < 5 || file.compare(file.size() - 4, 4, ".png") != 0) {
                return std::string("needs a file name ending in .png");  // asset-check: not loaded
            }
            return std::string();
        },
        [](ScriptContext& ctx, const std::string& file) {
            std::string error;
            if (!ctx.platform.screenshot(file, error)) return "screenshot failed: " + error;
            return std::string();
        }));
    c.add(scriptCommand<Expectation>(
        "expect",
        "expect scene NAME | expect text TEXT | expect sound FILE | expect focus NAME | "
        "expect hover NAME",
        parseExpectation, checkExpectation));
}

}  // namespace

// The whole word must be a finite number within 10,000,000 either way: "1e3" gives 1000, while
// "12px", "inf" and "nan" are refused. On failure `out` is left unchanged.
bool parseScriptNumber(const std::string& word, float& out) {
    if (word.empty()) return false;
    // strtod sets errno on a range error but does not clear it on success, so a value left by an
    // earlier call would make a good number fail.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(v) ||
        std::fabs(v) > 1e7) {
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool parseScriptInt(const std::string& word, int& out) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "3.5" fails the end test. The range
    // fits a 32-bit int, which keeps the cast below exact.
    if (errno != 0 || end != word.c_str() + word.size() || v < -100'000'000 || v > 100'000'000) {
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

ScriptCommands::ScriptCommands() {
    addBuiltins(*this);
}

void ScriptCommands::add(ScriptCommand command) {
    std::string name = command.name;
    // An existing entry is overwritten, built-ins included. Scripts parsed earlier keep the old
    // behaviour, because their steps hold their own copies of the run function and arguments.
    commands_[name] = std::move(command);
}

const ScriptCommand* ScriptCommands::find(const std::string& name) const {
    auto it = commands_.find(name);
    // The pointer stays valid while other commands are added, as a std::map does not move its
    // elements. Adding the same name again changes the command it points to.
    return it == commands_.end() ? nullptr : &it->second;
}

std::optional<Vec2> ScriptCommands::locate(Platform& platform, const std::string& command,
                                           const std::vector<std::string>& args) const {
    const ScriptCommand* c = find(command);
    if (c == nullptr || !c->locate) return std::nullopt;
    ScriptLine l;
    l.command = command;
    l.args = args;
    // Rebuilds `rest` because a reader such as that of `press` uses it instead of `args`: the
    // words "Continue" and "Playing" become "Continue Playing". Only single spaces can be restored
    // this way.
    for (const std::string& a : args) l.rest += (l.rest.empty() ? "" : " ") + a;
    return c->locate(platform, l);
}

// Defined here because the header only forward-declares Platform, while the scriptTapCommand
// template there needs a way to tap.
void tapScriptPoint(Platform& platform, Vec2 at) {
    platform.tap(at.x, at.y);
}

std::string ScriptCommands::currentSceneName(Platform& platform) const {
    // A hook, once set, decides alone: an empty name from it does not fall back to the scene
    // manager.
    if (sceneName_) return sceneName_();
    return platform.scenes().currentName();
}

// Stops at the first malformed line, leaving the good lines before it in `out`, so use the program
// only when the result is 0.
int parseScriptText(const ScriptCommands& commands, const std::string& text,
                    const std::string& name, ScriptProgram& out, std::ostream& err) {
    out.name = name;
    out.lines.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so messages give the line's place in
        // the text.
        ++number;
        const std::string line = trim(stripComment(raw));
        if (line.empty()) continue;
        ScriptLine l;
        l.number = number;
        std::istringstream words(line);
        words >> l.command;
        for (std::string w; words >> w;) l.args.push_back(w);
        // The line is trimmed and begins with the command word, so cutting that word's length
        // leaves the arguments: `press Continue Playing` gives "Continue Playing".
        l.rest = trim(line.substr(l.command.size()));
        const ScriptCommand* c = commands.find(l.command);
        if (c == nullptr) {
            err << name << ":" << number << ": unknown command \"" << l.command << "\"\n";
            return 2;
        }
        std::string error;
        l.run = c->read(l, error);
        // An empty step is the sign of a malformed line; scriptCommand returns one whenever its
        // parser complains.
        if (!l.run) {
            err << name << ":" << number << ": " << l.command << ": " << error
                << " (usage: " << c->usage << ")\n";
            return 2;
        }
        out.lines.push_back(std::move(l));
    }
    return 0;
}

int parseScriptFile(const ScriptCommands& commands, const std::string& path, ScriptProgram& out,
                    std::ostream& err) {
    std::ifstream in(path, std::ios::binary);
    // One byte past the limit tells a script that is too long; an endless stream stops there.
    std::string text(maxScriptBytes + 1, '\0');
    if (in) in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets both the fail and the end-of-file state, which is the
    // normal case. Failure without end of file means that it could not be opened or read.
    if (!in && !in.eof()) {
        err << path << ": cannot read the script\n";
        return 2;
    }
    // A script of exactly 1,048,576 bytes passes; one more byte is refused.
    if (static_cast<std::size_t>(in.gcount()) > maxScriptBytes) {
        err << path << ": not a script: longer than " << maxScriptBytes << " bytes\n";
        return 2;
    }
    // Drops the zero fill behind the bytes read, which would otherwise be parsed as text.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return parseScriptText(commands, text, path, out, err);
}

int runScriptProgram(Platform& platform, const ScriptProgram& program, std::ostream& err) {
    // The mark starts at the current end of the history, so a sound played before the script began
    // cannot satisfy `expect sound`.
    ScriptContext ctx{platform, program.name, platform.sound().history().size()};
    for (const ScriptLine& l : program.lines) {
        // Tested before each line and not after the last, so a script whose final line ends the
        // game still returns 0.
        if (platform.exitRequested()) {
            err << program.name << ":" << l.number << ": the game ended before this line\n";
            return 1;
        }
        if (!l.run) {  // not a line the reader made
            err << program.name << ":" << l.number << ": unknown command \"" << l.command << "\"\n";
            return 2;
        }
        if (std::string e = l.run(ctx); !e.empty()) {
            err << program.name << ":" << l.number << ": " << e << "\n";
            return 1;
        }
    }
    return 0;
}

int runScriptFile(Platform& platform, const std::string& path, std::ostream& err) {
    ScriptProgram program;
    if (int rc = parseScriptFile(platform.scriptCommands(), path, program, err); rc != 0) {
        return rc;
    }
    return runScriptProgram(platform, program, err);
}

std::string runScriptLine(Platform& platform, const std::string& line,
                          std::initializer_list<const char*> allowed) {
    ScriptProgram program;
    std::ostringstream err;
    // Uses the full parser under the name "check", so a malformed line reads like "check:1: wait:
    // takes 1 argument (usage: wait MS)". The trim removes the closing newline.
    if (parseScriptText(platform.scriptCommands(), line, "check", program, err) != 0) {
        return trim(err.str());
    }
    // A blank or comment-only text parses well but yields no lines, so it is refused here, as are
    // several commands separated by newlines.
    if (program.lines.size() != 1) return "expects one line";
    const ScriptLine& l = program.lines.front();
    bool ok = false;
    for (const char* a : allowed) ok = ok || l.command == a;
    // Parsing has not touched the platform, so a command outside `allowed` is turned away before
    // it has any effect. An empty list refuses every command.
    if (!ok) return "not a check: " + l.command;
    // The mark is 0 and the context is new on each call, so `expect sound` searches the whole
    // history here and can match the same sound again and again.
    ScriptContext ctx{platform, program.name, 0};
    return l.run(ctx);
}

}  // namespace hb
