// Style tables and text helpers of the play screen.
#include "scenes/playGame/play_style.h"

#include "data/translations.h"
#include "scenes/playGame/play_layout.h"

namespace hb {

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

float fontSizeFor(float other, float chinese) {
    return isChinese(language) ? chinese : other;
}

std::string offerLabel(OfferButton button) {
    if (button == OfferButton::requestDraw) return std::string(tr(requestDrawKey));
    if (isChinese(language)) return std::string(tr(playerKey)) + std::string(tr(surrenderKey));
    return std::string(tr(surrenderKey));
}

}  // namespace hb
