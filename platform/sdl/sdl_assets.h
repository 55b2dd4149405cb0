// Pictures and fonts on the SDL side: surfaces cached by file name, fonts by file, size and weight.
#pragma once

#include "platform/assets.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>

namespace hb {

// The font that covers both Chinese scripts, found once per process.
struct SystemFontFile {
    std::string path;  // empty when the system has no font at all
    int index = 0;
    bool coversChinese = false;
};
const SystemFontFile& systemFontFile();

class SdlAssets final : public AssetSource {
  public:
    explicit SdlAssets(std::string assetRoot);
    ~SdlAssets() override;

    std::optional<ImageInfo> imageInfo(const std::string& file) override;
    bool hasImage(const std::string& file) override;
    TextLayout layoutText(const std::string& text, const Font& font, float size,
                          float wrapWidth) override;

    // The picture as 32-bit RGBA, or nullptr when it does not load.
    SDL_Surface* surface(const std::string& file);
    // The font at a whole point size; nullptr only when the system has no font at all.
    TTF_Font* font(const Font& font, int pointSize);

  private:
    std::string picPath(const std::string& file) const;
    std::string root_;
    std::map<std::string, SDL_Surface*> surfaces_;
    std::map<std::string, TTF_Font*> fonts_;
    std::map<std::string, bool> missingFontFiles_;
};

}  // namespace hb
