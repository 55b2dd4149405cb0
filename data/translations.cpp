// The text table. Columns beyond the three display languages repeat the English text.
//
// Chinese texts that wrap join the characters of each word by U+2060 (word joiner, "\u2060"), so
// that no line breaks inside a word; the mark is never drawn.
#include "data/translations.h"

namespace hb {

namespace {

// Holds the game's texts as a constant table and looks them up by key, then glues finished texts
// together. Each row is built at compile time from a key and three texts; both lookups find the
// row through one shared scan and differ only in how they pick the column. The joining helpers
// look nothing up: they take texts that are already translated and use the language just to choose
// punctuation and spacing. Looked-up texts are views of string literals and stay valid for the
// whole run, while joined texts are new strings that the caller owns.
constexpr TranslationRow row(std::string_view key, std::string_view en, std::string_view zhHant,
                             std::string_view zhHans) {
    TranslationRow r{key, {}};
    // Slots 0 to 2 must match the values of Language, because tr() uses the enum value as the
    // index.
    r.texts[0] = en;
    r.texts[1] = zhHant;
    r.texts[2] = zhHans;
    // Without this fill, findTranslation would report columns 3 to 14 as found but hand back empty
    // texts.
    for (int i = 3; i < translationColumnCount; ++i) r.texts[i] = en;
    return r;
}

// The key is an identifier and may differ from the English text: "Pieces Type" shows "Piece
// Style". Changing a key breaks its callers, changing a text does not. Row order has no effect on
// lookups.
constexpr TranslationRow table[] = {
    // Start-up splash and main menu.
    row("Loading", "Loading", "載入中", "加载中"),
    row("Settings", "Settings", "設定", "设置"),
    row("More Games", "More Games", "更多遊戲", "更多游戏"),
    // City map.
    row("Play", "Play", "出征", "出征"),
    row("Challenge Again", "Challenge Again", "再次挑戰", "再次挑战"),
    row("Winning Rounds", "Winning Rounds", "勝局數", "胜局数"),
    // Settings scene.
    row("The Best of Three", "Best of Three", "三戰兩勝", "三战两胜"),
    row("Screen Scale Mode", "Screen Scale Mode", "螢幕縮放模式", "屏幕缩放模式"),
    row("Board Type", "Board Style", "棋盤樣式", "棋盘样式"),
    row("Pieces Type", "Piece Style", "棋子樣式", "棋子样式"),
    row("Forbid chasing", "Chasing Limit", "長捉限制", "长捉限制"),
    row("Can chase", "may chase", "可追", "可追"),
    row("steps", "steps", "步", "步"),
    row("Forbid keeping chasing", "No endless chasing", "禁止長捉", "禁止长捉"),
    row("No progress will be draw", "No progress ends in a draw", "久無進展判和", "久无进展判和"),
    // Screen scale mode scene.
    row("The changes will take effect",
        "The changes will take effect the next time the game starts.",
        "變\u2060更將\u2060於下\u2060次啟\u2060動遊\u2060戲時生\u2060效。",
        "更\u2060改将\u2060在下\u2060次启\u2060动游\u2060戏时生\u2060效。"),
    row("Auto", "Auto", "自動", "自动"),
    row("Keep Ratio", "Keep Ratio", "保持比例", "保持比例"),
    row("Stretch", "Stretch", "拉伸全螢幕", "拉伸全屏"),
    row("Close this game now", "Close the game now?", "要立即關閉遊戲嗎？", "要立即关闭游戏吗？"),
    row("Yes", "Yes", "是", "是"),
    row("Later", "Later", "稍後", "稍后"),
    row("Give up modification", "Discard Changes", "放棄修改", "放弃修改"),
    // The play screen's hint of whose turn it is.
    row("Your turn", "Your turn", "輪到你了", "轮到你了"),
    row("Thinking", "Thinking…", "思考中…", "思考中…"),
    // In-game dialogs, results and the play screen's panels.
    row("Surrender", "Surrender", "認輸", "认输"),
    row("Draw", "Draw", "和棋", "和棋"),
    row("Pause", "Pause", "暫停", "暂停"),
    row("Continue Playing", "Continue Playing", "繼續對弈", "继续对弈"),
    row("Back To Menu", "Back To Menu", "回主畫面", "回主画面"),
    row("New Round", "New Round", "重新開局", "重新开局"),
    row("Congratulation", "Congratulations!", "恭喜！", "恭喜！"),
    row("You have become the Torvale",
        "You have conquered every city and been crowned ruler of the land!",
        "你已攻\u2060下所\u2060有城\u2060池，登\u2060基\u2060稱\u2060王！",
        "你已攻\u2060下所\u2060有城\u2060池，登\u2060基\u2060称\u2060王！"),
    row("Player wins", "You win", "玩家獲勝", "玩家获胜"),
    row("Your opponent wins", "Your opponent wins", "對手獲勝", "对手获胜"),
    row("Match Result", "Match Result", "對局結果", "对局结果"),
    row("Play Again", "Play Again", "再來一局", "再来一局"),
    row("Next Match", "Next Match", "下一城", "下一城"),
    row("Round", "Round", "回合", "回合"),
    row("Request DRAW", "Offer a Draw", "求和", "求和"),
    row("Player", "Player", "玩家", "玩家"),
    row("Opponent", "Opponent", "對手", "对手"),
    // More-games scene.
    row("End Game", "Quit Game", "結束遊戲", "结束游戏"),
    // Texts of our own beyond those listed with the scenes.
    row("No other games", "There are no other games yet.",
        "目\u2060前還沒\u2060有其\u2060他遊\u2060戲。",
        "目\u2060前还没\u2060有其\u2060他游\u2060戏。"),
};

// Taken from the array itself, so a new row needs no count changed by hand.
constexpr int tableCount = static_cast<int>(sizeof(table) / sizeof(table[0]));

// Linear scan with an exact, case-sensitive comparison; if a key stood twice, the first row would
// win. The pointer leads into the constant table, so it stays valid.
const TranslationRow* findRow(std::string_view key) {
    for (const auto& r : table) {
        if (r.key == key) return &r;
    }
    return nullptr;
}

}  // namespace

// Hands out the table itself, not a copy; the caller must not free it.
TranslationTable translations() {
    return {table, tableCount};
}

// Codes must match in full: for the key "Yes", "zh-Hans" gives column 2, "pt" gives the English
// copy in column 3, and "zh" gives nothing.
std::optional<std::string_view> findTranslation(std::string_view key, std::string_view code) {
    const TranslationRow* r = findRow(key);
    if (r == nullptr) return std::nullopt;
    for (int i = 0; i < translationColumnCount; ++i) {
        if (translationColumnCodes[i] == code) return r->texts[i];
    }
    return std::nullopt;
}

// Indexes by the enum value without a range check, so l must be one of the three named languages.
std::string_view tr(std::string_view key, Language l) {
    const TranslationRow* r = findRow(key);
    return r == nullptr ? std::string_view{} : r->texts[static_cast<int>(l)];
}

std::string withColon(std::string_view label, std::string_view value, Language l) {
    return std::string(label) + (isChinese(l) ? "：" : ": ") + std::string(value);
}

std::string inBrackets(std::string_view text, Language l) {
    return isChinese(l) ? "（" + std::string(text) + "）" : "(" + std::string(text) + ")";
}

// The space is added even after an empty lead: in English, "" and "Draw" give " Draw".
std::string beforeText(std::string_view lead, std::string_view text, Language l) {
    return std::string(lead) + (isChinese(l) ? "" : " ") + std::string(text);
}

// Meant for texts without an ellipsis of their own; the "Thinking" row already ends in one and
// would get a second.
std::string trailingOff(std::string_view text, Language l) {
    return std::string(text) + (isChinese(l) ? "……" : " ...");
}

}  // namespace hb
