// Line breaking (Chinese typography included) and texts fitted to their plates.
#include "platform/text_layout.h"
#include "platform/button.h"
#include "tests/platform/support.h"

#include <gtest/gtest.h>

#include <string>

namespace hb {
namespace {

// Every character is one unit wide, so widths below count characters.
float characters(const std::string& s) {
    float n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

std::string joinedLines(const std::string& text, float width) {
    const TextLayout l = wrapText(text, width, 10, characters);
    std::string out;
    for (const std::string& line : l.lines) out += (out.empty() ? "" : "|") + line;
    return out;
}

TEST(TextLayout, LinesBreakWhereTheRulesAllow) {
    struct Case {
        const char* text;
        float width;
        const char* lines;  // "|" between lines
    };
    const Case cases[] = {
        // A closing mark never starts a line: it takes the character before it along.
        {"一二三。", 3, "一二|三。"},
        {"變更將於下次啟動遊戲時生效。", 13, "變更將於下次啟動遊戲時生|效。"},
        {"你已攻下，所有城池", 4, "你已攻|下，所有|城池"},
        {"恭喜！", 2, "恭|喜！"},
        {"暫停……", 3, "暫|停……"},
        {"（臨淄）對局結果", 4, "（臨淄）|對局結果"},
        // An opening mark never ends a line.
        {"甲乙（丙丁）", 3, "甲乙|（丙|丁）"},
        {"「開始」遊戲", 3, "「開|始」遊|戲"},
        {"(可追 3 步)", 4, "(可追|3 步)"},
        // Characters joined by the no-break mark stay together; the mark is not drawn.
        {"你已攻下所有城池，登基稱王！", 12, "你已攻下所有城池，登基稱|王！"},
        {"你已攻下所有城池，登基稱\u2060王！", 12, "你已攻下所有城池，登基|稱王！"},
        {"你已攻下所有城池，登\u2060基\u2060稱\u2060王！", 12, "你已攻下所有城池，|登基稱王！"},
        {"登基\u2060稱王", 0, "登基稱王"},
        // Words break at blanks; numbers after Chinese stand apart; a unit wider than the line is
        // broken between any characters.
        {"No progress ends in a draw", 10, "No|progress|ends in a|draw"},
        {"禁止長捉 2/4", 5, "禁止長捉|2/4"},
        {"勝局數：27", 3, "勝局|數：|27"},
        {"abcdefgh", 3, "abc|def|gh"},
        {"一\n二", 0, "一|二"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(joinedLines(c.text, c.width), c.lines) << c.text << " at " << c.width;
    }
}

TEST(TextLayout, PlatesKeepAMarginAndTextsShrinkToFit) {
    EXPECT_FLOAT_EQ(plateTextWidth(240), 240 - 2 * 19.2f);
    EXPECT_FLOAT_EQ(plateTextWidth(100), 80);  // at least 10 units each side
    EXPECT_FLOAT_EQ(plateTextWidth(12), 0);

    auto proportional = [](float s) { return 15 * s; };  // 360 units at 24 points
    EXPECT_FLOAT_EQ(fittingFontSize(24, 400, proportional), 24);
    EXPECT_FLOAT_EQ(fittingFontSize(24, 302, proportional), 20);
    // Never below 60 % of the size, however long the text.
    EXPECT_FLOAT_EQ(fittingFontSize(24, 100, proportional), 24 * kSmallestFitShare);
    // Widths that are not proportional to the size still get the largest size that fits.
    auto offset = [](float s) { return 10 * s + 50; };
    EXPECT_FLOAT_EQ(fittingFontSize(24, 250, offset), 20);
    EXPECT_FLOAT_EQ(fittingFontSize(24, 256, offset), 20.5f);
}

TEST(TextLayout, FittedTextsAndButtonLabelsStayOnTheirPlates) {
    auto p = test::makePlatform();
    Display& d = p->display();
    TextOptions o;
    o.text = "No progress ends in a draw 12/20";
    o.fontSize = 24;
    Text* banner = d.newText(d.stage(), o);
    const float natural = banner->width();
    const float room = plateTextWidth(360);
    ASSERT_GT(natural, room);
    banner->setFitWidth(room);
    EXPECT_LE(banner->width(), room);
    EXPECT_LT(banner->fontSize(), 24);
    EXPECT_GE(banner->fontSize(), 24 * kSmallestFitShare);
    // The fit follows every later text, and a short text is set at its own size again.
    banner->setText("Draw 1/20");
    EXPECT_FLOAT_EQ(banner->fontSize(), 24);
    banner->setText("No progress ends in a draw 19/20");
    EXPECT_LE(banner->width(), room);

    ButtonOptions b;
    b.defaultFile = "btn.png";  // 100 units wide
    b.label = "Continue";
    b.fontSize = 28;
    Button* button = d.newButton(d.stage(), b);
    EXPECT_LT(button->labelText()->fontSize(), 28);
    EXPECT_LE(button->labelText()->width(), plateTextWidth(100));
    button->setLabel("OK");
    EXPECT_FLOAT_EQ(button->labelText()->fontSize(), 28);
    button->setLabel("Continue");
    EXPECT_LT(button->labelText()->fontSize(), 28);
    EXPECT_LE(button->labelText()->width(), plateTextWidth(100));
    button->setLabelWidth(0);  // no limit
    EXPECT_FLOAT_EQ(button->labelText()->fontSize(), 28);
}

}  // namespace
}  // namespace hb
