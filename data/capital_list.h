// The 100 cities of the campaign, in campaign order, named in the three display languages.
#pragma once

#include <string_view>

#include "data/language.h"

namespace hb {

struct CapitalRow {
    std::string_view romanised;    // shown for English and every language but the two Chinese
    std::string_view traditional;  // shown for zh-Hant
    std::string_view simplified;   // shown for zh-Hans
};

constexpr int maxCityNo = 100;

// Row k - 1 is city number k; the city to play next is number finishedCityIndex + 1.
extern const CapitalRow capitalList[maxCityNo];

// The column of a row that a language reads.
std::string_view cityNameColumn(const CapitalRow& row, Language l);

// Name of city number cityNo (1..maxCityNo) in a language; empty outside that range.
std::string_view cityName(int cityNo, Language l);

}  // namespace hb
