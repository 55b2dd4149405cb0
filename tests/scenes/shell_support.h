// A headless game for the shell's tests: the real scenes and pictures, a scratch documents
// folder, the debug log captured, and script lines to drive it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/debug_log.h"
#include "app/platform/session.h"
#include "platform/platform.h"

namespace hb::test {

struct ShellOptions {
    int width = 960, height = 640;  // the screen in pixels; taller than wide is portrait
    SafeAreaInsets insets;
    std::string locale = "en";
    bool start = true;  // run the launch (scale mode, module start, initStep1)
};

class Shell {
  public:
    Shell(const std::filesystem::path& documents, const ShellOptions& options = {});
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    Platform& platform() { return *platform_; }
    // The game's state, fresh for every shell.
    Session& session() { return *session_; }
    // Runs script lines (the platform's commands and the game's); "" when all ran and held,
    // otherwise the runner's message.
    std::string run(const std::string& lines);
    void advance(int ms) { platform_->advance(ms); }

    // Objects by the name tag the scenes give them, and texts shown on screen.
    DisplayObject* named(const std::string& name) const;
    bool showsText(const std::string& text) const;
    // Times a sound file was played since the start, or since clearSounds().
    int played(const std::string& file) const;
    void clearSounds() { platform_->sound().clearHistory(); }
    bool logged(const std::string& line) const;

    std::vector<std::string> log;

  private:
    std::unique_ptr<DebugLogCapture> capture_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<Platform> platform_;
};

// Launches and waits until the main menu is shown, closing the first-visit overlay if it opens.
std::string toMainMenu(Shell& shell);

}  // namespace hb::test
