// The more-games catalogue: reading it, the page a language shows, and store addresses that are
// only ever https:// and never change what is run.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/more_games.h"

namespace hb {
namespace {

// Follows the catalogue from its text to the store page it leads to. A catalogue is read from a
// file or a string, with any fault returned through `error`; moreGamesPage then picks its apps in
// a language's order, up to a number of cells and subject to an icon check that the test supplies.
// The last test needs no catalogue: it fills addresses from an app made by hand and passes an
// opener that only notes what it was given.
const std::filesystem::path fixture =
    std::filesystem::path(HB_SOURCE_DIR) / "tests/scenes/fixtures/moreGames.json";

// Copies the keys out of the page's pointers, keeping their order, so that a page can be compared
// with a plain list.
std::vector<std::string> keys(const std::vector<const MoreGamesApp*>& page) {
    std::vector<std::string> out;
    for (const MoreGamesApp* a : page) out.push_back(a->key);
    return out;
}

TEST(MoreGamesCatalogue, ThePageFollowsTheLanguageAndStopsAtTheFirstGap) {
    std::string error;
    const auto c = loadMoreGamesCatalogue(fixture, error);
    ASSERT_TRUE(c) << error;
    // Every icon exists but that of test4, the gap at which the English page stops after three
    // apps.
    auto icons = [](const std::string& f) { return f != "moreGames_test4.png"; };
    EXPECT_EQ(keys(moreGamesPage(*c, Language::en, 10, icons)),
              (std::vector<std::string>{"test1", "test2", "test3"}));
    EXPECT_EQ(keys(moreGamesPage(*c, Language::zhHant, 10, icons)),
              (std::vector<std::string>{"test3", "test2", "test1"}));
    EXPECT_EQ(keys(moreGamesPage(*c, Language::zhHans, 2, icons)),
              (std::vector<std::string>{"test2", "test1"}));
    // With every icon there, the entry without an icon no longer ends the page.
    EXPECT_EQ(moreGamesPage(*c, Language::en, 10, [](const std::string&) { return true; }).size(),
              4u);
}

TEST(MoreGamesCatalogue, AFullCatalogueFillsTenOrNineCellsAndAMissingTitleEndsIt) {
    // Twelve apps are more than either limit, so sizes of 10 and 9 can only come from the cap.
    // They have English and zh-Hans titles but none in zh-Hant, although all three orders list
    // them.
    std::string text = R"({"apps": [)";
    std::string order;
    for (int i = 1; i <= 12; ++i) {
        const std::string k = "k" + std::to_string(i);
        text += (i > 1 ? "," : "") + std::string(R"({"key": ")") + k +
                R"(", "titles": {"en": "App", "zh-Hans": "应用"}})";
        order += (i > 1 ? "," : "") + std::string("\"") + k + "\"";
    }
    text += R"(], "orders": {"other": [)" + order + R"(], "zh-Hans": [)" + order +
            R"(], "zh-Hant": [)" + order + "]}}";
    std::string error;
    const auto c = parseMoreGamesCatalogue(text, error);
    ASSERT_TRUE(c) << error;
    auto all = [](const std::string&) { return true; };
    EXPECT_EQ(moreGamesPage(*c, Language::en, 10, all).size(), 10u);
    EXPECT_EQ(moreGamesPage(*c, Language::zhHans, 9, all).size(), 9u);
    // The very first app lacks the title, so the page ends before its first cell.
    EXPECT_TRUE(moreGamesPage(*c, Language::zhHant, 10, all).empty()) << "no zh-Hant titles";
}

TEST(MoreGamesCatalogue, MalformedCataloguesAreRejectedWithTheirFault) {
    const std::pair<const char*, const char*> cases[] = {
        {"[1, 2", "not a JSON object"},
        {R"({"apps": {}})", "apps is not a list"},
        {R"({"apps": [{"key": "../../etc/passwd"}]})", "key must be"},
        {R"({"apps": [{"key": "a"}, {"key": "a"}]})", "appears twice"},
        {R"({"apps": [{"key": "a", "android": "com.x; rm -rf"}]})", "Android package"},
        {R"({"apps": [{"key": "a", "ios": "12a"}]})", "not digits"},
        {R"({"apps": [{"key": "a", "titles": {"en": 3}}]})", "not a text"},
        {R"({"apps": [], "orders": {"other": ["ghost"]}})", "lacks"},
    };
    for (const auto& [text, fault] : cases) {
        std::string error;
        EXPECT_FALSE(parseMoreGamesCatalogue(text, error)) << text;
        // Only a fragment of the message is compared, so the wording around it may change.
        EXPECT_NE(error.find(fault), std::string::npos) << text << " -> " << error;
    }
    std::string error;
    EXPECT_FALSE(loadMoreGamesCatalogue("/nonexistent/moreGames.json", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
    const auto shipped =
        loadMoreGamesCatalogue(std::filesystem::path(HB_SOURCE_DIR) / "data/moreGames.json", error);
    ASSERT_TRUE(shipped) << error;
}

TEST(StorePages, OnlySafeHttpsAddressesAreOpened) {
    MoreGamesApp app{"circle", "com.example.circle", "100000001", {}};
    // Each placeholder takes the app's own field: {android} the package, {ios} the number and
    // {k}'s value, {key}, the key.
    EXPECT_EQ(storeWebAddress("https://example.com/apps/{android}?id={ios}&k={key}", app),
              "https://example.com/apps/com.example.circle?id=100000001&k=circle");
    for (const char* bad :
         {"", "http://example.com/{android}", "file:///etc/passwd", "javascript:alert(1)",
          "https://", "https://a b", "https://x/\"$(reboot)\"", "https://x/`id`",
          "--new-window https://x", "https://x/{other}"}) {
        // The text must be refused both as a template to fill in and, on the next line, as an
        // address taken as it stands.
        EXPECT_FALSE(storeWebAddress(bad, app)) << bad;
        EXPECT_FALSE(isSafeWebAddress(bad)) << bad;
    }
    EXPECT_FALSE(openWebAddress("http://example.com")) << "refused before anything runs";
    bool opened = false;
    const StorePageOpener opener = [&](const MoreGamesApp& a) {
        // The value of the assignment is also the result: the opener notes whether the right app
        // arrived and reports that as its success.
        return opened = a.key == "circle";
    };
    EXPECT_TRUE(openStorePage(opener, app));
    EXPECT_TRUE(opened);
    // Having no opener is an ordinary case that gives false.
    EXPECT_FALSE(openStorePage(nullptr, app));
}

}  // namespace
}  // namespace hb
