// The saved match: a match saved and resumed at any point between actions plays on exactly as the
// unbroken match; a kill during a save leaves the old or the new file; damaged files are refused.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "app/debug_log.h"
#include "app/documents.h"
#include "app/match_file.h"
#include "opponent/computer_side.h"
#include "rules/notation.h"
#include "rules/random.h"
#include "tests/app/temp_folder.h"

namespace hb {
namespace {

// A match of two computers, as self-play plays it, that can be saved between actions and made
// again from what was saved.
struct TwoComputers {
    // Declared before the computers, so it is built before they are registered with it in the
    // constructor.
    Match match;
    // Indexed by side number: element 0 stays null, 1 and 2 hold the players. The match is given
    // raw pointers to them, so this object has to live as long as its match is played.
    std::unique_ptr<ComputerOpponent> sides[3];

    TwoComputers(const MatchSettings& settings, int depth1, int depth2) : match(settings) {
        match.setAnimated(false);
        for (int side = 1; side <= 2; ++side) {
            sides[side] = std::make_unique<ComputerOpponent>(side);
            sides[side]->player().setSearchDepth(side == 1 ? depth1 : depth2);
            match.setComputerSide(side, sides[side].get());
        }
    }

    // Meant to be called between two actions. The city numbers are fixed at 7 and 6, and the
    // misfit and refusal tests below count on them. The generator state is the program-wide one,
    // so the record is only consistent if nothing else has drawn from it since the match's last
    // step.
    SavedMatch save() const {
        SavedMatch s;
        s.cityNo = 7;
        s.finishedCityIndex = 6;
        s.match = match.record();
        for (int side = 1; side <= 2; ++side) s.computers.push_back(recordComputer(*sides[side]));
        s.random = programRandom().state();
        return s;
    }

    // Needs a record that holds a match, since `s.match` is dereferenced unchecked. The depths 2
    // and 2 are only starting values: series saved with depths such as 4 and 2 must play on the
    // same, so the real depths have to come from the computer records.
    static std::unique_ptr<TwoComputers> resume(const SavedMatch& s) {
        auto m = std::make_unique<TwoComputers>(s.match->settings, 2, 2);
        m->match.restore(*s.match);
        for (const ComputerRecord& c : s.computers) {
            // Has to follow the restoring of the match, because each computer is restored against
            // the board as it stands then.
            restoreComputer(*m->sides[c.side], c, m->match.board());
        }
        // Set last, so that anything drawn while the objects were built or restored cannot shift
        // the sequence the resumed match goes on with.
        programRandom().setState(s.random);
        return m;
    }

    // Plays to the end; the position after every action, and the result.
    std::vector<std::string> playOn(std::vector<std::string>* savedTexts = nullptr) {
        std::vector<std::string> positions;
        // Starts from the match's own count and not from 0, so a resumed match reports only the
        // actions made after the resume.
        int seen = match.actionsCompleted();
        // The limit on frames turns a match that never ends into a failed comparison instead of a
        // hanging test.
        for (int frames = 0; !match.matchOver() && frames < 2000000; ++frames) {
            match.step();
            // One step need not complete an action. Only a changed count adds a position, which
            // keeps the list independent of how many steps an action takes.
            if (match.actionsCompleted() == seen) continue;
            seen = match.actionsCompleted();
            positions.push_back(formatPosition(match.board()));
            // Saved after the same action whose position was just added, so the two lists grow in
            // step.
            if (savedTexts) savedTexts->push_back(encodeMatchText(save()));
        }
        // The winner and the reason are compared like a position, so a resumed match that reaches
        // the same board but ends differently still fails.
        positions.push_back("result " + std::to_string(match.whoWins()) + " " +
                            matchEndName(match.endReason()));
        return positions;
    }
};

// Series of self-play matches: who first, depth of side 1, depth of side 2, no-progress option,
// seed.
struct SeriesCase {
    WhoFirst whoFirst;
    int depth1;
    int depth2;
    int noProgress;
    uint64_t seed;
};

TEST(SavedMatch, ResumedAtEveryPointPlaysOnAsTheUnbrokenMatch) {
    const SeriesCase cases[] = {
        {whoFirstCpu, 4, 2, 1, 11},
        {whoFirstRandom, 3, 3, 1, 12},
        {whoFirstPlayer, 2, 4, 1, 13},
        {whoFirstCpu, 4, 4, 4, 21},
    };
    for (const SeriesCase& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        MatchSettings settings;
        settings.whoFirstSetting = c.whoFirst;
        settings.noProgressSetting = c.noProgress;
        // Seeded before the computers are made and the cards are dealt, so that a failing series
        // can be repeated from its seed alone.
        programRandom().seed(c.seed);
        TwoComputers unbroken(settings, c.depth1, c.depth2);
        unbroken.match.deal();
        unbroken.match.start();
        // The text saved before the first action takes index 0, which is what makes the index
        // equal to the number of actions done.
        std::vector<std::string> texts{encodeMatchText(unbroken.save())};
        // Played to its end before any resume: both matches draw from the one program-wide
        // generator, and resuming overwrites its state.
        const std::vector<std::string> positions = unbroken.playOn(&texts);
        // Guards against a series that ends almost at once and would leave hardly any points to
        // resume from.
        ASSERT_GT(positions.size(), 20u);

        // texts[k] was saved after k actions; resumed, it must give positions[k..] again.
        for (size_t k = 0; k + 1 < texts.size(); k += (k < 40 ? 1 : 3)) {
            // The points visited are 0 to 40 one by one, then 43, 46 and so on. The text of the
            // finished match is left out. Every visit plays the rest of the match, so a denser
            // walk costs much more time.
            std::string error;
            const std::optional<SavedMatch> saved = decodeMatchText(texts[k], error);
            ASSERT_TRUE(saved.has_value()) << "after " << k << " actions: " << error;
            // Encoding the decoded record must give the same bytes, which shows a field lost in
            // reading even if it would not change the play.
            ASSERT_EQ(encodeMatchText(*saved), texts[k]) << "after " << k << " actions";
            std::unique_ptr<TwoComputers> resumed = TwoComputers::resume(*saved);
            const std::vector<std::string> rest = resumed->playOn();
            // With 30 actions there are 31 entries, the last being the result. Resuming after 29
            // actions must therefore give two: the position after action 30 and the result line.
            const std::vector<std::string> expected(positions.begin() + static_cast<long>(k),
                                                    positions.end());
            ASSERT_EQ(rest, expected) << "resumed after " << k << " actions";
        }
    }
}

// The seed is fixed, so the same count gives the same match, and a larger count continues the same
// play. The match may stop short of `actions` if it ends first.
SavedMatch sampleMatch(int actions) {
    programRandom().seed(5);
    TwoComputers m(MatchSettings{}, 2, 2);
    m.match.deal();
    m.match.start();
    while (m.match.actionsCompleted() < actions && !m.match.matchOver()) m.match.step();
    SavedMatch s = m.save();
    // save() adds side 1 first, so side 2's record moves to index 0, where the edit of the cache
    // order below expects it.
    s.computers.erase(s.computers.begin());  // the game's computer plays side 2 only
    return s;
}

TEST(SavedMatch, KilledWhileSavingLeavesTheOldOrTheNewMatch) {
    test::TempFolder folder;
    std::vector<SavedMatch> matches;
    // The counts 10 to 15 are there to give six different texts, so that the bytes on disk tell
    // which save they came from.
    for (int n = 0; n < 6; ++n) matches.push_back(sampleMatch(10 + n));
    std::vector<std::string> texts;
    for (const SavedMatch& s : matches) texts.push_back(encodeMatchText(s));
    // The first kill may come before the child has finished a save, so a complete old file has to
    // exist already.
    ASSERT_TRUE(saveMatch(matches[0], folder.path()));
    // A generator of its own, apart from the program-wide one that sampleMatch() seeds.
    Random delays(7);
    size_t lastSeen = 0;
    for (int attempt = 0; attempt < 30; ++attempt) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot return into the test framework. It
            // begins with the match after the one on disk and wraps round: after 5 comes 6 % 6 =
            // 0.
            for (size_t n = lastSeen + 1;; ++n)
                saveMatch(matches[n % matches.size()], folder.path());
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delays.random(20000)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child makes sure it is gone before the file is read, so no late write
        // can change what is compared.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::string text = test::readFile(folder.path() / std::string(matchFileName));
        // The size stands for "no text matched" and is what the assertion below catches.
        size_t which = texts.size();
        for (size_t i = 0; i < texts.size(); ++i) {
            if (texts[i] == text) which = i;
        }
        ASSERT_LT(which, texts.size()) << "attempt " << attempt << ": neither old nor new";
        const LoadedMatch loaded = loadMatch(folder.path());
        ASSERT_EQ(loaded.status, SavedMatchStatus::loaded) << loaded.reason;
        // What this kill left is the old match of the next attempt.
        lastSeen = which;
    }
}

// A saved match's text with one edit applied to its JSON, the checksum made good again when
// `fixChecksum` is set (as someone who edits the file by hand and knows the sum would).
std::string edited(const std::string& text, const std::function<void(nlohmann::json&)>& edit,
                   bool fixChecksum) {
    nlohmann::json file = nlohmann::json::parse(text);
    edit(file);
    if (fixChecksum) {
        // Taken over the body after the edit. Without it the checksum would refuse the file first
        // and the check a row aims at would not be reached.
        file["checksum"] = matchBodyChecksum(file["body"].dump());
    }
    return file.dump();
}

TEST(SavedMatch, DamagedOrEditedFilesAreRefusedWithAReason) {
    const std::string good = encodeMatchText(sampleMatch(12));
    std::string error;
    // The unedited text has to be accepted, otherwise the refusals below would prove nothing about
    // the edits.
    ASSERT_TRUE(decodeMatchText(good, error).has_value()) << error;
    using nlohmann::json;
    struct Row {
        const char* name;
        std::string text;
        const char* reason;  // a part of the error
    };
    // The version and format rows need no new checksum, as they leave the body alone. Of the rows
    // that change the body, only the checksum row keeps the old sum.
    const Row rows[] = {
        {"truncated", good.substr(0, good.size() / 2), "not a JSON object"},
        {"empty", "", "not a JSON object"},
        {"checksum mismatch",
         edited(
             good, [](json& f) { f["body"]["city"] = 8; }, false),
         "checksum mismatch"},
        {"other version",
         edited(
             good, [](json& f) { f["version"] = 2; }, false),
         "another version"},
        {"other format",
         edited(
             good, [](json& f) { f["format"] = "x"; }, false),
         "not a saved match"},
        {"member missing",
         edited(
             good, [](json& f) { f["body"]["match"].erase("cells"); }, true),
         "'cells'"},
        {"piece on two cells",
         edited(
             good, [](json& f) { f["body"]["match"]["cells"][1] = f["body"]["match"]["cells"][0]; },
             true),
         "cannot go on"},
        {"running action",
         edited(
             good, [](json& f) { f["body"]["match"]["action"] = actionMovePiece; }, true),
         "not a record between actions"},
        {"a colour that is no piece's",
         edited(
             good, [](json& f) { f["body"]["match"]["cells"][0][0] = pieceColorRandom; }, true),
         "unknown colour code"},
        {"cell out of range",
         edited(
             good, [](json& f) { f["body"]["match"]["cells"][3][5] = 99; }, true),
         "out of range"},
        {"position disagrees",
         edited(
             good, [](json& f) { f["body"]["match"]["position"] = "x"; }, true),
         "position text disagrees"},
        {"cache order repeats",
         edited(
             good, [](json& f) { f["body"]["computers"][0]["cache"]["order"][0] = 2; }, true),
         "repeats"},
        {"random all zero",
         edited(
             good,
             [](json& f) {
                 f["body"]["random"] = {"0000000000000000", "0000000000000000", "0000000000000000",
                                        "0000000000000000"};
             },
             true),
         "all zero"},
    };
    for (const Row& row : rows) {
        std::string why;
        EXPECT_FALSE(decodeMatchText(row.text, why).has_value()) << row.name;
        // The reason is compared as well, so a file refused by a different check than the intended
        // one fails its row.
        EXPECT_NE(why.find(row.reason), std::string::npos) << row.name << ": " << why;
    }
}

TEST(SavedMatch, AMatchOfAnotherCityOrCampaignDoesNotFit) {
    const SavedMatch s = sampleMatch(3);  // city 7, finishedCityIndex 6
    // An empty text means that the record fits. The next three lines each change one argument of
    // this fitting call, so each misfit has a single cause.
    EXPECT_EQ(matchMisfit(s, 6, 0, false), "");
    EXPECT_NE(matchMisfit(s, 7, 0, false), "");
    EXPECT_NE(matchMisfit(s, 6, 1, false), "");
    EXPECT_NE(matchMisfit(s, 6, 0, true), "");
    // Between two rounds of a best-of-three match nothing is played yet.
    SavedMatch between = s;
    between.bestOfThree = true;
    // Round 1 is won by the computer and round 2 has not been dealt, so the record carries neither
    // a match nor computers.
    between.currentRound = 2;
    between.roundWinner = {winnerCpu, winnerNone, winnerNone};
    between.match.reset();
    between.computers.clear();
    // The last argument is true here and fits, while the same value did not fit the single match
    // above: it has to agree with the record's `bestOfThree`.
    EXPECT_EQ(matchMisfit(between, 6, 0, true), "");
    std::string error;
    const std::optional<SavedMatch> read = decodeMatchText(encodeMatchText(between), error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_FALSE(read->match.has_value());
    EXPECT_EQ(read->roundWinner, between.roundWinner);
}

TEST(SavedMatch, ARefusedFileIsKeptAsideAndADiscardedOneIsGone) {
    test::TempFolder folder;
    const std::filesystem::path file = folder.path() / std::string(matchFileName);
    test::writeFile(file, "{\"format\":");
    LoadedMatch loaded = loadMatch(folder.path());
    EXPECT_EQ(loaded.status, SavedMatchStatus::refused);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(test::readFile(folder.path() / (std::string(matchFileName) + ".damaged")),
              "{\"format\":");
    // The refused file has been moved away, so a second load finds nothing and the refusal is
    // reported once only.
    EXPECT_EQ(loadMatch(folder.path()).status, SavedMatchStatus::none);

    ASSERT_TRUE(saveMatch(sampleMatch(4), folder.path()));
    // The file itself is valid here. The function passed in returns a non-empty text, because
    // finished city index 6 does not fit 0, and that alone makes loadMatch() refuse it.
    loaded =
        loadMatch(folder.path(), [](const SavedMatch& s) { return matchMisfit(s, 0, 0, false); });
    EXPECT_EQ(loaded.status, SavedMatchStatus::refused);
    EXPECT_NE(loaded.reason.find("city 7"), std::string::npos) << loaded.reason;
    EXPECT_FALSE(std::filesystem::exists(file));

    // Saved anew because the refusal above has taken the file away.
    ASSERT_TRUE(saveMatch(sampleMatch(4), folder.path()));
    EXPECT_TRUE(discardMatch(folder.path(), "test"));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(discardMatch(folder.path(), "test"));  // nothing left to remove
}

}  // namespace
}  // namespace hb
