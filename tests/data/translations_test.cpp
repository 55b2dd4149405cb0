// The text table: every key a scene shows has its three texts, and the lookup has no fallback.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/translations.h"

namespace hb {
namespace {

// Every key the scenes look up, as they are listed with the scenes that show them.
const char* const keysInUse[] = {
    "Loading",
    "Settings",
    "More Games",
    "Play",
    "Challenge Again",
    "Winning Rounds",
    "The Best of Three",
    "Screen Scale Mode",
    "Board Type",
    "Pieces Type",
    "Forbid chasing",
    "Can chase",
    "steps",
    "Forbid keeping chasing",
    "No progress will be draw",
    "The changes will take effect",
    "Auto",
    "Keep Ratio",
    "Stretch",
    "Close this game now",
    "Yes",
    "Later",
    "Give up modification",
    "Your turn",
    "Thinking",
    "Surrender",
    "Draw",
    "Pause",
    "Continue Playing",
    "Back To Menu",
    "New Round",
    "Congratulation",
    "You have become the Torvale",
    "Player wins",
    "Your opponent wins",
    "Match Result",
    "Play Again",
    "Next Match",
    "Round",
    "Request DRAW",
    "Player",
    "Opponent",
    "End Game",
};

bool hasAsciiLetter(std::string_view s) {
    for (char ch : s) {
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) return true;
    }
    return false;
}

TEST(Translations, EveryKeyInUseHasItsThreeTexts) {
    for (const char* key : keysInUse) {
        SCOPED_TRACE(key);
        for (Language l : {Language::en, Language::zhHant, Language::zhHans}) {
            EXPECT_FALSE(tr(key, l).empty()) << languageCode(l);
        }
        // The Chinese texts are written in Chinese, not left in English.
        EXPECT_FALSE(hasAsciiLetter(tr(key, Language::zhHant)));
        EXPECT_FALSE(hasAsciiLetter(tr(key, Language::zhHans)));
    }
}

TEST(Translations, TableHasFifteenColumnsAndNoStrayKeys) {
    const std::set<std::string> inUse(std::begin(keysInUse), std::end(keysInUse));
    const TranslationTable table = translations();
    std::set<std::string> seen;
    for (int i = 0; i < table.count; ++i) {
        const TranslationRow& row = table.rows[i];
        SCOPED_TRACE(std::string(row.key));
        EXPECT_TRUE(seen.insert(std::string(row.key)).second) << "duplicate key";
        EXPECT_TRUE(inUse.count(std::string(row.key))) << "key no scene uses";
        for (std::string_view code : translationColumnCodes) {
            const auto text = findTranslation(row.key, code);
            ASSERT_TRUE(text.has_value()) << code;
            EXPECT_FALSE(text->empty()) << code;
        }
        EXPECT_EQ(findTranslation(row.key, "pt"), tr(row.key, Language::en));
    }
    EXPECT_EQ(seen, inUse);
}

TEST(Translations, FixedTextsAndNoFallback) {
    struct Case {
        const char* key;
        Language l;
        const char* text;
    };
    const Case cases[] = {
        {"Auto", Language::en, "Auto"},
        {"Auto", Language::zhHant, "自動"},
        {"Auto", Language::zhHans, "自动"},
        {"Back To Menu", Language::en, "Back To Menu"},
        {"Back To Menu", Language::zhHant, "回主畫面"},
        {"Back To Menu", Language::zhHans, "回主画面"},
    };
    for (const Case& c : cases) EXPECT_EQ(tr(c.key, c.l), c.text) << c.key;

    EXPECT_EQ(tr("No Such Key", Language::en), "");
    EXPECT_FALSE(findTranslation("No Such Key", "en").has_value());
    EXPECT_FALSE(findTranslation("Auto", "xx").has_value());

    // The current language drives the one-argument lookup.
    language = Language::zhHans;
    EXPECT_EQ(tr("Back To Menu"), "回主画面");
    language = Language::en;
    EXPECT_EQ(tr("Back To Menu"), "Back To Menu");
}

}  // namespace
}  // namespace hb
