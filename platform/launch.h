// The game's command line and its two ways to run: in a window, or headless through a script.
//
//   halfboard [--orientation NAME] [--insets T,L,B,R] [--lang TAG] [--documents DIR]
//             [--assets DIR] [--screen WxH] [--log] [--headless --script FILE] [--version]
//
// A wrong argument is a message on stderr and exit status 2. Headless runs are deterministic:
// a virtual clock from a fixed time, a fixed device identifier, locale "en" unless --lang, a
// 960 x 640 screen unless --screen, and no audio device.
//
// The pictures, sounds and data (pic/, sound/, data/) are found, unless --assets names their
// folder, beside the executable (a build folder) or in ../share/halfboard from it (an install or
// an unpacked package, wherever it lies).
//
// A window opens where the game last closed it (see GameHooks), unless --screen or --orientation
// asks for a size.
#pragma once

#include "platform/device.h"
#include "platform/platform.h"
#include "platform/window_placement.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace hb {

struct LaunchOptions {
    bool headless = false;
    std::string script;
    std::string documentsDir;  // passed through to the game; empty when not given
    std::string assetRoot;     // empty: found from the executable (findAssetRoot)
    bool log = false;
    int screenWidth = 960, screenHeight = 640;
    bool screenGiven = false;  // --screen or --orientation was on the command line
    std::optional<DeviceOrientation> orientation;
    SafeAreaInsets insets;
    std::string lang;  // a locale tag; empty: the environment's (window) or "en" (headless)
};

// The folder of the assets for an executable in `executableFolder`: the folder itself when it
// holds pic/ (a build), else ../share/halfboard from it when that does (an install), else the
// executable's folder.
std::filesystem::path findAssetRoot(const std::filesystem::path& executableFolder);

// The device identifier used in headless runs.
inline constexpr const char* kHeadlessDeviceId = "5f3c8a2e9b1d4c7a8e6f0b2d4a6c8e1f";

// Parses the command line: -1 to go on, or the exit status to end with (0 after --help, 2 for a
// wrong argument, which is named on stderr).
int parseLaunchOptions(int argc, const char* const* argv, LaunchOptions& out);
PlatformOptions platformOptionsFor(const LaunchOptions& options);

struct GameHooks {
    // Before the script is read: register scenes and script commands, set the content config.
    std::function<void(Platform&)> setup;
    // Enter the first scene.
    std::function<void(Platform&)> start;
    // The identifier of this device in a window (headless runs use kHeadlessDeviceId).
    std::function<std::string()> deviceId;
    // In a window: where it was when the game last ended (nothing the first time), asked before
    // the platform starts with the documents folder of the command line (empty: the default);
    // and where it is as the game ends now.
    std::function<std::optional<WindowPlacement>(const std::string& documentsDir)> loadWindow;
    std::function<void(const WindowPlacement&)> saveWindow;
    // Work done once before the first scene of a window (a page: behind its loading screen).
    std::function<void()> warmUp;
};

// Starts the platform and the game; returns the exit status (the script's when headless; 1 when
// the platform cannot start).
int runGame(const LaunchOptions& options, const GameHooks& hooks);
int launchGame(int argc, const char* const* argv, const GameHooks& hooks);

}  // namespace hb
