// The capital list: its 100 rows, the given names, and the column each language reads.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/capital_list.h"

namespace hb {
namespace {

TEST(CapitalList, GivenRowsAndColumnChoice) {
    struct Case {
        int city;
        const char *romanised, *traditional, *simplified;
    };
    const Case cases[] = {
        {1, "Linzi", "臨淄", "临淄"},      {4, "Dailiang", "大樑", "大梁"},
        {15, "Guangling", "廣陵", "廣陵"}, {62, "Zichuan", "淄川", "甾川"},
        {68, "Madison", "麥城", "麦城"},   {100, "Jinling", "金陵", "金陵"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.city);
        EXPECT_EQ(cityName(c.city, Language::en), c.romanised);
        EXPECT_EQ(cityName(c.city, Language::zhHant), c.traditional);
        EXPECT_EQ(cityName(c.city, Language::zhHans), c.simplified);
    }
    // The city played next is number finishedCityIndex + 1.
    EXPECT_EQ(cityName(0 + 1, Language::en), "Linzi");
    EXPECT_EQ(cityName(99 + 1, Language::en), "Jinling");
}

TEST(CapitalList, AllRowsInCampaignOrder) {
    const char* const romanised[maxCityNo] = {
        "Linzi",     "Xianyang",  "Handan",    "Dailiang",  "Yingdu",    "ZhengCheng", "Qufu",
        "Luoyang",   "Suzhou",    "Yandu",     "Changan",   "Wancheng",  "Pengcheng",  "Changsha",
        "Guangling", "Linan",     "Bailu",     "Xuchang",   "Xiangyang", "Yecheng",    "Zibo",
        "XuanXian",  "Yizhou",    "Chibi",     "Gongan",    "Jianye",    "Liangzhou",  "Youzhou",
        "Xiangguo",  "Pingcheng", "Taiyuan",   "Songjiang", "Hangzhou",  "Fuzhou",     "Quanzhou",
        "Mingzhou",  "Gaojing",   "Zhongqing", "Liaoyang",  "Jinan",     "Tianjin",    "Zhuojun",
        "Fengtian",  "Yuzhang",   "Chengjing", "Nanhai",    "Jinyang",   "Baoding",    "Yangzhou",
        "Yanshi",    "Xingtai",   "Yongxian",  "Zoucheng",  "Kuiqiu",    "Bicheng",    "Guifang",
        "Weiyang",   "Hetao",     "Qingzhou",  "Julu",      "Biden",     "Zichuan",    "Hean",
        "Jiaozhou",  "Redang",    "Xiangjun",  "Huarong",   "Madison",   "Jian",       "Yiezhou",
        "Lianzhou",  "Tongzhou",  "Hongzhou",  "Xunyang",   "Maming",    "Puyang",     "Yamen",
        "Acheng",    "Chanzhou",  "Datong",    "Chengdu",   "Guangzhou", "Chengde",    "Shigang",
        "Huaxing",   "Dalian",    "Hueiji",    "Kaifeng",   "Gancheng",  "Anyang",     "Danyang",
        "Shouchun",  "Juyang",    "Lankao",    "Jiunan",    "Jingzhou",  "Nanyang",    "Xuzhou",
        "Linzhang",  "Jinling",
    };
    std::set<std::string_view> traditional;
    for (int k = 1; k <= maxCityNo; ++k) {
        SCOPED_TRACE(k);
        const CapitalRow& row = capitalList[k - 1];
        EXPECT_EQ(row.romanised, romanised[k - 1]);
        // Two Chinese characters of three bytes each, in both scripts.
        EXPECT_EQ(row.traditional.size(), 6u);
        EXPECT_EQ(row.simplified.size(), 6u);
        EXPECT_GE(static_cast<unsigned char>(row.traditional[0]), 0xE3);
        EXPECT_GE(static_cast<unsigned char>(row.simplified[0]), 0xE3);
        EXPECT_TRUE(traditional.insert(row.traditional).second) << "name used twice";
    }
}

TEST(CapitalList, EveryOtherLanguageAndOutOfRangeCities) {
    for (int k = 1; k <= maxCityNo; ++k) {
        EXPECT_EQ(cityNameColumn(capitalList[k - 1], Language::en), capitalList[k - 1].romanised);
    }
    for (int bad : {0, -1, maxCityNo + 1}) EXPECT_EQ(cityName(bad, Language::zhHans), "") << bad;
}

}  // namespace
}  // namespace hb
