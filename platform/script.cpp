// The script runner and its built-in commands.
#include "platform/script.h"

#include "platform/button.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/text_layout.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

namespace hb {

namespace {

std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    const auto b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// A `#` at the start or after a blank begins a comment.
std::string stripComment(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            return line.substr(0, i);
        }
    }
    return line;
}

std::string wantArgs(const ScriptLine& l, std::size_t lo, std::size_t hi) {
    if (l.args.size() < lo || l.args.size() > hi) {
        return lo == hi
                   ? "takes " + std::to_string(lo) + " argument" + (lo == 1 ? "" : "s")
                   : "takes " + std::to_string(lo) + " to " + std::to_string(hi) + " arguments";
    }
    return "";
}

std::string checkNumbers(const ScriptLine& l, std::size_t lo, std::size_t hi) {
    if (auto e = wantArgs(l, lo, hi); !e.empty()) return e;
    for (const auto& a : l.args) {
        float v;
        if (!parseScriptNumber(a, v)) return "\"" + a + "\" is not a number";
    }
    return "";
}

// Texts on screen: shown, and at least partly inside the visible area.
std::vector<Text*> visibleTexts(Platform& p, const std::string& text) {
    const ScreenMetrics& m = p.screen();
    Bounds screen{m.screenOriginX, m.screenOriginY, m.screenOriginX + m.actualContentWidth,
                  m.screenOriginY + m.actualContentHeight};
    std::vector<Text*> out;
    for (DisplayObject* o : findObjects(p.display().root(), [&](const DisplayObject& d) {
             return d.kind() == DisplayKind::Text &&
                    withoutNoBreakMarks(static_cast<const Text&>(d).text()) == text && d.isShown();
         })) {
        const Bounds b = o->contentBounds();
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
    for (Group* g = t->parent(); g != nullptr; g = g->parent()) {
        if (g->kind() == DisplayKind::Button) {
            return static_cast<Button*>(g)->defaultLook()->contentBounds().centre();
        }
    }
    return t->contentBounds().centre();
}

void addBuiltins(ScriptCommands& c) {
    c.add({"wait", "wait MS",
           [](const ScriptLine& l) {
               if (auto e = wantArgs(l, 1, 1); !e.empty()) return e;
               int ms;
               if (!parseScriptInt(l.args[0], ms) || ms < 0) {
                   return "\"" + l.args[0] + "\" is not a time in ms";
               }
               return std::string();
           },
           [](ScriptContext& ctx, const ScriptLine& l) {
               int ms = 0;
               parseScriptInt(l.args[0], ms);
               ctx.platform.advance(ms);
               return std::string();
           }});
    c.add({"tap", "tap X Y", [](const ScriptLine& l) { return checkNumbers(l, 2, 2); },
           [](ScriptContext& ctx, const ScriptLine& l) {
               float x = 0, y = 0;
               parseScriptNumber(l.args[0], x);
               parseScriptNumber(l.args[1], y);
               ctx.platform.tap(x, y);
               return std::string();
           }});
    c.add({"press", "press TEXT",
           [](const ScriptLine& l) {
               return l.rest.empty() ? std::string("needs the text to press") : std::string();
           },
           [](ScriptContext& ctx, const ScriptLine& l) {
               const auto at = pressPoint(ctx.platform, l.rest);
               if (!at) return "no visible button or text shows \"" + l.rest + "\"";
               ctx.platform.tap(at->x, at->y);
               return std::string();
           }});
    c.addLocator("press", [](Platform& p, const std::vector<std::string>& args) {
        std::string text;
        for (const std::string& a : args) text += (text.empty() ? "" : " ") + a;
        return pressPoint(p, text);
    });
    c.add({"drag", "drag X1 Y1 X2 Y2 [MS]",
           [](const ScriptLine& l) {
               if (auto e = checkNumbers(l, 4, 5); !e.empty()) return e;
               float ms = 0;
               if (l.args.size() == 5 && (!parseScriptNumber(l.args[4], ms) || ms < 0)) {
                   return std::string("the time must not be negative");
               }
               return std::string();
           },
           [](ScriptContext& ctx, const ScriptLine& l) {
               float v[5] = {0, 0, 0, 0, 300};
               for (std::size_t i = 0; i < l.args.size(); ++i) parseScriptNumber(l.args[i], v[i]);
               Platform& p = ctx.platform;
               const int ms = static_cast<int>(std::lround(v[4]));
               const double frameMs = static_cast<double>(p.frameIntervalUs()) / 1000.0;
               const int steps = std::max(1, static_cast<int>(std::lround(ms / frameMs)));
               p.touch(TouchPhase::Began, v[0], v[1]);
               int done = 0;
               for (int i = 1; i <= steps; ++i) {
                   const int until = static_cast<int>(std::lround(1.0 * ms * i / steps));
                   p.advance(until - done);
                   done = until;
                   const float f = static_cast<float>(i) / steps;
                   p.touch(TouchPhase::Moved, v[0] + (v[2] - v[0]) * f, v[1] + (v[3] - v[1]) * f);
               }
               p.touch(TouchPhase::Ended, v[2], v[3]);
               return std::string();
           }});
    c.add({"key", "key back|tab|left|right|up|down|enter|space",
           [](const ScriptLine& l) {
               if (auto e = wantArgs(l, 1, 1); !e.empty()) return e;
               if (keys::isNamed(l.args[0])) return std::string();
               std::string names;
               for (std::string_view k : keys::all) {
                   names += names.empty() ? "" : ", ";
                   names += k;
               }
               return "\"" + l.args[0] + "\" is not one of " + names;
           },
           [](ScriptContext& ctx, const ScriptLine& l) {
               ctx.platform.key(l.args[0], KeyPhase::Down);
               ctx.platform.key(l.args[0], KeyPhase::Up);
               return std::string();
           }});
    c.add({"pointer", "pointer X Y | pointer none",
           [](const ScriptLine& l) {
               if (l.args.size() == 1 && l.args[0] == "none") return std::string();
               return checkNumbers(l, 2, 2);
           },
           [](ScriptContext& ctx, const ScriptLine& l) {
               if (l.args.size() == 1) {
                   ctx.platform.pointerLeft();
                   return std::string();
               }
               float x = 0, y = 0;
               parseScriptNumber(l.args[0], x);
               parseScriptNumber(l.args[1], y);
               ctx.platform.pointer(x, y);
               return std::string();
           }});
    c.add({"wheel", "wheel X Y NOTCHES", [](const ScriptLine& l) { return checkNumbers(l, 3, 3); },
           [](ScriptContext& ctx, const ScriptLine& l) {
               float v[3] = {0, 0, 0};
               for (std::size_t i = 0; i < 3; ++i) parseScriptNumber(l.args[i], v[i]);
               ctx.platform.wheel(v[0], v[1], 0, v[2]);
               return std::string();
           }});
    c.add({"orientation", "orientation NAME",
           [](const ScriptLine& l) {
               if (auto e = wantArgs(l, 1, 1); !e.empty()) return e;
               if (!orientationFromName(l.args[0])) {
                   return "\"" + l.args[0] +
                          "\" is not one of portrait, portraitUpsideDown, landscapeLeft, "
                          "landscapeRight, faceUp, faceDown";
               }
               return std::string();
           },
           [](ScriptContext& ctx, const ScriptLine& l) {
               ctx.platform.turnDevice(*orientationFromName(l.args[0]));
               return std::string();
           }});
    c.add({"shot", "shot FILE.png",  // asset-check: not loaded
           [](const ScriptLine& l) {
               const std::string& f = l.rest;
               if (f.size() < 5 || f.compare(f.size() - 4, 4, ".png") != 0) {
                   return std::string(
                       "needs a file name ending in .png");  // asset-check: not loaded
               }
               return std::string();
           },
           [](ScriptContext& ctx, const ScriptLine& l) {
               std::string error;
               if (!ctx.platform.screenshot(l.rest, error)) return "screenshot failed: " + error;
               return std::string();
           }});
    c.add({"expect",
           "expect scene NAME | expect text TEXT | expect sound FILE | expect focus NAME | "
           "expect hover NAME",
           [](const ScriptLine& l) {
               if (l.args.empty() ||
                   (l.args[0] != "scene" && l.args[0] != "text" && l.args[0] != "sound" &&
                    l.args[0] != "focus" && l.args[0] != "hover")) {
                   return std::string("expects scene, text, sound, focus or hover");
               }
               if (l.args.size() < 2) return "expect " + l.args[0] + " needs a value";
               return std::string();
           },
           [](ScriptContext& ctx, const ScriptLine& l) {
               const std::string value = trim(l.rest.substr(l.args[0].size()));
               if (l.args[0] == "scene") {
                   const std::string now =
                       ctx.platform.scriptCommands().currentSceneName(ctx.platform);
                   if (now != value) {
                       return "expected scene " + value + ", found " +
                              (now.empty() ? std::string("none") : now);
                   }
               } else if (l.args[0] == "focus") {
                   const Focus& f = ctx.platform.focus();
                   const std::string now = f.focused() != nullptr && f.ringShown()
                                               ? Focus::describe(*f.focused())
                                               : std::string("none");
                   if (now != value) return "expected the focus on " + value + ", found " + now;
               } else if (l.args[0] == "hover") {
                   const DisplayObject* h = ctx.platform.focus().hovered();
                   const std::string now = h != nullptr ? Focus::describe(*h) : "none";
                   if (now != value) return "expected the pointer over " + value + ", found " + now;
               } else if (l.args[0] == "text") {
                   if (visibleTexts(ctx.platform, value).empty()) {
                       return "no visible text shows \"" + value + "\"";
                   }
               } else {
                   const auto& h = ctx.platform.sound().history();
                   bool found = false;
                   for (std::size_t i = ctx.soundMark; i < h.size(); ++i) {
                       if (h[i].file == value) found = true;
                   }
                   if (!found) return "the sound " + value + " was not played";
                   ctx.soundMark = h.size();
               }
               return std::string();
           }});
}

}  // namespace

bool parseScriptNumber(const std::string& word, float& out) {
    if (word.empty()) return false;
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
    commands_[name] = std::move(command);
}

const ScriptCommand* ScriptCommands::find(const std::string& name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

void ScriptCommands::addLocator(const std::string& command, ScriptLocator locator) {
    locators_[command] = std::move(locator);
}

std::optional<Vec2> ScriptCommands::locate(Platform& platform, const std::string& command,
                                           const std::vector<std::string>& args) const {
    auto it = locators_.find(command);
    if (it == locators_.end()) return std::nullopt;
    return it->second(platform, args);
}

std::string ScriptCommands::currentSceneName(Platform& platform) const {
    if (sceneName_) return sceneName_();
    return platform.scenes().currentName();
}

int parseScriptText(const ScriptCommands& commands, const std::string& text,
                    const std::string& name, ScriptProgram& out, std::ostream& err) {
    out.name = name;
    out.lines.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        const std::string line = trim(stripComment(raw));
        if (line.empty()) continue;
        ScriptLine l;
        l.number = number;
        std::istringstream words(line);
        words >> l.command;
        for (std::string w; words >> w;) l.args.push_back(w);
        l.rest = trim(line.substr(l.command.size()));
        const ScriptCommand* c = commands.find(l.command);
        if (c == nullptr) {
            err << name << ":" << number << ": unknown command \"" << l.command << "\"\n";
            return 2;
        }
        if (c->check) {
            if (std::string e = c->check(l); !e.empty()) {
                err << name << ":" << number << ": " << l.command << ": " << e
                    << " (usage: " << c->usage << ")\n";
                return 2;
            }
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
    if (!in && !in.eof()) {
        err << path << ": cannot read the script\n";
        return 2;
    }
    if (static_cast<std::size_t>(in.gcount()) > maxScriptBytes) {
        err << path << ": not a script: longer than " << maxScriptBytes << " bytes\n";
        return 2;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    return parseScriptText(commands, text, path, out, err);
}

int runScriptProgram(Platform& platform, const ScriptProgram& program, std::ostream& err) {
    ScriptContext ctx{platform, program.name, platform.sound().history().size()};
    for (const ScriptLine& l : program.lines) {
        if (platform.exitRequested()) {
            err << program.name << ":" << l.number << ": the game ended before this line\n";
            return 1;
        }
        const ScriptCommand* c = platform.scriptCommands().find(l.command);
        if (c == nullptr || !c->run) {
            err << program.name << ":" << l.number << ": unknown command \"" << l.command << "\"\n";
            return 2;
        }
        if (std::string e = c->run(ctx, l); !e.empty()) {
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
    if (parseScriptText(platform.scriptCommands(), line, "check", program, err) != 0) {
        return trim(err.str());
    }
    if (program.lines.size() != 1) return "expects one line";
    const ScriptLine& l = program.lines.front();
    bool ok = false;
    for (const char* a : allowed) ok = ok || l.command == a;
    if (!ok) return "not a check: " + l.command;
    ScriptContext ctx{platform, program.name, 0};
    return platform.scriptCommands().find(l.command)->run(ctx, l);
}

}  // namespace hb
