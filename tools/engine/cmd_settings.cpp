// `halfboard-engine settings`: takes the settings record over as start-up does, edits and prints
// it.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/debug_log.h"
#include "app/device.h"
#include "app/documents.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "command.h"

namespace {

// Loads the game's settings record, changes chosen fields and prints the outcome as JSON. The
// options record is filled by the parser and passed to runSettings, which works in a fixed order:
// parse the assignments, choose the folder, take the record over, apply the changes, store, print.
// A single flag, saved, carries the success of the storing steps and decides between printing the
// record and returning 2.
struct SettingsOptions {
    // Empty when the option is absent, in which case the folder that hb::documentsFolder() gives
    // by itself is used.
    std::optional<std::string> documents;
    std::vector<std::string> assignments;
    bool log = false;
};

int runSettings(const SettingsOptions& o) {
    // Switched first, so that the log setting already holds for the steps below.
    hb::setDebugLogEnabled(o.log);
    // Every assignment is checked before anything is read or written, so a bad one changes nothing.
    std::vector<hb::SettingsAssignment> assignments(o.assignments.size());
    // Results are stored by index, keeping the order of the command line.
    for (std::size_t i = 0; i < o.assignments.size(); ++i) {
        std::string error;
        if (!hb::parseSettingsAssignment(o.assignments[i], assignments[i], error)) {
            std::cerr << "halfboard-engine settings: --set: " << error << "\n";
            return 2;
        }
    }
    // Must come before documentsFolder() is asked, as the folder is read once and then used for
    // loading, saving and the lock test.
    if (o.documents) hb::setDocumentsFolder(*o.documents);
    const std::filesystem::path folder = hb::documentsFolder();
    bool saved = false;
    // saved is passed by address and reports whether the take-over itself stored the record.
    hb::GameSettings s = hb::takeOverSettings(folder, hb::readDeviceId(), &saved);
    // Applied in order, so when a field is given twice the last value stands.
    for (const hb::SettingsAssignment& a : assignments) hb::applySettingsAssignment(s, a);
    // Writes a second time only if the take-over succeeded and there is something to change. After
    // a failed take-over, no save is tried and saved stays false; with no assignments, the
    // take-over's result stands.
    if (saved && !o.assignments.empty()) saved = hb::saveData(s, folder);
    // The lines above on standard error say why; the record is not printed, as it is not stored.
    if (!saved) {
        std::cerr << "halfboard-engine settings: "
                  << (hb::documentLocked(folder, hb::settingsFileName)
                          ? "the settings record cannot be taken over"
                          : "the settings file cannot be written")
                  << "; nothing was changed\n";
        return 2;
    }
    std::cout << hb::settingsAsJson(s) << "\n";
    return 0;
}

hb::engine::RegisterCommand settingsCommand(
    "settings", "Take the settings record over as start-up does, set fields, print it",
    [](CLI::App& sub) {
        auto options = std::make_shared<SettingsOptions>();
        // The validator calls documentsFolderProblem with the given text during parsing, so a
        // refused folder stops the command before runSettings starts.
        sub.add_option("--documents", options->documents, "Documents folder of the game")
            ->check(CLI::Validator(hb::documentsFolderProblem, "DIR"));
        // take_all keeps each value when the option is repeated, so several --set options build up
        // one list.
        sub.add_option("--set", options->assignments, "FIELD=VALUE (integers, true or false)")
            ->take_all();
        sub.add_flag("--log", options->log, "Write the debug log to standard error");
        sub.footer(
            "A settings file that cannot be read (a folder in its place, no permission) is left "
            "as it is, and a record that cannot be written leaves the old file: either is exit "
            "status 2, the reason on standard error. A damaged file, or another device's, is "
            "kept aside as mygamesettings.json.damaged and the defaults take its place.");
        return [options]() { return runSettings(*options); };
    });

}  // namespace
