// The computer's choices recorded before its search was made faster, replayed: the turn on a few
// thousand random positions with face-down pieces (every candidate's value and verdict, and the
// action), and the first matches of long self-play series. Any difference is a change of
// behaviour, not of speed.
//
// HB_WRITE_PROOF_DATA=1 rewrites the files from the search as it is; the long series are checked
// in full by tests/opponent/proof_selfplay.sh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "opponent/computer_side.h"
#include "opponent/explain.h"
#include "opponent/selfplay.h"
#include "rules/notation.h"
#include "rules/random.h"

namespace hb {
namespace {

std::string dataPath(const std::string& name) {
    return std::string(HB_SOURCE_DIR) + "/tests/opponent/data/" + name;
}

bool writing() {
    const char* w = std::getenv("HB_WRITE_PROOF_DATA");
    return w != nullptr && std::string(w) == "1";
}

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A position with no match behind it, the endgame's connection score on or off.
class ProofView : public FreshPositionView {
  public:
    explicit ProofView(bool connection) : connection_(connection) {}
    bool useConnectionScore() const override { return connection_; }

  private:
    bool connection_;
};

struct ThinkCase {
    int depth = 2;
    int difficulty = 2;
    uint64_t seed = 1;
    bool connection = false;
    std::string position;

    std::string header() const {
        return "think depth=" + std::to_string(depth) +
               " difficulty=" + std::to_string(difficulty) + " seed=" + std::to_string(seed) +
               " connection=" + std::to_string(connection ? 1 : 0) + " " + position;
    }
    static bool parse(const std::string& line, ThinkCase& c) {
        int connection = 0, used = 0;
        unsigned long long seed = 0;
        if (std::sscanf(line.c_str(), "think depth=%d difficulty=%d seed=%llu connection=%d %n",
                        &c.depth, &c.difficulty, &seed, &connection, &used) != 4 ||
            used == 0) {
            return false;
        }
        c.seed = seed;
        c.connection = connection != 0;
        c.position = line.substr(static_cast<size_t>(used));
        return true;
    }
};

// The turn's lines after the header: the explanation with the scores, then the action.
std::string thinkRecord(const ThinkCase& c) {
    BoardTable board;
    std::string error;
    if (!parsePosition(c.position, board, error)) return "bad position: " + error + "\n";
    programRandom().seed(c.seed);
    ComputerOpponent cpu(board.currentPlayTurn);
    cpu.player().setSearchDepth(c.depth);
    cpu.player().setDifficultyLevel(c.difficulty);
    std::vector<CandidateTrace> trace;
    cpu.player().setTrace(&trace);
    const ProofView view(c.connection);
    cpu.beginTurn(board);
    ThinkResult result;
    do {
        result = cpu.thinkStep(view);
    } while (result == ThinkResult::thinking);
    std::string text = explainTurn(trace, cpu.player(), true);
    if (result == ThinkResult::giveUp) return text + "action resign\n";
    const CpuAction& a = cpu.player().action();
    Candidate cand;
    cand.rowBefore = a.rowBefore;
    cand.colBefore = a.colBefore;
    cand.rowAfter = a.rowAfter;
    cand.colAfter = a.colAfter;
    cand.isNoProgressMove = a.kind;
    return text + "action " + candidateText(cand) + "\n";
}

constexpr const char* thinkFile = "think_proof.txt";
constexpr int thinkCases = 2400;

// Random positions with face-down pieces, depths 2 to 4, the deeper search in small areas at
// difficulty 2 and sometimes 3, the connection score on for every other three.
std::vector<ThinkCase> generatedThinkCases() {
    Random rng(14);
    std::vector<ThinkCase> cases;
    for (int i = 0; i < thinkCases; ++i) {
        ThinkCase c;
        c.depth = 2 + i % 3;
        c.difficulty = c.depth == 4 && i % 8 == 5 ? 3 : 2;
        c.seed = static_cast<uint64_t>(i) + 1;
        c.connection = (i / 3) % 2 == 1;
        do {
            c.position = test::randomPositionText(rng, 10 + rng.random(40), 15 + rng.random(40));
        } while (c.position.find('?') == std::string::npos);
        cases.push_back(c);
    }
    return cases;
}

TEST(Proof, TurnsOnRandomPositionsAreAsRecorded) {
    if (writing()) {
        std::ofstream out(dataPath(thinkFile));
        for (const ThinkCase& c : generatedThinkCases())
            out << c.header() << "\n" << thinkRecord(c);
        return;
    }
    const std::vector<std::string> lines = readLines(dataPath(thinkFile));
    ASSERT_FALSE(lines.empty()) << dataPath(thinkFile);
    int checked = 0;
    for (size_t i = 0; i < lines.size();) {
        ThinkCase c;
        ASSERT_TRUE(ThinkCase::parse(lines[i], c)) << "line " << i + 1 << ": " << lines[i];
        std::string expected;
        for (++i; i < lines.size() && lines[i].rfind("think ", 0) != 0; ++i) {
            expected += lines[i] + "\n";
        }
        ASSERT_EQ(thinkRecord(c), expected) << c.header();
        ++checked;
    }
    EXPECT_EQ(checked, thinkCases);
}

// A series recorded by `selfplay`: its command line, then one line per match.
struct SeriesFile {
    const char* name;
    const char* a;
    const char* b;
    uint64_t seed;
    int difficulty;
    int games;  // recorded
};
constexpr SeriesFile seriesFiles[] = {
    {"selfplay_ai4_ai4_seed7.txt", "ai:4", "ai:4", 7, 2, 1000},
    {"selfplay_ai4_ai4_seed11.txt", "ai:4", "ai:4", 11, 2, 1000},
    {"selfplay_ai3_ai2_seed7.txt", "ai:3", "ai:2", 7, 2, 300},
    {"selfplay_ai3_ai2_seed23.txt", "ai:3", "ai:2", 23, 2, 300},
    {"selfplay_ai4_ai2_seed418456318.txt", "ai:4", "ai:2", 418456318, 2, 100},
    {"selfplay_ai4_ai4_seed7_difficulty3.txt", "ai:4", "ai:4", 7, 3, 200},
    {"selfplay_ai4_ai3_seed5_difficulty3.txt", "ai:4", "ai:3", 5, 3, 200},
};
// Matches replayed here from the start of each series.
constexpr int replayedMatches = 40;

TEST(Proof, SelfPlaySeriesBeginAsRecorded) {
    for (const SeriesFile& f : seriesFiles) {
        SelfPlaySide a, b;
        std::string error;
        ASSERT_TRUE(SelfPlaySide::parse(f.a, a, error) && SelfPlaySide::parse(f.b, b, error));
        a.difficulty = b.difficulty = f.difficulty;
        const std::string command = "selfplay --games " + std::to_string(f.games) + " --seed " +
                                    std::to_string(f.seed) + " --a " + f.a + " --b " + f.b +
                                    " --difficulty " + std::to_string(f.difficulty);
        if (writing()) continue;  // written by proof_selfplay.sh --write
        const std::vector<std::string> lines = readLines(dataPath(f.name));
        ASSERT_GT(lines.size(), static_cast<size_t>(replayedMatches)) << f.name;
        EXPECT_EQ(lines[0], command) << f.name;
        for (int i = 0; i < replayedMatches; ++i) {
            const SelfPlayResult r = playSelfPlayMatch(a, b, f.seed, i, false);
            ASSERT_EQ(selfPlayMatchLine(a, b, i, r), lines[static_cast<size_t>(i) + 1]) << f.name;
        }
    }
}

// The positions in which the first matches of two series end: every choice of both computers over
// a few hundred turns, the deeper search in small areas at difficulty 2 and 3 included.
TEST(Proof, ShortSeriesEndsInThePinnedPositions) {
    struct Case {
        int difficulty;
        int index;
        const char* finalPosition;
    } cases[] = {
        {2, 0, ".r.k...r/n..p..../.R.a.a../.....e.n r p=r"},
        {2, 1, ".rn.n..a/Cp...AA./..PR...N/.P...PER b"},
        {2, 2, ".ppA...E/.a.AR.../.n...EK./.......P b"},
        {2, 3, "CN.R.P../.a..PAA./..K...R./..e.p..n b"},
        {3, 0, "Epk..e.c/..p...a./.e..a..A/.p..P.N. r p=r"},
        {3, 1, "r.n..n.p/.R..EA.a/.PPN.AN./...C..R. b"},
        {3, 2, "..p..a.R/.....p../....A.ER/.....K.e b"},
        {3, 3, "...e..../r....E.p/..K..R../a..A.... b"},
    };
    SelfPlaySide a, b;
    std::string error;
    ASSERT_TRUE(SelfPlaySide::parse("ai:4", a, error) && SelfPlaySide::parse("ai:4", b, error));
    for (const Case& c : cases) {
        a.difficulty = b.difficulty = c.difficulty;
        const SelfPlayResult r = playSelfPlayMatch(a, b, 7, c.index, false);
        if (writing()) {
            std::printf("        {%d, %d, \"%s\"},\n", c.difficulty, c.index,
                        r.finalPosition.c_str());
            continue;
        }
        EXPECT_EQ(r.finalPosition, c.finalPosition) << c.difficulty << " " << c.index;
    }
}

}  // namespace
}  // namespace hb
