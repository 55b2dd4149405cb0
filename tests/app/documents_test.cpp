// The documents folder: reading, the JSON limits, keeping aside, leftovers and safe replacement.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/debug_log.h"
#include "app/documents.h"
#include "tests/app/temp_folder.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope.
class ScopedEnv {
  public:
    // The old value is copied into a string before the variable changes, because the pointer from
    // getenv may stop being valid after setenv or unsetenv. A null value removes the variable for
    // the scope.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value == nullptr) {
            ::unsetenv(name);
        } else {
            ::setenv(name, value, 1);
        }
    }
    ~ScopedEnv() {
        // An empty old_ means the variable was not set at all, which differs from being set to an
        // empty string, so it is removed again rather than set to "".
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    // Not a copy: the name must outlive the object, as the string literals passed by the tests do.
    const char* name_;
    std::optional<std::string> old_;
};

// Collects the debug log lines written while it lives. The capture holds a pointer to this object,
// so it must not be copied or moved. The order of the fields matters too: capture is made after
// lines and destroyed before it, so no line can arrive at a dead vector.
struct LogLines {
    std::vector<std::string> lines;
    DebugLogCapture capture{[this](std::string_view l) { lines.emplace_back(l); }};
    int count(std::string_view needle) const {
        int n = 0;
        // Adds 1 for a line that contains the needle, however many times it occurs in that line.
        for (const auto& l : lines) n += l.find(needle) != std::string::npos;
        return n;
    }
};

using test::readFile;
using test::writeFile;

// Hidden names are listed as well, so a temporary file left behind by a save shows up in the
// comparison. The directory iterator gives no fixed order, hence the sort.
std::vector<std::string> entriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Moves the modification time an hour back, so that a file just made by the test passes for the
// leftover of a save long ended.
void makeOld(const fs::path& path) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// The environment changes sit in scopes of their own, so each check starts from a known pair of
// HOME and XDG_DATA_HOME. The last change of XDG_DATA_HOME holds until the test ends.
TEST(DocumentsFolder, DefaultOverrideAndCreation) {
    test::TempFolder folder;
    const std::string home = (folder.path() / "home").string();
    const std::string xdg = (folder.path() / "xdg").string();
    {
        ScopedEnv h("HOME", home.c_str());
        ScopedEnv x("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(defaultDocumentsFolder(), folder.path() / "home/.local/share/halfboard");
    }
    {
        ScopedEnv h("HOME", home.c_str());
        ScopedEnv x("XDG_DATA_HOME", "relative/path");  // not absolute: ignored
        EXPECT_EQ(defaultDocumentsFolder(), folder.path() / "home/.local/share/halfboard");
    }
    ScopedEnv x("XDG_DATA_HOME", xdg.c_str());
    EXPECT_EQ(defaultDocumentsFolder(), folder.path() / "xdg/halfboard");
    // Asking for the default folder only works out its path; the next call, documentsFolder, is
    // the one that creates it. This check has to stand between the two.
    EXPECT_FALSE(fs::exists(folder.path() / "xdg"));
    EXPECT_EQ(documentsFolder(), folder.path() / "xdg/halfboard");
    EXPECT_TRUE(fs::is_directory(folder.path() / "xdg/halfboard"));

    setDocumentsFolder(folder.path() / "chosen/deeper");
    EXPECT_EQ(documentsFolder(), folder.path() / "chosen/deeper");
    EXPECT_TRUE(fs::is_directory(folder.path() / "chosen/deeper"));
    // An empty path takes the chosen folder away and brings the default back. It also keeps the
    // choice, which outlasts a single call, from reaching later tests.
    setDocumentsFolder({});
    EXPECT_EQ(documentsFolder(), folder.path() / "xdg/halfboard");

    writeFile(folder.path() / "plain", "x");
    EXPECT_EQ(documentsFolderProblem(""), "the folder's name is empty");
    EXPECT_NE(documentsFolderProblem((folder.path() / "plain").string()), "");
    // A folder that does not exist yet is no problem, since it can be made when it is needed.
    EXPECT_EQ(documentsFolderProblem((folder.path() / "not yet made").string()), "");
}

// What a read finds in each state of a file, and that a file which could not be read is never
// written over afterwards, said once.
TEST(DocumentsFolder, ReadingTellsAbsentReadTooLargeAndUnreadable) {
    // The function make puts the file into the state under test; status, text and reason are what
    // the first read must then report.
    struct Case {
        const char* what;
        std::function<void(const fs::path& file)> make;
        DocumentStatus status;
        std::string text;
        const char* reason;
    };
    // Exactly as long as the limit allows. The lambdas below hold it by reference, so it must be
    // declared before the table and live as long.
    const std::string fullSize(maxDocumentBytes, 'x');
    const Case cases[] = {
        {"absent", [](const fs::path&) {}, DocumentStatus::absent, "", ""},
        {"empty", [](const fs::path& f) { writeFile(f, ""); }, DocumentStatus::read, "", ""},
        {"text with a zero byte", [](const fs::path& f) { writeFile(f, std::string("a\0b", 3)); },
         DocumentStatus::read, std::string("a\0b", 3), ""},
        {"at the size limit", [&](const fs::path& f) { writeFile(f, fullSize); },
         DocumentStatus::read, fullSize, ""},
        {"one byte over the limit", [&](const fs::path& f) { writeFile(f, fullSize + "x"); },
         DocumentStatus::tooLarge, "", ""},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, DocumentStatus::unreadable,
         "", "Is a directory"},
        // Opened without blocking: a pipe with no writer cannot hold the game up.
        {"a pipe", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }, DocumentStatus::unreadable,
         "", "Not a regular file"},
        {"a link to itself", [](const fs::path& f) { fs::create_symlink(f.filename(), f); },
         DocumentStatus::unreadable, "", "Too many levels of symbolic links"},
        {"a link to nothing", [](const fs::path& f) { fs::create_symlink("nowhere", f); },
         DocumentStatus::absent, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so neither the file nor a lock from an earlier case can
        // affect this one.
        test::TempFolder folder;
        c.make(folder.path() / "a.json");
        LogLines log;
        const DocumentRead r = readDocument(folder.path(), "a.json");
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.reason, c.reason);
        // Only the unreadable cases lock the document. A file that is too large is still replaced
        // by the write below, as are the absent and the readable ones.
        const bool unreadable = c.status == DocumentStatus::unreadable;
        EXPECT_EQ(documentLocked(folder.path(), "a.json"), unreadable);
        EXPECT_EQ(writeDocumentFile(folder.path(), "a.json", "new"), !unreadable);
        // A second read of an unreadable file must not repeat the message, so the count below
        // stays at 1. In the other cases this read finds the file just written, and the count
        // stays at 0.
        readDocument(folder.path(), "a.json");
        EXPECT_EQ(log.count("a.json in " + folder.path().string() + " cannot be read ("),
                  unreadable ? 1 : 0);
    }
    // A folder that is a file.
    test::TempFolder folder;
    writeFile(folder.path() / "plain", "x");
    // Here the folder part of the path is a plain file, so the system refuses the path itself. The
    // write must fail as well and leave that file as it was.
    EXPECT_EQ(readDocument(folder.path() / "plain", "a.json").reason, "Not a directory");
    EXPECT_FALSE(writeDocumentFile(folder.path() / "plain", "a.json", "new"));
    EXPECT_EQ(readFile(folder.path() / "plain"), "x");
}

TEST(DocumentsFolder, JsonIsParsedOnlyWithinItsDepthAndSize) {
    struct Case {
        const char* what;
        std::string text;
        bool parsed;
    };
    // 64 opening brackets and their 64 closing ones are the deepest text accepted. Wrapping this
    // once more gives deep65, the shallowest one refused.
    const std::string deep64 = std::string(64, '[') + std::string(64, ']');
    const std::string deep65 = "[" + deep64 + "]";
    // The quoting cases decide where a string ends. In the text ["\"{{{ the backslash escapes the
    // quote, so the braces are still inside the string. In ["\\"[[[ the backslash escapes another
    // backslash, the quote closes the string, and the brackets count. For the size, one bracket,
    // maxDocumentBytes - 2 spaces and one bracket make exactly the limit; one more space goes over
    // it.
    const Case cases[] = {
        {"64 levels", deep64, true},
        {"65 levels", deep65, false},
        {"objects count as levels", std::string(65, '{'), false},
        {"brackets in a string do not count", "[\"" + std::string(1000, '[') + "\"]", true},
        {"nor after an escaped quote", "[\"\\\"" + std::string(1000, '{') + "\"]", true},
        {"a closed string does not hide brackets", "[\"\\\\\"" + deep65 + "]", false},
        {"an unclosed string", "[\"" + std::string(100, '['), false},
        {"closing brackets do not lift the limit", "]]]]" + deep65, false},
        {"a flat list at the size limit", "[" + std::string(maxDocumentBytes - 2, ' ') + "]", true},
        {"over the size limit", "[" + std::string(maxDocumentBytes - 1, ' ') + "]", false},
        {"the limit in '[' alone", std::string(maxDocumentBytes, '['), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A refused text comes back as a discarded JSON value, not as an exception, so this one
        // test covers both bad syntax and a broken limit.
        EXPECT_EQ(!parseDocumentJson(c.text).is_discarded(), c.parsed);
    }
    // With a limit of 0, text without brackets passes, while a single opening bracket is already
    // one level too many.
    EXPECT_TRUE(jsonDepthWithin("", 0));
    EXPECT_FALSE(jsonDepthWithin("[", 0));
}

TEST(DocumentsFolder, ReplacingAFile) {
    test::TempFolder folder;
    ASSERT_TRUE(writeDocumentFile(folder.path(), "a.json", "first"));
    ASSERT_TRUE(writeDocumentFile(folder.path(), "a.json", "second, longer"));
    EXPECT_EQ(readDocument(folder.path(), "a.json").text, "second, longer");
    // Saving an empty text leaves an empty file, which reads as read and not as absent.
    ASSERT_TRUE(writeDocumentFile(folder.path(), "a.json", ""));
    EXPECT_EQ(readDocument(folder.path(), "a.json").status, DocumentStatus::read);
    // Nothing but the file itself is left behind.
    EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"a.json"});
}

// A link stays a link: the save and the copy kept aside are made where it points.
TEST(DocumentsFolder, ASymbolicLinkStaysOne) {
    test::TempFolder folder;
    const fs::path real = folder.path() / "real";
    const fs::path docs = folder.path() / "docs";
    fs::create_directories(real);
    fs::create_directories(docs);
    writeFile(real / "store.json", "old");
    // A relative link is resolved from the folder that holds it, here docs, and not from the
    // working directory.
    fs::create_symlink("../real/store.json", docs / "a.json");

    ASSERT_TRUE(writeDocumentFile(docs, "a.json", "new"));
    EXPECT_TRUE(fs::is_symlink(docs / "a.json"));
    EXPECT_EQ(readFile(real / "store.json"), "new");
    EXPECT_EQ(readDocument(docs, "a.json").text, "new");

    // Keeping the damaged file moves the link's target to store.json.damaged, beside the target
    // and not beside the link. The link then points to nothing, which the next read reports as
    // absent, and the next save makes the target anew through it.
    ASSERT_TRUE(keepDamagedDocument(docs, "a.json", "damaged"));
    EXPECT_EQ(readFile(real / "store.json.damaged"), "new");
    EXPECT_EQ(readDocument(docs, "a.json").status, DocumentStatus::absent);  // points nowhere
    ASSERT_TRUE(writeDocumentFile(docs, "a.json", "again"));
    EXPECT_TRUE(fs::is_symlink(docs / "a.json"));
    EXPECT_EQ(readFile(real / "store.json"), "again");
    // Both folders are listed in full, so a temporary file left on either side of the link would
    // fail the test.
    EXPECT_EQ(entriesOf(docs), std::vector<std::string>{"a.json"});
    EXPECT_EQ(entriesOf(real), (std::vector<std::string>{"store.json", "store.json.damaged"}));
}

TEST(DocumentsFolder, ADamagedFileIsKeptAsOneCopy) {
    test::TempFolder folder;
    LogLines log;
    writeFile(folder.path() / "a.json", "first damage");
    ASSERT_TRUE(keepDamagedDocument(folder.path(), "a.json", "damaged"));
    // A second damaged file takes the place of the first copy. Copies therefore do not pile up,
    // though each one is logged, which makes the count below 2.
    writeFile(folder.path() / "a.json", "second damage");
    ASSERT_TRUE(keepDamagedDocument(folder.path(), "a.json", "damaged"));
    EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"a.json.damaged"});
    EXPECT_EQ(readFile(folder.path() / "a.json.damaged"), "second damage");
    EXPECT_EQ(log.count("kept as " + (folder.path() / "a.json.damaged").string()), 2);

    // When the copy cannot be made, the damaged file stays and is not written over.
    writeFile(folder.path() / "b.json", "damage");
    // A folder with something in it stands at the copy's name, and a file cannot be renamed over
    // that. The document is then locked, so saving defaults cannot destroy the damaged text.
    fs::create_directories(folder.path() / "b.json.damaged/inside");
    EXPECT_FALSE(keepDamagedDocument(folder.path(), "b.json", "damaged"));
    EXPECT_TRUE(documentLocked(folder.path(), "b.json"));
    EXPECT_FALSE(writeDocumentFile(folder.path(), "b.json", "defaults"));
    EXPECT_EQ(readFile(folder.path() / "b.json"), "damage");
    EXPECT_EQ(log.count("b.json in " + folder.path().string() + " is damaged and cannot be kept"),
              1);
}

TEST(DocumentsFolder, ReadingRemovesLeftoversOfInterruptedSavesOnly) {
    test::TempFolder folder;
    const fs::path f = folder.path();
    writeFile(f / "a.json", "kept");
    // A temporary name is a dot, the document's name, another dot and six characters. Both of
    // these fit, and both are made old below, so the read must remove them.
    const char* removed[] = {".a.json.Ab3xYz", ".a.json.000000"};
    const char* left[] = {
        ".a.json.fresh1",   // too young: perhaps a save that has not locked it yet
        ".a.json.held01",   // old, but a live save holds it
        ".a.json.toolong",  // not a temporary name
        ".a.json.dir001",   // a folder
        ".b.json.Ab3xYz",   // another file's
        "a.json.Ab3xYz",    // not hidden
    };
    for (const char* name : removed) writeFile(f / name, "partial");
    for (const char* name : left) writeFile(f / name, "partial");
    // The loop above made this one as a file; it is turned into a folder here, before the ages are
    // set.
    fs::remove(f / ".a.json.dir001");
    fs::create_directory(f / ".a.json.dir001");
    for (const char* name : removed) makeOld(f / name);
    for (const char* name : left) {
        if (std::string(name) != ".a.json.fresh1") makeOld(f / name);
    }
    // flock belongs to the open file and not to the process. A lock held through this descriptor
    // therefore also stands against a second open by readDocument in this same process, just as
    // the lock of another running program would.
    const int held = ::open((f / ".a.json.held01").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    // The read itself does the clearing up, so it must come after the ages and the lock are in
    // place, and before the descriptor is closed.
    EXPECT_EQ(readDocument(f, "a.json").text, "kept");
    ::close(held);
    std::vector<std::string> expected(std::begin(left), std::end(left));
    expected.push_back("a.json");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entriesOf(f), expected);
}

// Runs `body` in a child process that may write no file longer than `limit` bytes, as a full
// disk would stop it; its exit status is the number of failed expectations.
int withFileSizeLimit(rlim_t limit, const std::function<int()>& body) {
    // The limit and the ignored signal stay in the child, so the tests that follow in this process
    // can write files of any length.
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
        const rlimit r{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &r);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal gives 100 plus the signal's number, for example 111 for signal
    // 11, so a crash is not taken for a small count of failed checks.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST(DocumentsFolder, AFailedWriteLeavesTheOldFileAndIsSaidOnce) {
    test::TempFolder folder;
    // A folder in the file's place cannot be replaced by a file.
    {
        LogLines log;
        fs::create_directory(folder.path() / "busy.json");
        // With a file inside, the folder cannot be removed as if it were empty, and its content
        // shows that the failed save touched nothing.
        writeFile(folder.path() / "busy.json" / "inside", "kept");
        EXPECT_FALSE(writeDocumentFile(folder.path(), "busy.json", "new"));
        EXPECT_EQ(readFile(folder.path() / "busy.json" / "inside"), "kept");
        // The save does not create a missing folder: the listing at the end of this block still
        // holds busy.json alone.
        EXPECT_FALSE(writeDocumentFile(folder.path() / "missing", "a.json", "new"));
        EXPECT_EQ(log.count("writeDocumentFile, cannot write:"), 2);
        EXPECT_EQ(log.count("cannot save busy.json in"), 1);
        EXPECT_EQ(log.count("cannot save a.json in"), 1);
        EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"busy.json"});
    }
    // A full disk: the player hears of the first failure in a row, and again after a success.
    ASSERT_TRUE(writeDocumentFile(folder.path(), "a.json", "old"));
    // The limit is 8 bytes: the long text has 23 and fails, while "short" has 5 and fits. The
    // checks are added up as numbers because a failed expectation in the child would not reach the
    // parent's test result.
    const int failures = withFileSizeLimit(8, [&] {
        LogLines log;
        int wrong = 0;
        // A true result means the write went through, which is wrong here, so it adds 1.
        wrong += writeDocumentFile(folder.path(), "a.json", "longer than eight bytes");
        wrong += writeDocumentFile(folder.path(), "a.json", "longer than eight bytes");
        wrong += readFile(folder.path() / "a.json") != "old";
        wrong += log.count("cannot save a.json in " + folder.path().string() +
                           " (File too large); the old file is kept") != 1;
        // This success ends the row of failures. The failure after it is told again, which brings
        // the count of messages from 1 to 2.
        wrong += !writeDocumentFile(folder.path(), "a.json", "short");
        wrong += writeDocumentFile(folder.path(), "a.json", "longer than eight bytes");
        wrong += log.count("cannot save a.json") != 2;
        return wrong;
    });
    EXPECT_EQ(failures, 0);
    // The child's memory is gone, but its files remain: the last successful save is on disk, and
    // the failure after it did not disturb that.
    EXPECT_EQ(readFile(folder.path() / "a.json"), "short");
    EXPECT_EQ(entriesOf(folder.path()), (std::vector<std::string>{"a.json", "busy.json"}));
}

}  // namespace
}  // namespace hb
