// The play screen's images per board and piece style, its colours and the offer button's label.
#pragma once

#include <string>
#include <string_view>

#include "data/language.h"
#include "platform/geometry.h"
#include "rules/match.h"

namespace hb {

struct BoardStyleFiles {
    const char* landscape;
    const char* portrait;
};
const BoardStyleFiles& boardStyleFiles(int boardType);

struct PieceStyleFiles {
    const char* red;
    const char* black;
    const char* cover;
};
const PieceStyleFiles& pieceStyleFiles(int piecesType);

inline constexpr Color goldText{0.95f, 0.67f, 0, 1};
inline constexpr Color pressedText{0.4f, 0.2f, 0, 1};
inline constexpr Color inkText{0.17f, 0.13f, 0.09f, 1};

// A text set upright in a column, one character a line: how Chinese reads when a label is turned
// a quarter turn.
std::string stackedText(std::string_view text);

// The label of the offer button; in Chinese the surrender reads "player surrenders".
std::string offerLabel(OfferButton button, Language language);

}  // namespace hb
