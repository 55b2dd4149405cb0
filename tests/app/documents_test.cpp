// The documents folder and the safe replacement of its files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/debug_log.h"
#include "app/documents.h"
#include "tests/app/temp_folder.h"

namespace hb {
namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value == nullptr) {
            ::unsetenv(name);
        } else {
            ::setenv(name, value, 1);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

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
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "xdg"));
    EXPECT_EQ(documentsFolder(), folder.path() / "xdg/halfboard");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "xdg/halfboard"));

    setDocumentsFolder(folder.path() / "chosen/deeper");
    EXPECT_EQ(documentsFolder(), folder.path() / "chosen/deeper");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "chosen/deeper"));
    setDocumentsFolder({});
    EXPECT_EQ(documentsFolder(), folder.path() / "xdg/halfboard");
}

TEST(DocumentsFolder, ReplacingAFile) {
    test::TempFolder folder;
    EXPECT_FALSE(readDocumentFile(folder.path(), "a.json").has_value());
    ASSERT_TRUE(writeDocumentFile(folder.path(), "a.json", "first"));
    ASSERT_TRUE(writeDocumentFile(folder.path(), "a.json", "second, longer"));
    EXPECT_EQ(readDocumentFile(folder.path(), "a.json"), "second, longer");
    ASSERT_TRUE(writeDocumentFile(folder.path(), "a.json", ""));
    EXPECT_EQ(readDocumentFile(folder.path(), "a.json"), "");
    // Nothing but the file itself is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(DocumentsFolder, AFailedWriteLeavesTheOldFileAndIsLogged) {
    test::TempFolder folder;
    std::vector<std::string> lines;
    DebugLogCapture capture([&](std::string_view l) { lines.emplace_back(l); });

    // A folder in the file's place cannot be replaced by a file.
    std::filesystem::create_directory(folder.path() / "busy.json");
    std::ofstream(folder.path() / "busy.json" / "inside") << "kept";
    EXPECT_FALSE(writeDocumentFile(folder.path(), "busy.json", "new"));
    EXPECT_EQ(readDocumentFile(folder.path() / "busy.json", "inside"), "kept");

    EXPECT_FALSE(writeDocumentFile(folder.path() / "missing", "a.json", "new"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("writeDocumentFile, cannot write:"), std::string::npos);
    EXPECT_NE(lines[1].find("writeDocumentFile, cannot create:"), std::string::npos);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);  // no temporary file left behind
}

}  // namespace
}  // namespace hb
