// The capital list: romanised, Traditional and Simplified names of the campaign's cities.
#include "data/capital_list.h"

namespace hb {

// Holds the city names and looks them up by city number and language. cityName checks the number,
// picks the row and leaves the choice of column to cityNameColumn. A city's number is its
// position, counted from 1, so inserting or moving a row renames every city it shifts. The array
// size is tied to maxCityNo: surplus rows fail to compile, but missing ones do not and would leave
// entries without names at the end. Each row fills all its columns, even where both scripts write
// the name alike, because the lookup does not fall back from one column to another.
constexpr CapitalRow capitalList[maxCityNo] = {
    {"Linzi", "臨淄", "临淄"},       // 1
    {"Xianyang", "咸陽", "咸阳"},    // 2
    {"Handan", "邯鄲", "邯郸"},      // 3
    {"Dailiang", "大樑", "大梁"},    // 4
    {"Yingdu", "郢都", "郢都"},      // 5
    {"ZhengCheng", "鄭城", "郑城"},  // 6
    {"Qufu", "曲阜", "曲阜"},        // 7
    {"Luoyang", "洛陽", "洛阳"},     // 8
    {"Suzhou", "蘇州", "苏州"},      // 9
    {"Yandu", "燕都", "燕都"},       // 10
    {"Changan", "長安", "长安"},     // 11
    {"Wancheng", "宛城", "宛城"},    // 12
    {"Pengcheng", "彭城", "彭城"},   // 13
    {"Changsha", "長沙", "长沙"},    // 14
    {"Guangling", "廣陵", "廣陵"},   // 15
    {"Linan", "臨安", "临安"},       // 16
    {"Bailu", "白鹿", "白鹿"},       // 17
    {"Xuchang", "許昌", "许昌"},     // 18
    {"Xiangyang", "襄陽", "襄阳"},   // 19
    {"Yecheng", "鄴城", "邺城"},     // 20
    {"Zibo", "淄博", "淄博"},        // 21
    {"XuanXian", "宣縣", "宣县"},    // 22
    {"Yizhou", "益州", "益州"},      // 23
    {"Chibi", "赤壁", "赤壁"},       // 24
    {"Gongan", "公安", "公安"},      // 25
    {"Jianye", "建業", "建业"},      // 26
    {"Liangzhou", "涼州", "凉州"},   // 27
    {"Youzhou", "幽州", "幽州"},     // 28
    {"Xiangguo", "襄國", "襄国"},    // 29
    {"Pingcheng", "平城", "平城"},   // 30
    {"Taiyuan", "太原", "太原"},     // 31
    {"Songjiang", "松江", "松江"},   // 32
    {"Hangzhou", "杭州", "杭州"},    // 33
    {"Fuzhou", "福州", "福州"},      // 34
    {"Quanzhou", "泉州", "泉州"},    // 35
    {"Mingzhou", "明州", "明州"},    // 36
    {"Gaojing", "鎬京", "镐京"},     // 37
    {"Zhongqing", "中慶", "中庆"},   // 38
    {"Liaoyang", "遼陽", "辽阳"},    // 39
    {"Jinan", "濟南", "济南"},       // 40
    {"Tianjin", "天津", "天津"},     // 41
    {"Zhuojun", "涿郡", "涿郡"},     // 42
    {"Fengtian", "奉天", "奉天"},    // 43
    {"Yuzhang", "豫章", "豫章"},     // 44
    {"Chengjing", "盛京", "盛京"},   // 45
    {"Nanhai", "南海", "南海"},      // 46
    {"Jinyang", "晉陽", "晋阳"},     // 47
    {"Baoding", "保定", "保定"},     // 48
    {"Yangzhou", "揚州", "扬州"},    // 49
    {"Yanshi", "偃師", "偃师"},      // 50
    {"Xingtai", "邢臺", "邢台"},     // 51
    {"Yongxian", "雍縣", "雍县"},    // 52
    {"Zoucheng", "鄒城", "邹城"},    // 53
    {"Kuiqiu", "葵丘", "葵丘"},      // 54
    {"Bicheng", "畢城", "毕城"},     // 55
    {"Guifang", "鬼方", "鬼方"},     // 56
    {"Weiyang", "未央", "未央"},     // 57
    {"Hetao", "河套", "河套"},       // 58
    {"Qingzhou", "青州", "青州"},    // 59
    {"Julu", "鉅鹿", "巨鹿"},        // 60
    {"Zhaoge", "朝歌", "朝歌"},      // 61
    {"Zichuan", "淄川", "甾川"},     // 62
    {"Hean", "河安", "河安"},        // 63
    {"Jiaozhou", "交州", "交州"},    // 64
    {"Redang", "熱當", "热当"},      // 65
    {"Xiangjun", "象郡", "象郡"},    // 66
    {"Huarong", "華容", "华容"},     // 67
    {"Maicheng", "麥城", "麦城"},    // 68
    {"Jian", "吉安", "吉安"},        // 69
    {"Yiezhou", "沂州", "沂州"},     // 70
    {"Lianzhou", "連州", "连州"},    // 71
    {"Tongzhou", "通州", "通州"},    // 72
    {"Hongzhou", "洪州", "洪州"},    // 73
    {"Xunyang", "潯陽", "浔阳"},     // 74
    {"Maming", "馬鳴", "马鸣"},      // 75
    {"Puyang", "濮陽", "濮阳"},      // 76
    {"Yamen", "崖門", "崖门"},       // 77
    {"Acheng", "阿城", "阿城"},      // 78
    {"Chanzhou", "澶州", "澶州"},    // 79
    {"Datong", "大同", "大同"},      // 80
    {"Chengdu", "成都", "成都"},     // 81
    {"Guangzhou", "廣州", "广州"},   // 82
    {"Chengde", "承德", "承德"},     // 83
    {"Shigang", "石岡", "石冈"},     // 84
    {"Huaxing", "華興", "华兴"},     // 85
    {"Dalian", "大連", "大连"},      // 86
    {"Hueiji", "會稽", "会稽"},      // 87
    {"Kaifeng", "開封", "开封"},     // 88
    {"Gancheng", "贛城", "赣城"},    // 89
    {"Anyang", "安陽", "安阳"},      // 90
    {"Danyang", "丹陽", "丹阳"},     // 91
    {"Shouchun", "壽春", "寿春"},    // 92
    {"Juyang", "沮陽", "沮阳"},      // 93
    {"Lankao", "蘭考", "兰考"},      // 94
    {"Jiunan", "九南", "九南"},      // 95
    {"Jingzhou", "荊州", "荆州"},    // 96
    {"Nanyang", "南陽", "南阳"},     // 97
    {"Xuzhou", "徐州", "徐州"},      // 98
    {"Linzhang", "臨漳", "临漳"},    // 99
    {"Jinling", "金陵", "金陵"},     // 100
};

// Only the two Chinese languages have columns of their own; any other value, English included,
// gets the romanised name. Because of the default branch, a language added to the enum compiles
// without a change here and shows romanised names until it is given a case.
std::string_view cityNameColumn(const CapitalRow& row, Language l) {
    switch (l) {
        case Language::zhHant:
            return row.traditional;
        case Language::zhHans:
            return row.simplified;
        default:
            return row.romanised;
    }
}

std::string_view cityName(int cityNo, Language l) {
    // Numbers start at 1, so 0 is refused along with negative numbers and those above maxCityNo;
    // the result is then an empty view. The test must stay ahead of the lookup, where 0 would
    // become index -1.
    if (cityNo < 1 || cityNo > maxCityNo) return {};
    // City 4 is read from index 3, the Dailiang row, and gives 大樑 for zhHant, 大梁 for zhHans and
    // Dailiang otherwise. The view refers to the constant table's text, so it stays valid after
    // the call.
    return cityNameColumn(capitalList[cityNo - 1], l);
}

}  // namespace hb
