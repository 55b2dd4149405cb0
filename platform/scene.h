// Named scenes and the scene manager that creates, shows, hides and destroys them.
//
// Scenes get create, show and hide (each "will" then "did") and destroy; changes carry an
// effect, a time and parameters for the scene entered; overlays may be modal.
//
// A scene change `gotoScene(name, options)`:
//   1. the scene is created if it is not loaded yet: its view group is made and create() runs;
//   2. the scene on screen gets hide(will), the new one show(will) with the parameters;
//   3. the effect runs for `time` ms on the frame clock (0 or no effect: until the next frame);
//   4. the old scene gets hide(did) and is put out of sight (it stays loaded until removed),
//      then the new one gets show(did).
// From step 1 on, currentName() is the new scene. A change asked for while another runs starts
// when that one has ended (only the latest such request is kept). Going to the scene already on
// screen does nothing: a scene that must be rebuilt goes through a bounce scene and removes
// itself from there.
//
// An overlay is a scene shown above the current one (showOverlay); with isModal the scene
// beneath gets no touches while it is open. It receives parent = the scene beneath in its
// events, calls parent->resumeGame() when it closes if it wants to, and is destroyed once
// hidden. A scene change closes an open overlay at once.
//
// removeScene destroys a loaded scene: destroy() runs, its view and every object in it go, and
// the timers and listeners it added through its own helpers are cancelled. The scene on screen
// cannot be removed; a scene taking part in a running change is removed when the change ends.
#pragma once

#include "platform/display.h"
#include "platform/events.h"
#include "platform/timers.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

class Platform;
class Transitions;
class Sound;
class Device;

// The parameters handed to the scene entered; each is optional.
struct SceneParams {
    std::optional<std::string> from = std::nullopt;  // the scene left
    std::optional<bool> showMessage = std::nullopt;
    std::optional<int> scaleModeMessage = std::nullopt;
    std::optional<int> result = std::nullopt;  // a winner code
    bool empty() const { return !from && !showMessage && !scaleModeMessage && !result; }
};

enum class SceneEffect : std::uint8_t {
    None,
    Fade,       // the old scene fades out, then the new one fades in
    CrossFade,  // both at once
    FromLeft,   // the new scene slides in over the old one from the left
    FromRight,
    FromTop,
    FromBottom,
    SlideLeft,  // both move left: the new one pushes the old one out
    SlideRight,
    FlipFadeOutIn,  // the old one folds up and fades, then the new one unfolds
};
// "none", "fade", "crossFade", "fromLeft", "fromRight", "fromTop", "fromBottom", "slideLeft",
// "slideRight", "flipFadeOutIn".
const char* sceneEffectName(SceneEffect effect);
std::optional<SceneEffect> sceneEffectFromName(std::string_view name);

struct SceneOptions {
    SceneEffect effect = SceneEffect::None;
    int time = 500;  // ms
    SceneParams params = {};
    bool isModal = false;  // overlays only
};

enum class ScenePhase : std::uint8_t { Will, Did };

struct SceneEvent {
    ScenePhase phase = ScenePhase::Will;  // create and destroy come in the Will phase only
    SceneParams params;                   // for create and show
    class Scene* parent = nullptr;        // for overlays: the scene beneath
};

// A scene: override what it needs. Build the display objects in create() (the constructor runs
// before the scene is attached); everything put in view() goes with the scene.
class Scene {
  public:
    virtual ~Scene() = default;
    virtual void create(const SceneEvent& event) { (void)event; }
    virtual void show(const SceneEvent& event) { (void)event; }
    virtual void hide(const SceneEvent& event) { (void)event; }
    virtual void destroy(const SceneEvent& event) { (void)event; }
    // Called by an overlay that closes over this scene, by convention.
    virtual void resumeGame() {}

    const std::string& name() const { return name_; }
    Group& view() const { return *view_; }
    Platform& platform() const { return *platform_; }
    Display& display() const;
    Timers& timers() const;
    Transitions& transitions() const;
    Events& events() const;
    Sound& sound() const;
    Device& device() const;
    const ScreenMetrics& screen() const;

    // Timers and listeners that end with the scene (and can be ended earlier by their handle).
    TimerHandle performWithDelay(int delayMs, TimerCallback callback, int iterations = 1);
    ListenerId addKeyListener(KeyListener listener);
    ListenerId addTouchListener(TouchListener listener);
    ListenerId addOrientationListener(OrientationListener listener);
    ListenerId addEnterFrameListener(FrameListener listener);
    ListenerId addSystemListener(SystemListener listener);
    ListenerId addHoverListener(HoverListener listener);
    ListenerId addWheelListener(WheelListener listener);
    bool removeListener(ListenerId id);

  private:
    friend class SceneManager;
    Platform* platform_ = nullptr;
    std::string name_;
    Group* view_ = nullptr;
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

class SceneManager {
  public:
    explicit SceneManager(Platform& platform);
    ~SceneManager();

    void registerScene(const std::string& name, SceneFactory factory);
    template <class T>
    void registerScene(const std::string& name) {
        registerScene(name, [] { return std::make_unique<T>(); });
    }
    bool isRegistered(const std::string& name) const { return factories_.count(name) != 0; }

    // False (with a message on stderr) for an unknown scene or the scene already on screen.
    bool gotoScene(const std::string& name, SceneOptions options = {});
    bool removeScene(const std::string& name);
    bool showOverlay(const std::string& name, SceneOptions options = {});
    bool hideOverlay(SceneEffect effect = SceneEffect::None, int time = 0);

    // "" when no scene has been entered yet.
    const std::string& currentName() const { return current_; }
    Scene* current() const { return find(current_); }
    const std::string& overlayName() const { return overlay_; }
    Scene* overlay() const { return overlay_.empty() ? nullptr : overlayScene_.get(); }
    Scene* find(const std::string& name) const;
    bool isLoaded(const std::string& name) const { return find(name) != nullptr; }
    std::vector<std::string> loadedNames() const;
    bool isChanging() const { return change_.active; }
    bool isOverlayChanging() const { return overlayChange_.active; }

    // Moves running changes to the frame time; the platform calls it once a frame.
    void advance(std::int64_t nowUs);
    // Deletes scenes destroyed since the last call (between events, like display objects).
    void collectGarbage();
    // Destroys every scene, for shutdown.
    void clear();

  private:
    enum class ChangeKind : std::uint8_t { Goto, ShowOverlay, HideOverlay };
    struct Change {
        bool active = false;
        ChangeKind kind = ChangeKind::Goto;
        SceneEffect effect = SceneEffect::None;
        std::int64_t startUs = 0, durationUs = 0;
        std::string from, to;
        SceneParams params;
    };
    // A change that starts now and runs for timeMs (at once with no effect).
    Change startChange(ChangeKind kind, SceneEffect effect, int timeMs, const std::string& to,
                       const SceneParams& params) const;
    std::unique_ptr<Scene> make(const std::string& name);
    void attach(Scene& scene, const std::string& name, Group& layer);
    void destroyScene(std::unique_ptr<Scene> scene);
    void applyGoto(float p);
    void applyOverlay(const Change& c, float p);
    void finishGoto();
    void finishOverlay();
    void closeOverlayNow();
    static void resetView(Group& view);

    Platform& platform_;
    std::map<std::string, SceneFactory> factories_;
    std::map<std::string, std::unique_ptr<Scene>> scenes_;
    std::string current_;
    std::unique_ptr<Scene> overlayScene_;
    std::string overlay_;
    Change change_;
    Change overlayChange_;
    std::optional<std::pair<std::string, SceneOptions>> queued_;
    std::vector<std::string> pendingRemoval_;
    std::vector<std::unique_ptr<Scene>> graveyard_;
    std::int64_t nowUs_ = 0;
    bool closingOverlay_ = false;
    bool shuttingDown_ = false;
};

}  // namespace hb
