// The capital list: its 100 rows, the given names, matching Chinese forms in both scripts, and
// the column each language reads.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "data/capital_list.h"

namespace hb {
namespace {

// Checks the table of capitals by fixed samples, by a full list of romanised names and by
// comparing the two Chinese scripts character by character. Cities are numbered from 1 to
// maxCityNo while capitalList is indexed from 0, so the loops read row k - 1. For the script
// comparison codePoints splits each name into characters, and simplifications gives the form
// expected at the same position. A renamed or moved city therefore has to be changed here as well
// as in the table.
TEST(CapitalList, GivenRowsAndColumnChoice) {
    struct Case {
        int city;
        const char *romanised, *traditional, *simplified;
    };
    const Case cases[] = {
        {1, "Linzi", "臨淄", "临淄"},
        {4, "Dailiang", "大樑", "大梁"},
        {15, "Guangling", "廣陵", "廣陵"},
        {62, "Zichuan", "淄川", "甾川"},
        {68, "Maicheng", "麥城", "麦城"},
        {100, "Jinling", "金陵", "金陵"},
        // Where the romanised name was not Chinese: the city's pinyin, or a former capital.
        {61, "Zhaoge", "朝歌", "朝歌"},
        {38, "Zhongqing", "中慶", "中庆"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.city);
        EXPECT_EQ(cityName(c.city, Language::en), c.romanised);
        EXPECT_EQ(cityName(c.city, Language::zhHant), c.traditional);
        EXPECT_EQ(cityName(c.city, Language::zhHans), c.simplified);
    }
    // The city played next is number finishedCityIndex + 1.
    EXPECT_EQ(cityName(0 + 1, Language::en), "Linzi");
    // With 99 cities finished the last one is next. At 100 the number would be 101, for which
    // cityName gives an empty name.
    EXPECT_EQ(cityName(99 + 1, Language::en), "Jinling");
}

TEST(CapitalList, AllRowsInCampaignOrder) {
    // Compared by position, so two swapped cities fail at both places. More names than maxCityNo
    // would not compile.
    const char* const romanised[maxCityNo] = {
        "Linzi",     "Xianyang",  "Handan",    "Dailiang",  "Yingdu",    "ZhengCheng", "Qufu",
        "Luoyang",   "Suzhou",    "Yandu",     "Changan",   "Wancheng",  "Pengcheng",  "Changsha",
        "Guangling", "Linan",     "Bailu",     "Xuchang",   "Xiangyang", "Yecheng",    "Zibo",
        "XuanXian",  "Yizhou",    "Chibi",     "Gongan",    "Jianye",    "Liangzhou",  "Youzhou",
        "Xiangguo",  "Pingcheng", "Taiyuan",   "Songjiang", "Hangzhou",  "Fuzhou",     "Quanzhou",
        "Mingzhou",  "Gaojing",   "Zhongqing", "Liaoyang",  "Jinan",     "Tianjin",    "Zhuojun",
        "Fengtian",  "Yuzhang",   "Chengjing", "Nanhai",    "Jinyang",   "Baoding",    "Yangzhou",
        "Yanshi",    "Xingtai",   "Yongxian",  "Zoucheng",  "Kuiqiu",    "Bicheng",    "Guifang",
        "Weiyang",   "Hetao",     "Qingzhou",  "Julu",      "Zhaoge",    "Zichuan",    "Hean",
        "Jiaozhou",  "Redang",    "Xiangjun",  "Huarong",   "Maicheng",  "Jian",       "Yiezhou",
        "Lianzhou",  "Tongzhou",  "Hongzhou",  "Xunyang",   "Maming",    "Puyang",     "Yamen",
        "Acheng",    "Chanzhou",  "Datong",    "Chengdu",   "Guangzhou", "Chengde",    "Shigang",
        "Huaxing",   "Dalian",    "Hueiji",    "Kaifeng",   "Gancheng",  "Anyang",     "Danyang",
        "Shouchun",  "Juyang",    "Lankao",    "Jiunan",    "Jingzhou",  "Nanyang",    "Xuzhou",
        "Linzhang",  "Jinling",
    };
    // Collects the Traditional names to find repeats: insert reports false in second when the name
    // is already there. Simplified names are not checked for repeats.
    std::set<std::string_view> traditional;
    for (int k = 1; k <= maxCityNo; ++k) {
        SCOPED_TRACE(k);
        const CapitalRow& row = capitalList[k - 1];
        EXPECT_EQ(row.romanised, romanised[k - 1]);
        // Two Chinese characters of three bytes each, in both scripts.
        EXPECT_EQ(row.traditional.size(), 6u);
        EXPECT_EQ(row.simplified.size(), 6u);
        // In UTF-8 a first byte from 0xE3 up rules out ASCII and two-byte characters; 臨, for
        // example, starts with 0xE8. The cast matters where char is signed, since the byte would
        // otherwise compare as a negative number.
        EXPECT_GE(static_cast<unsigned char>(row.traditional[0]), 0xE3);
        EXPECT_GE(static_cast<unsigned char>(row.simplified[0]), 0xE3);
        EXPECT_TRUE(traditional.insert(row.traditional).second) << "name used twice";
    }
}

// The code points of a UTF-8 text (well-formed, as the table's texts are).
std::u32string codePoints(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The first byte gives the length of the sequence. A continuation byte in this place would
        // be taken for the start of a two-byte character, hence the need for well-formed text.
        const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask keeps the value bits of the first byte, and each further byte adds six. For 大,
        // bytes E5 A4 A7: 0x5, then 0x164, then 0x5927.
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // The second condition keeps a sequence cut off at the end from being read past the text.
        for (int k = 1; k < len && i + k < s.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// Every Traditional character of the list that has a simplified form, with that form.
const char* const simplifications[][2] = {
    {"國", "国"}, {"壽", "寿"}, {"岡", "冈"}, {"師", "师"}, {"廣", "广"},
    {"慶", "庆"}, {"揚", "扬"}, {"晉", "晋"}, {"會", "会"}, {"業", "业"},
    {"樑", "梁"}, {"涼", "凉"}, {"潯", "浔"}, {"濟", "济"}, {"熱", "热"},
    {"畢", "毕"}, {"當", "当"}, {"縣", "县"}, {"臨", "临"}, {"臺", "台"},
    {"興", "兴"}, {"荊", "荆"}, {"華", "华"}, {"蘇", "苏"}, {"蘭", "兰"},
    {"許", "许"}, {"贛", "赣"}, {"連", "连"}, {"遼", "辽"}, {"鄒", "邹"},
    {"鄭", "郑"}, {"鄲", "郸"}, {"鄴", "邺"}, {"鎬", "镐"}, {"長", "长"},
    {"門", "门"}, {"開", "开"}, {"陽", "阳"}, {"馬", "马"}, {"鳴", "鸣"},
    {"麥", "麦"}, {"鉅", "巨"},  // the place keeps 巨, not the character's own simplified form 钜
};

TEST(CapitalList, ChineseFormsCorrespondInBothScripts) {
    // Two parallel strings: a character's position in the first is the position of its simplified
    // form in the second. This holds only while each entry of simplifications is a single
    // character; a longer one would shift all pairs after it.
    std::u32string traditionalOnly;
    std::u32string simplifiedOf;
    for (const auto& pair : simplifications) {
        traditionalOnly += codePoints(pair[0]);
        simplifiedOf += codePoints(pair[1]);
    }
    for (int k = 1; k <= maxCityNo; ++k) {
        SCOPED_TRACE(k);
        const CapitalRow& row = capitalList[k - 1];
        const std::u32string t = codePoints(row.traditional), s = codePoints(row.simplified);
        ASSERT_FALSE(t.empty());
        // Must stop the test on a mismatch, because the loop below indexes s by the length of t.
        ASSERT_EQ(t.size(), s.size()) << row.traditional << " / " << row.simplified;
        for (std::size_t i = 0; i < t.size(); ++i) {
            EXPECT_TRUE(t[i] >= 0x4E00 && t[i] <= 0x9FFF) << "not a Chinese character";
            // The names the list is given with keep their characters: 廣陵 in both scripts, and
            // 甾川 for 淄川.
            if (k == 15 || (k == 62 && i == 0)) continue;
            // A character without a pair is expected to be the same in both scripts. For 大樑, 大 is
            // not found and stays 大, while 樑 is found and gives 梁. A new city whose characters
            // differ between the scripts needs its pair added, or its row fails here.
            const std::size_t at = traditionalOnly.find(t[i]);
            const char32_t expected = at == std::u32string::npos ? t[i] : simplifiedOf[at];
            EXPECT_EQ(s[i], expected) << row.traditional << " / " << row.simplified;
            EXPECT_EQ(traditionalOnly.find(s[i]), std::u32string::npos)
                << row.simplified << " keeps a Traditional character";
        }
        // Romanised names are plain letters: a blank, hyphen, digit or accented letter fails.
        for (char ch : row.romanised) {
            EXPECT_TRUE((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) << row.romanised;
        }
    }
}

TEST(CapitalList, EveryOtherLanguageAndOutOfRangeCities) {
    for (int k = 1; k <= maxCityNo; ++k) {
        EXPECT_EQ(cityNameColumn(capitalList[k - 1], Language::en), capitalList[k - 1].romanised);
    }
    // Just outside both ends: 0 would mean row index -1 and 101 row index 100. An empty name is
    // expected, not a neighbouring row.
    for (int bad : {0, -1, maxCityNo + 1}) EXPECT_EQ(cityName(bad, Language::zhHans), "") << bad;
}

}  // namespace
}  // namespace hb
