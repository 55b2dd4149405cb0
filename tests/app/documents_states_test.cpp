// What the game and `halfboard-engine settings` do with every state a documents folder may be in,
// and what becomes of its files: nothing a player had is lost, nothing crashes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/device.h"
#include "app/game_service.h"
#include "app/scale_mode.h"
#include "app/settings_file.h"
#include "app/settings_format.h"
#include "platform/launch.h"
#include "tests/app/temp_folder.h"

namespace hb {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* settingsName = "mygamesettings.json";

// How a program is started for a state.
enum class Access : uint8_t {
    normal,
    otherUser,  // a user other than the files' owner, for whom permissions count (root is not)
    fullDisk,   // no file may grow past a few bytes, as on a full disk
};

struct ProgramRun {
    bool started = true;  // false when the access could not be arranged
    int status = -1;      // the exit status, or 128 + the signal
    std::string output;   // standard output and standard error together
};

ProgramRun runProgram(const std::vector<std::string>& args, Access access) {
    int out[2];
    if (::pipe(out) != 0) return {false, -1, "no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(out[0]);
        ::close(out[1]);
        if (access == Access::otherUser && ::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            const uid_t uid = nobody ? nobody->pw_uid : 65534;
            const gid_t gid = nobody ? nobody->pw_gid : 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 ||
                ::access(args[0].c_str(), X_OK) != 0) {
                ::_exit(77);
            }
        }
        if (access == Access::fullDisk) {
            // Writes past the limit fail with EFBIG rather than ending the program. The output
            // goes to a pipe, which the limit does not cover.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit r{16, 16};
            ::setrlimit(RLIMIT_FSIZE, &r);
        }
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ProgramRun r;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        r.output.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (r.status == 77 && access == Access::otherUser) r.started = false;
    return r;
}

int occurrences(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
        ++n;
    }
    return n;
}

using test::readFile;
using test::writeFile;

// The record a player had: away from the defaults where the tests look.
GameSettings playersRecord(const std::string& device) {
    GameSettings s;
    s.deviceId = device;
    s.highestScore = 4321;
    s.finishedCityIndex = 17;
    s.gameCerterHasEverLoggedIn = true;  // the game then reads the leaderboards at start
    return s;
}

void saveRecord(const fs::path& folder, const std::string& device) {
    ASSERT_TRUE(saveData(playersRecord(device), folder));
}

std::optional<GameSettings> storedRecord(const fs::path& folder, const std::string& device) {
    const auto text = readFile(folder / settingsName);
    const std::optional<LoadedSettings> loaded = decodeSettingsText(text);
    if (!loaded) return std::nullopt;
    return setDefaultSettings(*loaded, device);
}

// The file as it was, or a copy of it kept aside, and nothing else of its name.
void expectUntouched(const fs::path& folder, const std::string& name, const std::string& before) {
    EXPECT_EQ(readFile(folder / name), before) << name;
    EXPECT_FALSE(fs::exists(folder / (name + ".damaged"))) << name;
}

void expectKeptAside(const fs::path& folder, const std::string& name, const std::string& before) {
    EXPECT_EQ(readFile(folder / (name + ".damaged")), before) << name;
}

// The text of a file with one member of the inner record changed and the checksum left alone.
std::string tampered(const std::string& text) {
    json outer = json::parse(text);
    const int key =
        settingsformat::saveKey(outer["b"].get<int64_t>(), outer["c"].get<int64_t>(),
                                static_cast<unsigned char>(outer["d"].get<std::string>()[0]));
    json inner = json::parse(*settingsformat::raiseBytes(outer["e"].get<std::string>(), key));
    inner["k"] = inner["k"].get<int64_t>() + 1000;  // the highest score
    outer["e"] = settingsformat::lowerBytes(inner.dump(-1, ' ', true), key);
    return outer.dump();
}

struct State {
    const char* what;
    Access access;
    // Puts the folder in the state, for the device of the program that will find it.
    std::function<void(const fs::path& folder, const std::string& device)> make;
    // A line written once on standard error, even without --log: by the game, and by the engine
    // too when it is about the settings file (the only one the engine reads).
    const char* notice;
    int engineStatus;
    // What must have become of the files; `before` is the settings file as made. `game` tells
    // which program ran (the game also saves that the instruction has been seen).
    std::function<void(const fs::path& folder, const std::string& before, const std::string& device,
                       bool game)>
        check;
};

// The record the player had is there, updated.
void expectRecordKept(const fs::path& folder, const std::string&, const std::string& device,
                      bool game) {
    const auto stored = storedRecord(folder, device);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->highestScore, 4321);
    EXPECT_EQ(stored->hasBeenShownInstruction, game);
}

// Defaults were written, and what was there is kept aside.
void expectDefaultsAndCopy(const fs::path& folder, const std::string& before,
                           const std::string& device, bool game) {
    expectKeptAside(folder, settingsName, before);
    const auto stored = storedRecord(folder, device);
    ASSERT_TRUE(stored.has_value());
    GameSettings defaults = setDefaultSettings({}, device);
    defaults.hasBeenShownInstruction = game;
    EXPECT_EQ(*stored, defaults);
}

void expectSettingsUntouched(const fs::path& folder, const std::string& before, const std::string&,
                             bool) {
    expectUntouched(folder, settingsName, before);
}

// Nothing could be saved: the settings and scale files are as they were.
void expectOldFilesKept(const fs::path& folder, const std::string& before, const std::string&,
                        bool) {
    expectUntouched(folder, settingsName, before);
    EXPECT_EQ(readFile(folder / scaleFileName), "2");
}

const std::vector<State>& states() {
    static const std::vector<State> table = {
        {"no files: a first launch", Access::normal, [](const fs::path&, const std::string&) {}, "",
         0,
         [](const fs::path& folder, const std::string&, const std::string& device, bool game) {
             const auto stored = storedRecord(folder, device);
             ASSERT_TRUE(stored.has_value());
             EXPECT_EQ(stored->highestScore, 0);
             if (game) {
                 EXPECT_EQ(readFile(folder / scaleFileName), "1");
             }
         }},
        {"the player's own file", Access::normal, saveRecord, "", 0, expectRecordKept},
        {"a folder named like the settings file", Access::normal,
         [](const fs::path& folder, const std::string&) {
             fs::create_directories(folder / settingsName / "inside");
         },
         "mygamesettings.json in DOCS cannot be read (Is a directory); it is left as it is", 2,
         [](const fs::path& folder, const std::string&, const std::string&, bool) {
             EXPECT_TRUE(fs::is_directory(folder / settingsName / "inside"));
             EXPECT_FALSE(fs::exists(folder / "mygamesettings.json.damaged"));
         }},
        {"a settings file it may not read", Access::otherUser,
         [](const fs::path& folder, const std::string& device) {
             saveRecord(folder, device);
             fs::permissions(folder, fs::perms::all);
             fs::permissions(folder / settingsName, fs::perms::none);
         },
         "mygamesettings.json in DOCS cannot be read (Permission denied)", 2,
         expectSettingsUntouched},
        {"a pipe in the settings file's place", Access::normal,
         [](const fs::path& folder, const std::string&) {
             ASSERT_EQ(::mkfifo((folder / settingsName).c_str(), 0600), 0);
         },
         "mygamesettings.json in DOCS cannot be read (Not a regular file)", 2,
         [](const fs::path& folder, const std::string&, const std::string&, bool) {
             EXPECT_TRUE(fs::is_fifo(folder / settingsName));
         }},
        {"a huge file (3 MB of '[')", Access::normal,
         [](const fs::path& folder, const std::string&) {
             writeFile(folder / settingsName, std::string(3 << 20, '['));
         },
         "kept as DOCS/mygamesettings.json.damaged", 0, expectDefaultsAndCopy},
        {"a deeply nested file (100 KB of '[')", Access::normal,
         [](const fs::path& folder, const std::string&) {
             writeFile(folder / settingsName, std::string(100000, '['));
         },
         "kept as DOCS/mygamesettings.json.damaged", 0, expectDefaultsAndCopy},
        {"a file cut off half-way", Access::normal,
         [](const fs::path& folder, const std::string& device) {
             saveRecord(folder, device);
             const std::string text = readFile(folder / settingsName);
             writeFile(folder / settingsName, text.substr(0, text.size() / 2));
         },
         "kept as DOCS/mygamesettings.json.damaged", 0, expectDefaultsAndCopy},
        {"a file changed by hand (checksum mismatch)", Access::normal,
         [](const fs::path& folder, const std::string& device) {
             saveRecord(folder, device);
             writeFile(folder / settingsName, tampered(readFile(folder / settingsName)));
         },
         "kept as DOCS/mygamesettings.json.damaged", 0, expectDefaultsAndCopy},
        {"another device's record", Access::normal,
         [](const fs::path& folder, const std::string&) { saveRecord(folder, "another device"); },
         "was the record of another device; kept as DOCS/mygamesettings.json.damaged", 0,
         expectDefaultsAndCopy},
        {"leftovers of saves that were killed", Access::normal,
         [](const fs::path& folder, const std::string& device) {
             saveRecord(folder, device);
             const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
             for (const char* name : {".mygamesettings.json.k1lled", ".myScaleSettings.json.k1lled",
                                      ".localLeaderboards.json.k1lled", ".notours.json.k1lled",
                                      ".mygamesettings.json.fresh1"}) {
                 writeFile(folder / name, "{\"a\":10");
                 if (std::string(name).find("fresh") == std::string::npos) {
                     fs::last_write_time(folder / name, old);
                 }
             }
         },
         "", 0,
         [](const fs::path& folder, const std::string& before, const std::string& device,
            bool game) {
             expectRecordKept(folder, before, device, game);
             EXPECT_FALSE(fs::exists(folder / ".mygamesettings.json.k1lled"));
             // The engine reads the settings file alone.
             EXPECT_EQ(fs::exists(folder / ".myScaleSettings.json.k1lled"), !game);
             EXPECT_EQ(fs::exists(folder / ".localLeaderboards.json.k1lled"), !game);
             EXPECT_TRUE(fs::exists(folder / ".notours.json.k1lled"));
             EXPECT_TRUE(fs::exists(folder / ".mygamesettings.json.fresh1"));
         }},
        {"a read-only folder", Access::otherUser,
         [](const fs::path& folder, const std::string& device) {
             saveRecord(folder, device);
             writeFile(folder / scaleFileName, "2");
             fs::permissions(folder / settingsName, fs::perms::owner_read | fs::perms::group_read |
                                                        fs::perms::others_read);
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec |
                                         fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
         },
         "cannot save mygamesettings.json in DOCS (Permission denied); the old file is kept", 2,
         expectOldFilesKept},
        {"a full disk", Access::fullDisk,
         [](const fs::path& folder, const std::string& device) {
             saveRecord(folder, device);
             writeFile(folder / scaleFileName, "2");
         },
         "cannot save mygamesettings.json in DOCS (File too large); the old file is kept", 2,
         expectOldFilesKept},
        {"a settings file that is a link", Access::normal,
         [](const fs::path& folder, const std::string& device) {
             fs::create_directories(folder / "elsewhere");
             saveRecord(folder / "elsewhere", device);
             fs::create_symlink("elsewhere/mygamesettings.json", folder / settingsName);
         },
         "", 0,
         [](const fs::path& folder, const std::string& before, const std::string& device,
            bool game) {
             EXPECT_TRUE(fs::is_symlink(folder / settingsName));
             EXPECT_NE(readFile(folder / settingsName), before);
             expectRecordKept(folder, before, device, game);
             size_t entries = 0;
             for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder / "elsewhere")) {
                 ++entries;
             }
             EXPECT_EQ(entries, 1u);  // no temporary file left in the link's target folder
         }},
        {"a folder named like the scale file", Access::normal,
         [](const fs::path& folder, const std::string& device) {
             saveRecord(folder, device);
             fs::create_directories(folder / scaleFileName);
         },
         "myScaleSettings.json in DOCS cannot be read (Is a directory)", 0,
         [](const fs::path& folder, const std::string& before, const std::string& device,
            bool game) {
             expectRecordKept(folder, before, device, game);
             EXPECT_TRUE(fs::is_directory(folder / scaleFileName));
         }},
        {"a damaged scale file", Access::normal,
         [](const fs::path& folder, const std::string& device) {
             saveRecord(folder, device);
             writeFile(folder / scaleFileName, "[[[");
         },
         "myScaleSettings.json in DOCS was damaged; kept as DOCS/myScaleSettings.json.damaged", 0,
         [](const fs::path& folder, const std::string& before, const std::string& device,
            bool game) {
             expectRecordKept(folder, before, device, game);
             EXPECT_EQ(readFile(folder / scaleFileName), game ? "1" : "[[[");
             if (game) expectKeptAside(folder, std::string(scaleFileName), "[[[");
         }},
        {"a damaged leaderboards file", Access::normal,
         [](const fs::path& folder, const std::string& device) {
             saveRecord(folder, device);
             writeFile(folder / LocalGameService::fileName, std::string(100, '{'));
         },
         "localLeaderboards.json in DOCS was damaged; kept as DOCS/localLeaderboards.json.damaged",
         0,
         [](const fs::path& folder, const std::string& before, const std::string& device,
            bool game) {
             expectRecordKept(folder, before, device, game);
             const std::string name(LocalGameService::fileName);
             if (game) expectKeptAside(folder, name, std::string(100, '{'));
         }},
    };
    return table;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

void runState(const State& s, bool game) {
    SCOPED_TRACE(std::string(s.what) + (game ? ", the game" : ", the engine"));
    test::TempFolder scratch;
    fs::permissions(scratch.path(), fs::perms::all);
    const fs::path docs = scratch.path() / "docs";
    fs::create_directories(docs);
    const std::string device = game ? kHeadlessDeviceId : readDeviceId();
    s.make(docs, device);
    const std::string before =
        fs::is_regular_file(docs / settingsName) ? readFile(docs / settingsName) : std::string();
    // The other user runs a copy of the program from the scratch folder: the build folder may lie
    // where only its owner can go (a checkout in a private home or temporary folder).
    std::string program = game ? HB_TEST_GAME : HB_TEST_ENGINE;
    if (s.access == Access::otherUser) {
        const fs::path copy = scratch.path() / fs::path(program).filename();
        std::error_code ec;
        fs::copy_file(program, copy, ec);
        if (!ec) {
            fs::permissions(copy, fs::perms::all, ec);
            program = copy.string();
        }
    }
    ProgramRun r;
    if (game) {
        writeFile(scratch.path() / "start.hbs",
                  "wait 1500\nexpect scene mainMenu\noverlay orientationInstruction\n"
                  "tap 480 270\nwait 300\noverlay none\n"
                  "setting hasBeenShownInstruction true\n");
        fs::permissions(scratch.path() / "start.hbs", fs::perms::all);
        r = runProgram({program, "--headless", "--documents", docs.string(), "--script",
                        (scratch.path() / "start.hbs").string()},
                       s.access);
    } else {
        r = runProgram({program, "settings", "--documents", docs.string()}, s.access);
    }
    // Put the permissions back for the checks and the clean-up.
    fs::permissions(docs, fs::perms::owner_all, fs::perm_options::add);
    if (fs::is_regular_file(docs / settingsName)) {
        fs::permissions(docs / settingsName, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add);
    }
    if (!r.started) {
        std::cout << "skipped \"" << s.what << "\": cannot run as another user here\n";
        return;
    }
    const int status = game ? 0 : s.engineStatus;
    ASSERT_EQ(r.status, status) << r.output;
    const std::string notice = replaced(s.notice, "DOCS", docs.string());
    const bool engineReadsIt = notice.find(settingsName) != std::string::npos;
    if (!notice.empty() && (game || engineReadsIt)) {
        EXPECT_EQ(occurrences(r.output, notice), 1) << r.output;
    }
    if (!game && status == 0) {
        EXPECT_NE(r.output.find("\"version\":100"), std::string::npos) << r.output;
    }
    s.check(docs, before, device, game);
}

TEST(DocumentsStates, TheGamePlaysOnAndKeepsWhatThePlayerHad) {
    if (std::string(HB_TEST_GAME).empty()) GTEST_SKIP() << "the game is not built";
    for (const State& s : states()) runState(s, true);
}

TEST(DocumentsStates, TheEngineAnswersEveryStateWithoutASignal) {
    for (const State& s : states()) runState(s, false);
}

}  // namespace
}  // namespace hb
