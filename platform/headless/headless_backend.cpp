// The headless back end: no window, no audio device, drawing only for screenshots.
// Sounds that would play are recorded by the Sound object.
#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_parts.h"

#include <filesystem>
#include <system_error>

namespace hb {

namespace {

// Loads a sound when its file exists and is not empty; plays nothing.
class SilentAudio final : public AudioOut {
  public:
    int load(const std::string& path) override {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec) ||
            std::filesystem::file_size(path, ec) == 0 || ec) {
            return 0;
        }
        return ++count_;
    }
    void play(int, int) override {}
    void stop(int) override {}
    bool isPlaying(int) const override { return false; }

  private:
    int count_ = 0;
};

class HeadlessBackend final : public Backend {
  public:
    explicit HeadlessBackend(const PlatformOptions& o) {
        if (!libs_.ok()) return;
        assets_ = makeSdlAssets(o.assetRoot);
        canvas_ = std::make_unique<OffscreenCanvas>(*assets_);
    }
    bool ok() const { return libs_.ok(); }
    const std::string& error() const { return libs_.error(); }
    AssetSource& assets() override { return *assets_; }
    AudioOut& audio() override { return audio_; }
    bool screenshot(const Group& root, const ScreenMetrics& m, const std::string& path,
                    std::string& error) override {
        return canvas_->shot(root, m, path, error);
    }

  private:
    // Declared first: the libraries outlive everything drawn with them.
    SdlLibraries libs_;
    SilentAudio audio_;
    std::unique_ptr<AssetSource> assets_;
    std::unique_ptr<OffscreenCanvas> canvas_;
};

}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend(const PlatformOptions& options, std::string& error) {
    auto backend = std::make_unique<HeadlessBackend>(options);
    if (!backend->ok()) {
        error = backend->error();
        return nullptr;
    }
    return backend;
}

}  // namespace hb
