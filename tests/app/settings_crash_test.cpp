// Killing a process in the middle of its saves never leaves a settings file that cannot be loaded.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/debug_log.h"
#include "app/settings_file.h"
#include "rules/random.h"
#include "tests/app/temp_folder.h"

namespace hb {
namespace {

GameSettings recordNumber(int n) {
    GameSettings s;
    s.deviceId = "crash-test-device";
    s.highestScore = n;
    s.finishedCityIndex = n % 101;
    s.musicOn = n % 2 == 0;
    return s;
}

TEST(SettingsFileCrash, KilledWhileSavingLeavesTheOldOrTheNewRecord) {
    test::TempFolder folder;
    ASSERT_TRUE(saveData(recordNumber(0), folder.path()));
    Random delays(99);
    int lastSeen = 0;
    for (int attempt = 0; attempt < 40; ++attempt) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves the records after the last one loaded, one after another, until killed.
            programRandom().seed(static_cast<uint64_t>(attempt) + 1);
            for (int n = lastSeen + 1;; ++n) saveData(recordNumber(n), folder.path());
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delays.random(20000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        const std::optional<LoadedSettings> loaded = loadData(folder.path());
        ASSERT_TRUE(loaded.has_value()) << "attempt " << attempt;
        const GameSettings s = setDefaultSettings(*loaded, "crash-test-device");
        ASSERT_GE(s.highestScore, lastSeen) << "attempt " << attempt;
        ASSERT_EQ(s, recordNumber(s.highestScore)) << "attempt " << attempt;
        lastSeen = s.highestScore;
    }
    // The children did save, so the kills fell among saves.
    EXPECT_GT(lastSeen, 0);

    // Kills in the middle of a save leave its temporary file; once no process holds them, the
    // next start removes them all.
    std::vector<std::filesystem::path> leftovers;
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
        if (e.path().filename() != "mygamesettings.json") leftovers.push_back(e.path());
    }
    EXPECT_FALSE(leftovers.empty());
    for (const auto& path : leftovers) {
        EXPECT_EQ(path.filename().string().rfind(".mygamesettings.json.", 0), 0u) << path;
        std::filesystem::last_write_time(
            path, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
    }
    ASSERT_TRUE(loadData(folder.path()).has_value());
    for (const auto& path : leftovers) EXPECT_FALSE(std::filesystem::exists(path)) << path;
}

}  // namespace
}  // namespace hb
