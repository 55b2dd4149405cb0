// The SDL pieces the headless back end builds on, declared without SDL types.
// They are library start-up, the assets, and an off-screen canvas for the software renderer.
#pragma once

#include "platform/assets.h"
#include "platform/device.h"
#include "platform/display.h"

#include <memory>
#include <string>

namespace hb {

// Starts SDL's core, image and font libraries for as long as it lives.
class SdlLibraries {
  public:
    SdlLibraries();
    ~SdlLibraries();
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

  private:
    bool ok_ = false;
    std::string error_;
};

// Pictures from <assetRoot>/pic and fonts found through fontconfig.
std::unique_ptr<AssetSource> makeSdlAssets(const std::string& assetRoot);

// Draws the display tree on a surface with SDL's software renderer and saves it as PNG.
class OffscreenCanvas {
  public:
    // `assets` must come from makeSdlAssets.
    explicit OffscreenCanvas(AssetSource& assets);
    ~OffscreenCanvas();
    bool shot(const Group& root, const ScreenMetrics& metrics, const std::string& path,
              std::string& error);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hb
