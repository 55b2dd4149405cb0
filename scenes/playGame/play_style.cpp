// Style tables and text helpers of the play screen.
#include "scenes/playGame/play_style.h"

#include "data/translations.h"
#include "scenes/playGame/play_layout.h"

namespace hb {

// Picks the play screen's image files from fixed tables and shapes its label text. Both lookups
// index by the normalized type with no further check, so the normalizers must return 0 to 4 for
// boards and 0 to 3 for pieces. Rows 0 and 1 are equal in each table, so both indexes give the
// same look.
const BoardStyleFiles& boardStyleFiles(int boardType) {
    static const BoardStyleFiles files[5] = {
        {"playGameBoard.png", "playGameBoardP.png"},
        {"playGameBoard.png", "playGameBoardP.png"},
        {"playGameBoard2.png", "playGameBoard2P.png"},
        {"playGameBoard3.png", "playGameBoard3P.png"},
        {"playGameBoard4.png", "playGameBoard4P.png"},
    };
    return files[normalizedBoardType(boardType)];
}

const PieceStyleFiles& pieceStyleFiles(int piecesType) {
    static const PieceStyleFiles files[4] = {
        {"piecesRed.png", "piecesBlack.png", "pieceCover.png"},
        {"piecesRed.png", "piecesBlack.png", "pieceCover.png"},
        {"pieces2Red.png", "pieces2Black.png", "piece2Cover.png"},
        {"pieces3Red.png", "pieces3Black.png", "piece3Cover.png"},
    };
    return files[normalizedPiecesType(piecesType)];
}

// Puts a line break before each byte that starts a character, except the first. Two three-byte
// characters thus get one break, before byte 3, and an empty text stays empty.
std::string stackedText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A UTF-8 continuation byte belongs to the character before it.
        const bool continues = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (i > 0 && !continues) out += '\n';
        out += text[i];
    }
    return out;
}

std::string offerLabel(OfferButton button, Language language) {
    if (button == OfferButton::requestDraw) return std::string(tr(requestDrawKey, language));
    if (isChinese(language)) {
        return std::string(tr(playerKey, language)) + std::string(tr(surrenderKey, language));
    }
    return std::string(tr(surrenderKey, language));
}

}  // namespace hb
