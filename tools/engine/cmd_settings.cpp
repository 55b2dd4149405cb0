// `halfboard-engine settings`: takes the settings record over as start-up does, edits and prints
// it.
#include <iostream>
#include <string>
#include <vector>

#include "app/debug_log.h"
#include "app/device.h"
#include "app/documents.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "command.h"

namespace {

struct SettingsOptions {
    std::string documents;
    std::vector<std::string> assignments;
    bool log = false;
};

int runSettings(const SettingsOptions& o) {
    hb::setDebugLogEnabled(o.log);
    // Every assignment is checked before anything is read or written, so a bad one changes nothing.
    hb::GameSettings scratch;
    for (const std::string& a : o.assignments) {
        std::string error;
        if (!hb::assignSettingsField(scratch, a, error)) {
            std::cerr << "halfboard-engine settings: --set: " << error << "\n";
            return 2;
        }
    }
    if (!o.documents.empty()) hb::setDocumentsFolder(o.documents);
    const std::filesystem::path folder = hb::documentsFolder();
    hb::GameSettings s = hb::takeOverSettings(folder, hb::readDeviceId());
    for (const std::string& a : o.assignments) {
        std::string error;
        hb::assignSettingsField(s, a, error);
    }
    if (!o.assignments.empty() && !hb::saveData(s, folder)) {
        std::cerr << "halfboard-engine settings: cannot write the settings file in "
                  << folder.string() << "\n";
        std::cout << hb::settingsAsJson(s) << "\n";
        return 1;
    }
    std::cout << hb::settingsAsJson(s) << "\n";
    return 0;
}

hb::engine::RegisterCommand settingsCommand(
    "settings", "Take the settings record over as start-up does, set fields, print it",
    [](CLI::App& sub) {
        auto options = std::make_shared<SettingsOptions>();
        sub.add_option("--documents", options->documents, "Documents folder of the game");
        sub.add_option("--set", options->assignments, "FIELD=VALUE (integers, true or false)")
            ->take_all();
        sub.add_flag("--log", options->log, "Write the debug log to standard error");
        return [options]() { return runSettings(*options); };
    });

}  // namespace
