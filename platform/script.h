// Headless scripts: one command a line, run against the platform on its virtual clock.
//
//   wait MS                  advance the clock frame by frame
//   tap X Y                  a touch that begins and ends at content coordinates X, Y
//   press TEXT               a tap on the centre of the visible button or text showing TEXT
//   drag X1 Y1 X2 Y2 [MS]    a touch moving from one point to another (300 ms unless given)
//   key NAME                 a key's down and up phase: back (the back key), tab, left, right,
//                            up, down, enter or space (platform/keys.h)
//   pointer X Y              the pointer (a mouse, no button pressed) moves to X, Y
//   pointer none             the pointer leaves the screen
//   wheel X Y NOTCHES        the wheel turns with the pointer at X, Y (> 0: away from the player)
//   orientation NAME         the device turns ("portrait", ..., "faceUp", "faceDown")
//   shot FILE.png            a screenshot of the whole screen
//   expect scene NAME        fails unless the current scene is NAME
//   expect text TEXT         fails unless a visible text shows exactly TEXT
//   expect sound FILE        fails unless FILE was played since the last `expect sound`
//   expect focus NAME        fails unless the focus ring shows on the object NAME names: a button
//                            by its label ("Continue Playing"), or, for a button without a label
//                            and for any other object, by its name ("backButton"); "none" when
//                            the ring does not show
//   expect hover NAME        the same for the object under the pointer's hover highlight
//
// `#` at the start of a line or after a blank starts a comment. The whole script is checked
// before anything runs: a malformed line is exit status 2, the first failing line exit status 1,
// each with the file and line on stderr; 0 when everything ran and held. A game that asks to end
// while lines are left fails at the first line it did not run.
//
// The game adds its own commands with ScriptCommands::add (e.g. `tapcell R C`, made by
// scriptTapCommand) and tells the runner the name of its current scene with setSceneNameHook.
#pragma once

#include "platform/geometry.h"

#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hb {

class Platform;

struct ScriptContext {
    Platform& platform;
    std::string scriptName;
    std::size_t soundMark = 0;  // `expect sound` looks at the sounds played after this
};

// A command run on the arguments it read from its line: "" when the line ran and held,
// otherwise why it failed.
using ScriptStep = std::function<std::string(ScriptContext&)>;

struct ScriptLine {
    int number = 0;                 // 1-based line in the file
    std::string command;            // the first word
    std::vector<std::string> args;  // the words after it
    std::string rest;               // everything after the command word, trimmed
    // What the command made of the words when the script was read.
    ScriptStep run;
};

// A command reads each line's arguments once, when the script is read, into its own typed form;
// its run step takes that form. Make one with scriptCommand or scriptTapCommand.
struct ScriptCommand {
    std::string name;
    std::string usage;  // e.g. "tapcell R C", shown with a malformed line
    // The line's step, or nothing with what is wrong with the line in `error`.
    std::function<ScriptStep(const ScriptLine&, std::string& error)> read;
    // For a command that touches something: where it would touch for a line, or nothing when
    // the line is malformed or what it looks for is not on screen.
    std::function<std::optional<Vec2>(Platform&, const ScriptLine&)> locate;
};

// A command from `parse`, which reads a line into Args ("" when the line is well formed,
// otherwise what is wrong with it: std::string(const ScriptLine&, Args&)), and `run`, which
// takes them ("" or why the line failed: std::string(ScriptContext&, const Args&)).
template <class Args, class Parse, class Run>
ScriptCommand scriptCommand(std::string name, std::string usage, Parse parse, Run run) {
    ScriptCommand c{std::move(name), std::move(usage), nullptr, nullptr};
    c.read = [parse, run](const ScriptLine& l, std::string& error) -> ScriptStep {
        Args args{};
        error = parse(l, args);
        if (!error.empty()) return nullptr;
        return [run, args](ScriptContext& ctx) -> std::string { return run(ctx, args); };
    };
    return c;
}

// A tap at a point in content units, as `tap X Y` makes it.
void tapScriptPoint(Platform& platform, Vec2 at);

// A command that taps what `locate` finds for its arguments (std::optional<Vec2>(Platform&,
// const Args&)) and fails with what `missing` says (std::string(const Args&)) when it finds
// nothing; the same lookup answers ScriptCommands::locate.
template <class Args, class Parse, class Locate, class Missing>
ScriptCommand scriptTapCommand(std::string name, std::string usage, Parse parse, Locate locate,
                               Missing missing) {
    ScriptCommand c =
        scriptCommand<Args>(std::move(name), std::move(usage), parse,
                            [locate, missing](ScriptContext& ctx, const Args& args) -> std::string {
                                const std::optional<Vec2> at = locate(ctx.platform, args);
                                if (!at) return missing(args);
                                tapScriptPoint(ctx.platform, *at);
                                return "";
                            });
    c.locate = [parse, locate](Platform& p, const ScriptLine& l) -> std::optional<Vec2> {
        Args args{};
        if (!parse(l, args).empty()) return std::nullopt;
        return locate(p, args);
    };
    return c;
}

class ScriptCommands {
  public:
    ScriptCommands();  // with the built-in commands above
    // Adds a command, or replaces the one of the same name.
    void add(ScriptCommand command);
    const ScriptCommand* find(const std::string& name) const;
    // Where a command that touches something ("press", "tapobject", "tapcell") would touch for
    // the words `args`, so that a test in a browser finds things exactly as the scripts do.
    std::optional<Vec2> locate(Platform& platform, const std::string& command,
                               const std::vector<std::string>& args) const;
    // What `expect scene` compares with; by default the scene manager's current scene.
    void setSceneNameHook(std::function<std::string()> hook) { sceneName_ = std::move(hook); }
    std::string currentSceneName(Platform& platform) const;

  private:
    std::map<std::string, ScriptCommand> commands_;
    std::function<std::string()> sceneName_;
};

struct ScriptProgram {
    std::string name;
    std::vector<ScriptLine> lines;
};

// No script comes near this; a longer file (or an endless device) is refused unread.
constexpr std::size_t maxScriptBytes = std::size_t{1} << 20;

// Reads and checks a script, each line's arguments parsed by its command. Returns 0 with the
// program filled in, or 2 after naming the malformed line (or the unreadable or overlong file)
// on `err`.
int parseScriptText(const ScriptCommands& commands, const std::string& text,
                    const std::string& name, ScriptProgram& out, std::ostream& err);
int parseScriptFile(const ScriptCommands& commands, const std::string& path, ScriptProgram& out,
                    std::ostream& err);
// Runs a program as read, each line by the step its command made of it: 0, or 1 after naming
// the failing line on `err`.
int runScriptProgram(Platform& platform, const ScriptProgram& program, std::ostream& err);
// Both steps for a file.
int runScriptFile(Platform& platform, const std::string& path, std::ostream& err);
// Checks and runs one line, provided its command is one of `allowed`: "" when it held, else
// why not (a malformed line, a command not allowed, or the failure).
std::string runScriptLine(Platform& platform, const std::string& line,
                          std::initializer_list<const char*> allowed);

// Helpers for commands: numbers as script words, and the visible objects showing a text.
bool parseScriptNumber(const std::string& word, float& out);
bool parseScriptInt(const std::string& word, int& out);

}  // namespace hb
