// Script commands over the settings record and the overlay.
#include "app/platform/script_commands.h"

#include <string>

#include "app/platform/session.h"
#include "app/settings.h"
#include "platform/platform.h"
#include "platform/script.h"

namespace hb {

namespace {

std::string checkAssignment(const ScriptLine& l) {
    if (l.args.size() != 2) return "takes FIELD VALUE";
    GameSettings probe;
    std::string error;
    if (!assignSettingsField(probe, l.args[0] + "=" + l.args[1], error)) return error;
    return "";
}

// The centre of the topmost shown object the scenes named `name`.
std::optional<Vec2> namedObjectPoint(Platform& p, const std::string& name) {
    auto found = findObjects(p.display().root(),
                             [&](const DisplayObject& o) { return o.name == name && o.isShown(); });
    if (found.empty()) return std::nullopt;
    return found.back()->contentBounds().centre();
}

}  // namespace

void addGameScriptCommands(Platform& platform, Session& session) {
    ScriptCommands& c = platform.scriptCommands();
    c.add({"setting", "setting FIELD VALUE", checkAssignment,
           [&session](ScriptContext&, const ScriptLine& l) {
               GameSettings expected = session.myGameSettings;
               std::string error;
               assignSettingsField(expected, l.args[0] + "=" + l.args[1], error);
               if (expected == session.myGameSettings) return std::string();
               return "settings field " + l.args[0] + " is not " + l.args[1] + ": " +
                      settingsAsJson(session.myGameSettings);
           }});
    c.add({"set", "set FIELD VALUE", checkAssignment,
           [&session](ScriptContext&, const ScriptLine& l) {
               std::string error;
               assignSettingsField(session.myGameSettings, l.args[0] + "=" + l.args[1], error);
               return error;
           }});
    c.add({"tapobject", "tapobject NAME",
           [](const ScriptLine& l) {
               return l.args.size() == 1 ? std::string() : std::string("takes the object's name");
           },
           [](ScriptContext& ctx, const ScriptLine& l) {
               const auto at = namedObjectPoint(ctx.platform, l.args[0]);
               if (!at) return "no object named " + l.args[0] + " is shown";
               ctx.platform.tap(at->x, at->y);
               return std::string();
           }});
    c.addLocator("tapobject", [](Platform& p, const std::vector<std::string>& args) {
        return args.size() == 1 ? namedObjectPoint(p, args[0]) : std::nullopt;
    });
    c.add({"image", "image NAME FILE",
           [](const ScriptLine& l) {
               return l.args.size() == 2 ? std::string() : std::string("takes NAME FILE");
           },
           [](ScriptContext& ctx, const ScriptLine& l) {
               auto found = findObjects(ctx.platform.display().root(), [&](const DisplayObject& o) {
                   return o.name == l.args[0] && o.isShown() &&
                          (o.kind() == DisplayKind::Image || o.kind() == DisplayKind::Sprite);
               });
               for (DisplayObject* o : found) {
                   if (static_cast<Image*>(o)->file() == l.args[1]) return std::string();
               }
               return found.empty() ? "no picture named " + l.args[0] + " is shown"
                                    : "the picture " + l.args[0] + " shows " +
                                          static_cast<Image*>(found.front())->file();
           }});
    c.add({"overlay", "overlay NAME",
           [](const ScriptLine& l) {
               return l.args.size() == 1 ? std::string() : std::string("takes NAME or none");
           },
           [](ScriptContext& ctx, const ScriptLine& l) {
               const std::string& on = ctx.platform.scenes().overlayName();
               const std::string shown = on.empty() ? "none" : on;
               if (shown == l.args[0]) return std::string();
               return "expected overlay " + l.args[0] + ", found " + shown;
           }});
}

}  // namespace hb
