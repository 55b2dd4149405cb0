// The one list of every generated asset: images, sounds and the tile font, with their sizes.
#pragma once

#include <cstddef>
#include <string_view>

namespace hb::assets {

enum class AssetKind : unsigned char { png, jpeg, mp3, font };

// An image sheet holds frameCount frames of frameWidth x frameHeight laid side by side from the
// left; a plain image is a sheet of one frame of its own size. Sounds carry their longest allowed
// duration instead of a size.
struct AssetEntry {
    std::string_view name;
    AssetKind kind;
    int width = 0;
    int height = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    int frameCount = 1;
    int maxMilliseconds = 0;
    // Fixtures exist for tests only and are never loaded by the shipped game.
    bool fixture = false;
};

constexpr AssetEntry image(std::string_view name, int w, int h) {
    return {name, AssetKind::png, w, h, w, h, 1, 0, false};
}
constexpr AssetEntry sheet(std::string_view name, int w, int h, int fw, int count) {
    return {name, AssetKind::png, w, h, fw, h, count, 0, false};
}
constexpr AssetEntry photo(std::string_view name, int w, int h) {
    return {name, AssetKind::jpeg, w, h, w, h, 1, 0, false};
}
constexpr AssetEntry sound(std::string_view name, int maxMs) {
    return {name, AssetKind::mp3, 0, 0, 0, 0, 1, maxMs, false};
}
constexpr AssetEntry fixtureImage(std::string_view name, int w, int h) {
    return {name, AssetKind::png, w, h, w, h, 1, 0, true};
}

inline constexpr int pieceFrameWidth = 81;
inline constexpr int pieceFrameHeight = 90;
inline constexpr int pieceKinds = 7;

inline constexpr AssetEntry assetManifest[] = {
    // Pieces: king, advisor, elephant, rook, knight, cannon, pawn.
    sheet("piecesRed.png", 567, 90, 81, 7),
    sheet("piecesBlack.png", 567, 90, 81, 7),
    image("pieceCover.png", 81, 90),
    sheet("pieces2Red.png", 567, 90, 81, 7),
    sheet("pieces2Black.png", 567, 90, 81, 7),
    image("piece2Cover.png", 81, 90),
    sheet("pieces3Red.png", 567, 90, 81, 7),
    sheet("pieces3Black.png", 567, 90, 81, 7),
    sheet("piece3Cover.png", 567, 90, 81, 7),

    // Boards: the 736 x 400 cell grid centred; portrait is landscape turned a quarter.
    image("playGameBoard.png", 760, 424),
    image("playGameBoardP.png", 424, 760),
    image("playGameBoard2.png", 760, 424),
    image("playGameBoard2P.png", 424, 760),
    image("playGameBoard3.png", 760, 424),
    image("playGameBoard3P.png", 424, 760),
    image("playGameBoard4.png", 760, 424),
    image("playGameBoard4P.png", 424, 760),

    // Full-screen backgrounds, stretched by the game.
    photo("playGameBackground.jpg", 1280, 800),
    photo("playGameBackgroundP.jpg", 800, 1280),
    photo("Palvik.jpg", 1280, 800),
    photo("PalvikP.jpg", 800, 1280),
    photo("moreGamesBase.jpg", 1280, 800),
    photo("moreGamesBaseP.jpg", 800, 1280),

    // Title, one image per language.
    image("appTitle2_en.png", 560, 180),
    image("appTitle2_cht.png", 560, 180),
    image("appTitle2_chs.png", 560, 180),

    // Play screen.
    image("infoBase.png", 340, 84),
    image("infoBaseHighlighted.png", 340, 84),
    image("flagPlayer.png", 96, 100),
    image("flagOpponent.png", 96, 100),
    image("roundTable.png", 264, 100),
    image("pieceHighlight.png", 90, 98),
    image("pieceLastMove.png", 90, 98),
    image("pauseIcon.png", 64, 64),
    image("pauseIconOver.png", 64, 64),
    image("spinnerSheet.png", 72, 73),
    sheet("spinnerInnerSheet.png", 577, 73, 72, 8),
    image("sandGlass.png", 40, 64),
    sheet("flagWithWind.png", 276, 73, 69, 4),
    image("gameResultBase.png", 540, 380),
    image("crown.png", 220, 150),

    // Plate buttons; the label is drawn by the game.
    image("buttonS.png", 180, 56),
    image("buttonSOver.png", 180, 56),
    image("buttonM.png", 240, 64),
    image("buttonMOver.png", 240, 64),
    image("buttonL.png", 380, 72),
    image("buttonLOver.png", 380, 72),

    // Round icon buttons.
    image("playIcon.png", 200, 200),
    image("playIconOver.png", 200, 200),
    image("settingIcon.png", 150, 150),
    image("settingIconOver.png", 150, 150),
    image("moreAppsIcon.png", 150, 150),
    image("moreAppsIconOver.png", 150, 150),
    image("leaderboardsIcon.png", 150, 150),
    image("leaderboardsIconOver.png", 150, 150),
    image("backIcon.png", 72, 72),
    image("backIconOver.png", 72, 72),
    image("soundOn.png", 64, 64),
    image("soundOff.png", 64, 64),
    image("cancelIcon.png", 48, 48),
    image("cancelIconOver.png", 48, 48),

    // City map.
    image("cityBase.png", 96, 96),
    image("cityBaseFinished.png", 96, 96),
    image("cityBaseHighlight.png", 96, 96),
    image("cityLink.png", 36, 72),
    image("cityLinkHighlight.png", 36, 72),

    // Settings screens.
    image("buttonChecked.png", 360, 64),
    image("buttonCheckedOver.png", 360, 64),
    image("checkedBoxSelected.png", 48, 48),
    image("checkedBoxUnselected.png", 48, 48),
    image("infoBaseS.png", 220, 48),
    image("itemBaseS.png", 64, 64),
    image("itemBaseLightS.png", 64, 64),
    image("itemBaseL.png", 240, 72),
    image("itemBaseLightL.png", 240, 72),
    image("scaleModeLetterbox.png", 240, 160),
    image("scaleModeZoomStretch.png", 240, 160),
    image("orientationInstruction.png", 560, 380),

    // The game-service emblem, the same neutral trophy for both services.
    image("Android_Game_Centre_logo.png", 256, 256),
    image("Apple_Game_Centre_logo.png", 256, 256),

    // More-games icons for the tests of that page.
    fixtureImage("moreGames_test1.png", 150, 150),
    fixtureImage("moreGames_test2.png", 150, 150),
    fixtureImage("moreGames_test3.png", 150, 150),

    // Tile numbers are set in this font.
    {"title.dat", AssetKind::font},

    // Sounds.
    sound("selectItem.mp3", 2000),
    sound("movePiece.mp3", 2000),
    sound("eatPiece.mp3", 2000),
    sound("forbidChasing.mp3", 2000),
    sound("startup.mp3", 3000),
};

// The folder under the build directory that holds an asset of this kind.
constexpr std::string_view assetFolder(AssetKind kind) {
    return kind == AssetKind::mp3 ? "sound" : "pic";
}

}  // namespace hb::assets
