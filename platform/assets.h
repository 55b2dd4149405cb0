// Where the display finds its pictures and lays out its texts.
// The SDL part of the platform implements it, so the display tree itself stays free of SDL.
#pragma once

#include "platform/display.h"

#include <optional>
#include <string>

namespace hb {

struct ImageInfo {
    int width = 0, height = 0;
};

class AssetSource {
  public:
    virtual ~AssetSource() = default;
    // The size of an image in `pic/`, loaded and cached on first use. A file that does not load
    // gives nothing, after one error message on stderr.
    virtual std::optional<ImageInfo> imageInfo(const std::string& file) = 0;
    // Whether `pic/` holds the file, without loading it and without a message.
    virtual bool hasImage(const std::string& file) = 0;
    // Breaks a text into lines of at most `wrapWidth` units (0: only at line breaks) and measures
    // them at `size` points.
    virtual TextLayout layoutText(const std::string& text, const Font& font, float size,
                                  float wrapWidth) = 0;
};

}  // namespace hb
