// What the game does when "Play" on the city map finds a saved match it cannot go on with: the
// player gets a new deal, the file is kept aside (or, when it cannot be read, left alone), a line
// says so, and nothing crashes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/match_file.h"
#include "rules/notation.h"
#include "rules/random.h"
#include "tests/app/temp_folder.h"
#include "tests/engine_runner.h"

namespace hb {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::readFile;
using test::writeFile;

// A saved match of city `city` after a few actions, with the computer on side 2.
std::string savedMatchText(int city) {
    // The fixed seed makes the text repeatable, so a test that builds it twice for one city gets
    // the same match.
    programRandom().seed(3);
    Match match;
    ComputerOpponent cpu(2);
    match.setAnimated(false);
    match.setComputerSide(2, &cpu);
    match.deal();
    match.start();
    // The person on side 1 uncovers the first face-down cell whenever it is to act.
    while (match.actionsCompleted() < 6) {
        // The computer moves on its own when the match is stepped, but side 1 needs its action
        // given here, or the count would not reach 6.
        if (match.canPlayerAct()) {
            for (int i = 0; i < boardCells; ++i) {
                // Rows and columns count from 1: index 0 is row 1, column 1, and index
                // `boardColumns` is row 2, column 1.
                const CellPos cell{i / boardColumns + 1, i % boardColumns + 1};
                if (isCoveredColor(match.board().at(cell.row, cell.col).pieceColor)) {
                    match.playerUncover(cell);
                    break;
                }
            }
        }
        match.step();
    }
    SavedMatch s;
    s.cityNo = city;
    // The cities before this one count as finished, so city 1 gives 0, which fits a player who has
    // not won any city yet.
    s.finishedCityIndex = city - 1;
    s.match = match.record();
    s.computers.push_back(recordComputer(cpu));
    s.random = programRandom().state();
    return encodeMatchText(s);
}

// Edits the whole file and leaves the checksum as it was. An edit of the body is therefore a
// checksum mismatch, while one of the version is not.
std::string withBody(const std::string& text, const std::function<void(json&)>& edit) {
    json file = json::parse(text);
    edit(file);
    return file.dump();
}

struct GameRun {
    // Stays -1 until the game has been run, so an unset status cannot pass for success.
    int status = -1;
    std::string output;
};

// The game headless on `folder`: the city map's Play, then the script ends.
GameRun playFromCityMap(const fs::path& folder) {
    // The script and the output lie beside the documents folder and not in it, so the game finds
    // there only what the row has made.
    const fs::path script = folder.parent_path() / (folder.filename().string() + ".hbs");
    // `expect actions 0` tells the new deal from the saved match, which has six actions behind it.
    writeFile(script,
              "wait 800\nexpect scene mainMenu\ngoto gameSites\nwait 400\npress Play\nwait 600\n"
              "expect scene playGame\nexpect actions 0\n");
    const fs::path out = folder.parent_path() / (folder.filename().string() + ".out");
    // The quotes keep a path with spaces in one piece. `2>&1` has to come after the output file is
    // named, or the notice on standard error would not land in it.
    const std::string command = std::string("SDL_VIDEODRIVER=dummy '") + HB_TEST_GAME +
                                "' --headless --script '" + script.string() + "' --documents '" +
                                folder.string() + "' >'" + out.string() + "' 2>&1";
    GameRun r;
    const int status = std::system(command.c_str());
    // A game ended by a signal gets 128 plus the signal number, as shells report it: signal 11
    // gives 139. A crash can so never look like status 0.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.output = readFile(out);
    fs::remove(script);
    fs::remove(out);
    return r;
}

TEST(SavedMatchStates, AMatchTheGameCannotGoOnWithGivesANewDeal) {
    if (std::string(HB_TEST_GAME).empty()) GTEST_SKIP() << "the game is not built";
    // A match of city 1 would fit a folder without settings, so in the damaged rows the damage is
    // the only cause of the refusal.
    const std::string good = savedMatchText(1);
    const std::string name(matchFileName);
    struct Row {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* notice;  // a part of the line on standard error; "" for none
        bool keptAside;      // the file as made is NAME.damaged, and a new match was saved
    };
    const Row rows[] = {
        {"truncated",
         [&](const fs::path& f) { writeFile(f / name, good.substr(0, good.size() / 2)); },
         "not a JSON object", true},
        {"checksum mismatch",
         [&](const fs::path& f) {
             writeFile(f / name, withBody(good, [](json& j) { j["body"]["match"]["turn"] = 2; }));
         },
         "checksum mismatch", true},
        {"another version",
         [&](const fs::path& f) {
             writeFile(f / name, withBody(good, [](json& j) { j["version"] = 99; }));
         },
         "another version", true},
        {"a match of another city",
         [&](const fs::path& f) { writeFile(f / name, savedMatchText(5)); },
         "a match of city 5 while city 1 is next", true},
        {"a folder in its place",
         [&](const fs::path& f) { fs::create_directories(f / name / "inside"); },
         "savedmatch.json in DOCS cannot be read (Is a directory)", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        test::TempFolder folder;
        row.make(folder.path());
        // Read before the game runs, since the game may move the file. The row with a folder in
        // its place has no text to keep.
        const std::string before = fs::is_regular_file(folder.path() / name)
                                       ? readFile(folder.path() / name)
                                       : std::string();
        const GameRun r = playFromCityMap(folder.path());
        EXPECT_EQ(r.status, 0) << r.output;
        std::string notice = row.notice;
        // The temporary folder has a new path for each row, so the notice holds a four-letter
        // placeholder that is filled in here.
        if (const size_t at = notice.find("DOCS"); at != std::string::npos) {
            notice.replace(at, 4, folder.path().string());
        }
        EXPECT_NE(r.output.find(notice), std::string::npos) << r.output;
        if (row.keptAside) {
            // The file kept aside must be the same byte for byte, not a version read and written
            // again.
            EXPECT_EQ(readFile(folder.path() / (name + ".damaged")), before);
            std::string error;
            const std::optional<SavedMatch> fresh =
                decodeMatchText(readFile(folder.path() / name), error);
            ASSERT_TRUE(fresh.has_value()) << error;
            // Zero actions show that the file under the usual name is the new deal, already saved,
            // and not the old match.
            EXPECT_EQ(fresh->match->actionsCompleted, 0);
        } else {
            // The folder inside makes the place non-empty and must still be there: what cannot be
            // read is neither moved nor replaced.
            EXPECT_TRUE(fs::is_directory(folder.path() / name / "inside"));
            EXPECT_FALSE(fs::exists(folder.path() / (name + ".damaged")));
        }
    }
}

TEST(SavedMatchStates, TheEnginePrintsASavedMatchAndRefusesADamagedOne) {
    test::TempFolder folder;
    const std::string text = savedMatchText(1);
    std::string error;
    const std::optional<SavedMatch> saved = decodeMatchText(text, error);
    ASSERT_TRUE(saved.has_value()) << error;
    const fs::path file = folder.path() / std::string(matchFileName);
    writeFile(file, text);
    const test::RunResult r = test::runEngine("match '" + file.string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("position " + formatPosition(saved->match->board) + "\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("actions 6\n"), std::string::npos) << r.out;
    // Side 2 is the computer in savedMatchText(), so `next player` may be printed only when side 1
    // has the turn.
    const bool computerToAct = saved->match->board.currentPlayTurn == 2;
    EXPECT_EQ(r.out.find("next player\n") != std::string::npos, !computerToAct) << r.out;
    EXPECT_NE(r.out.find("next "), std::string::npos) << r.out;

    // The city is changed under the old checksum, which must stop the engine before it prints the
    // match.
    writeFile(file, withBody(text, [](json& j) { j["body"]["city"] = 2; }));
    const test::RunResult damaged = test::runEngine("match '" + file.string() + "'");
    EXPECT_EQ(damaged.status, 2);
    EXPECT_NE(damaged.err.find("checksum mismatch"), std::string::npos) << damaged.err;
    // Making the same edit again gives the same text, so the comparison shows that the engine has
    // not rewritten the file.
    EXPECT_EQ(readFile(file), withBody(text, [](json& j) { j["body"]["city"] = 2; }))
        << "the engine leaves the file as it is";
}

}  // namespace
}  // namespace hb
