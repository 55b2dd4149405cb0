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
    "No other games",
};

// Works on bytes. In UTF-8 every byte of a non-ASCII character is 0x80 or higher, so Chinese text
// can never match by accident. Digits, blanks and punctuation are let through, and an empty text
// gives false, so emptiness needs a check of its own.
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
            // tr gives an empty text for a key it does not know, so this catches a missing row as
            // well as a blank column.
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
    // Serves two checks: a failed insert shows a key that occurs twice, and the finished set is
    // compared with the keys in use.
    std::set<std::string> seen;
    for (int i = 0; i < table.count; ++i) {
        const TranslationRow& row = table.rows[i];
        SCOPED_TRACE(std::string(row.key));
        EXPECT_TRUE(seen.insert(std::string(row.key)).second) << "duplicate key";
        EXPECT_TRUE(inUse.count(std::string(row.key))) << "key no scene uses";
        for (std::string_view code : translationColumnCodes) {
            const auto text = findTranslation(row.key, code);
            // Stops the test when a column is missing, because the text is dereferenced on the
            // next line.
            ASSERT_TRUE(text.has_value()) << code;
            EXPECT_FALSE(text->empty()) << code;
        }
        // The "pt" column is expected to repeat the English text. An optional without a value
        // never equals a text, so a missing column would fail too.
        EXPECT_EQ(findTranslation(row.key, "pt"), tr(row.key, Language::en));
    }
    // The loop has already refused table keys that are not listed; this also fails for a listed
    // key that has no row.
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

    // The two lookups report a miss differently: tr gives an empty text, not the key itself, while
    // findTranslation gives no value, for an unknown key and an unknown column alike.
    EXPECT_EQ(tr("No Such Key", Language::en), "");
    EXPECT_FALSE(findTranslation("No Such Key", "en").has_value());
    EXPECT_FALSE(findTranslation("Auto", "xx").has_value());
}

TEST(Translations, ChineseTermsAndSeparators) {
    const TranslationTable table = translations();
    for (int i = 0; i < table.count; ++i) {
        const TranslationRow& row = table.rows[i];
        SCOPED_TRACE(std::string(row.key));
        const std::string_view hant = tr(row.key, Language::zhHant);
        const std::string_view hans = tr(row.key, Language::zhHans);
        // One word for the screen in each script: 螢幕 in Traditional, 屏幕 in Simplified.
        EXPECT_EQ(hant.find("屏"), std::string_view::npos) << hant;
        // Searching for one character as bytes is exact, because a UTF-8 sequence cannot match in
        // the middle of another character.
        EXPECT_EQ(hans.find("螢"), std::string_view::npos) << hans;
        // The no-break mark joins Chinese characters only; English breaks at its blanks.
        EXPECT_EQ(tr(row.key, Language::en).find("\u2060"), std::string_view::npos);
    }
    EXPECT_EQ(tr("Stretch", Language::zhHant), "拉伸全螢幕");

    struct Case {
        Language l;
        // Expected results of withColon, inBrackets, beforeText and trailingOff, in that order.
        // English uses ASCII marks with blanks, as in "Winning Rounds: 27" and "Pause ...".
        // Chinese uses full-width marks without blanks, and trails off with two ellipsis
        // characters in place of the three dots.
        std::string colon, brackets, lead, trailing;
    };
    const Case cases[] = {
        {Language::en, "Winning Rounds: 27", "(Linzi)", "(Linzi) Match Result", "Pause ..."},
        {Language::zhHant, "勝局數：27", "（臨淄）", "（臨淄）對局結果", "暫停……"},
        {Language::zhHans, "胜局数：27", "（临淄）", "（临淄）对局结果", "暂停……"},
    };
    // Indexed by the numeric value of Language, so the order must stay en, zhHant, zhHans, counted
    // from 0.
    const char* const city[] = {"Linzi", "臨淄", "临淄"};
    for (const Case& c : cases) {
        const char* name = city[static_cast<int>(c.l)];
        EXPECT_EQ(withColon(tr("Winning Rounds", c.l), "27", c.l), c.colon);
        EXPECT_EQ(inBrackets(name, c.l), c.brackets);
        // The joining function decides on the blank: English has one between the bracketed city
        // and the text, Chinese has none.
        EXPECT_EQ(beforeText(inBrackets(name, c.l), tr("Match Result", c.l), c.l), c.lead);
        EXPECT_EQ(trailingOff(tr("Pause", c.l), c.l), c.trailing);
    }
}

}  // namespace
}  // namespace hb
