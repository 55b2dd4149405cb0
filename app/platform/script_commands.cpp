// Script commands over the settings record and the overlay.
#include "app/platform/script_commands.h"

#include <string>

#include "app/platform/session.h"
#include "app/settings.h"
#include "platform/platform.h"
#include "platform/script.h"

namespace hb {

namespace {

// `setting` and `set`: FIELD VALUE, read as the assignment FIELD=VALUE.
std::string parseAssignment(const ScriptLine& l, SettingsAssignment& out) {
    // In these commands an empty string means success and any other text is the failure message.
    // The arguments musicOn and false are joined to the text musicOn=false before parsing.
    if (l.args.size() != 2) return "takes FIELD VALUE";
    std::string error;
    parseSettingsAssignment(l.args[0] + "=" + l.args[1], out, error);
    return error;
}

// A name and a picture file, for `image`.
struct NamedImage {
    std::string name, file;
};

// The centre of the topmost shown object the scenes named `name`.
std::optional<Vec2> namedObjectPoint(Platform& p, const std::string& name) {
    auto found = findObjects(p.display().root(),
                             [&](const DisplayObject& o) { return o.name == name && o.isShown(); });
    // Finding nothing is no error at this point: tapobject has its own message for it.
    if (found.empty()) return std::nullopt;
    // Taking the last match as the topmost one relies on findObjects listing objects from back to
    // front.
    return found.back()->contentBounds().centre();
}

}  // namespace

// The setting and set commands keep a reference to the session, so it must live as long as they
// can be run.
void addGameScriptCommands(Platform& platform, Session& session) {
    ScriptCommands& c = platform.scriptCommands();
    c.add(scriptCommand<SettingsAssignment>(
        "setting", "setting FIELD VALUE", parseAssignment,
        [&session](ScriptContext&, const SettingsAssignment& a) {
            // The value is assigned to a copy, and then the whole records are compared. If the
            // copy is still equal, the field already held the value. This needs no code for each
            // field type and leaves the session's record untouched.
            GameSettings expected = session.myGameSettings;
            applySettingsAssignment(expected, a);
            if (expected == session.myGameSettings) return std::string();
            // A boolean is carried as a number too, so a value of 1 is reported as true for a
            // boolean field and as 1 for a number.
            const std::string wanted = a.field->type == SettingsFieldType::boolean
                                           ? (a.value != 0 ? "true" : "false")
                                           : std::to_string(a.value);
            return "settings field " + std::string(a.field->name) + " is not " + wanted + ": " +
                   settingsAsJson(session.myGameSettings);
        }));
    c.add(
        scriptCommand<SettingsAssignment>("set", "set FIELD VALUE", parseAssignment,
                                          [&session](ScriptContext&, const SettingsAssignment& a) {
                                              // GameSounds reads the same record through a
                                              // reference, so setting musicOn to false here
                                              // silences the next sound at once.
                                              applySettingsAssignment(session.myGameSettings, a);
                                              return std::string();
                                          }));
    c.add(scriptTapCommand<std::string>(
        "tapobject", "tapobject NAME",
        [](const ScriptLine& l, std::string& name) {
            if (l.args.size() != 1) return std::string("takes the object's name");
            name = l.args[0];
            return std::string();
        },
        namedObjectPoint,
        [](const std::string& name) { return "no object named " + name + " is shown"; }));
    c.add(scriptCommand<NamedImage>(
        "image", "image NAME FILE",
        [](const ScriptLine& l, NamedImage& image) {
            if (l.args.size() != 2) return std::string("takes NAME FILE");
            image = {l.args[0], l.args[1]};
            return std::string();
        },
        [](ScriptContext& ctx, const NamedImage& image) {
            // The test of the kind is what makes the casts to Image below valid: a text or a group
            // that has the same name is left out of the list.
            auto found = findObjects(ctx.platform.display().root(), [&](const DisplayObject& o) {
                return o.name == image.name && o.isShown() &&
                       (o.kind() == DisplayKind::Image || o.kind() == DisplayKind::Sprite);
            });
            // Several shown pictures may share the name, and one of them showing FILE is enough to
            // pass.
            for (DisplayObject* o : found) {
                if (static_cast<Image*>(o)->file() == image.file) return std::string();
            }
            // With several pictures of that name, the message gives the file of the first one
            // found.
            return found.empty() ? "no picture named " + image.name + " is shown"
                                 : "the picture " + image.name + " shows " +
                                       static_cast<Image*>(found.front())->file();
        }));
    c.add(scriptCommand<std::string>(
        "overlay", "overlay NAME",
        [](const ScriptLine& l, std::string& name) {
            if (l.args.size() != 1) return std::string("takes NAME or none");
            name = l.args[0];
            return std::string();
        },
        [](ScriptContext& ctx, const std::string& name) {
            const std::string& on = ctx.platform.scenes().overlayName();
            // No overlay gives an empty name, which is turned into the word none, so that "overlay
            // none" can be compared like any other name.
            const std::string shown = on.empty() ? "none" : on;
            if (shown == name) return std::string();
            return "expected overlay " + name + ", found " + shown;
        }));
}

}  // namespace hb
