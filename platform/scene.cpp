// The scene manager: loading and destroying scenes, changes with effects, and overlays.
#include "platform/scene.h"

#include "platform/log.h"
#include "platform/platform.h"

#include <algorithm>
#include <array>

namespace hb {

namespace {
// Takes scenes through their life: a factory makes one, attach() gives it a view, hooks announce
// the phases, and destruction parks the object until garbage is collected. Starting a change sets
// its record and sends the first hooks; advance() then poses the views from the elapsed frame time
// and, at the end, sends the closing hooks. Scene changes and overlays have separate records, so
// both can run in the same frame. Hooks may call back into the manager, which is why much of the
// code settles its state before a hook and looks scenes up again after it.
constexpr std::array<const char*, 10> kEffectNames = {
    "none",    "fade",       "crossFade", "fromLeft",   "fromRight",
    "fromTop", "fromBottom", "slideLeft", "slideRight", "flipFadeOutIn"};

// Eases out: fast at first, slowing towards the end. 0 gives 0, 0.5 gives 0.75 and 1 gives 1, so
// start and end poses are exact.
float outQuad(float t) {
    return t * (2 - t);
}
}  // namespace

const char* sceneEffectName(SceneEffect effect) {
    // The enum value is the index, so kEffectNames must keep the order and number of the
    // SceneEffect enumerators.
    return kEffectNames[static_cast<std::size_t>(effect)];
}

std::optional<SceneEffect> sceneEffectFromName(std::string_view name) {
    for (std::size_t i = 0; i < kEffectNames.size(); ++i) {
        // The match is exact, case included; the index found is cast back to the enum, relying on
        // the same order.
        if (name == kEffectNames[i]) return static_cast<SceneEffect>(i);
    }
    return std::nullopt;
}

// ---- Scene ----

Display& Scene::display() const {
    // platform_ is null until attach() sets it, so this accessor and the helpers below cannot be
    // used in a scene's constructor.
    return platform_->display();
}
Timers& Scene::timers() const {
    return platform_->timers();
}
Transitions& Scene::transitions() const {
    return platform_->transitions();
}
Events& Scene::events() const {
    return platform_->events();
}
Sound& Scene::sound() const {
    return platform_->sound();
}
Device& Scene::device() const {
    return platform_->device();
}
const ScreenMetrics& Scene::screen() const {
    return platform_->screen();
}

TimerHandle Scene::performWithDelay(int delayMs, TimerCallback callback, int iterations) {
    // Passing this as the owner is what lets destroyScene() cancel the timer through
    // cancelAllOf(); the listener helpers do the same for removeListenersOf().
    return platform_->timers().performWithDelay(delayMs, std::move(callback), iterations, this);
}
ListenerId Scene::addKeyListener(KeyListener l) {
    return platform_->events().addKeyListener(std::move(l), this);
}
ListenerId Scene::addTouchListener(TouchListener l) {
    return platform_->events().addTouchListener(std::move(l), this);
}
ListenerId Scene::addOrientationListener(OrientationListener l) {
    return platform_->events().addOrientationListener(std::move(l), this);
}
ListenerId Scene::addEnterFrameListener(FrameListener l) {
    return platform_->events().addEnterFrameListener(std::move(l), this);
}
ListenerId Scene::addSystemListener(SystemListener l) {
    return platform_->events().addSystemListener(std::move(l), this);
}
ListenerId Scene::addHoverListener(HoverListener l) {
    return platform_->events().addHoverListener(std::move(l), this);
}
ListenerId Scene::addWheelListener(WheelListener l) {
    return platform_->events().addWheelListener(std::move(l), this);
}
bool Scene::removeListener(ListenerId id) {
    return platform_->events().removeListener(id);
}

// ---- SceneManager ----

SceneManager::SceneManager(Platform& platform) : platform_(platform) {}

SceneManager::~SceneManager() {
    // Runs scene hooks and uses the display, events and timers, so those must outlive the manager.
    // Platform declares them before scenes_, and members are destroyed in reverse order.
    clear();
}

void SceneManager::registerScene(const std::string& name, SceneFactory factory) {
    // Registering a name again replaces its factory; a scene already loaded under that name stays
    // as it is.
    factories_[name] = std::move(factory);
}

Scene* SceneManager::find(const std::string& name) const {
    auto it = scenes_.find(name);
    // Searches loaded scenes only. An open overlay is held in overlayScene_, not in this map, and
    // is not found here.
    return it == scenes_.end() ? nullptr : it->second.get();
}

std::vector<std::string> SceneManager::loadedNames() const {
    std::vector<std::string> names;
    for (auto& [name, scene] : scenes_) names.push_back(name);
    return names;
}

std::unique_ptr<Scene> SceneManager::make(const std::string& name) {
    auto it = factories_.find(name);
    // An empty std::function counts as no factory, since calling one would throw.
    if (it == factories_.end() || !it->second) return nullptr;
    return it->second();
}

void SceneManager::attach(Scene& scene, const std::string& name, Group& layer) {
    scene.platform_ = &platform_;
    scene.name_ = name;
    scene.view_ = platform_.display().newGroup(layer);
    scene.view_->name = name;
    // Hidden until resetView() shows it, so a scene entered by gotoScene() runs its create() out
    // of sight.
    scene.view_->isVisible = false;
}

// Puts back every property the effects write, as each effect touches only some of them. A scene's
// own changes to these properties of its view are lost too; lasting offsets belong on objects
// inside the view.
void SceneManager::resetView(Group& view) {
    view.x = view.y = 0;
    view.xScale = view.yScale = 1;
    view.rotation = 0;
    view.alpha = 1;
    view.isVisible = true;
}

void SceneManager::destroyScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    // destroy() runs first, while the view, timers and listeners still exist. Callers have already
    // taken the scene out of scenes_ or overlayScene_, so the hook cannot find it there.
    scene->destroy(SceneEvent{});
    platform_.events().removeListenersOf(scene.get());
    platform_.timers().cancelAllOf(scene.get());
    scene->view_->removeSelf();
    platformNote("scene destroyed: " + scene->name_);
    // The scene may be running one of its own methods further up the stack, so the object is only
    // parked here and deleted by collectGarbage().
    graveyard_.push_back(std::move(scene));
}

bool SceneManager::gotoScene(const std::string& name, SceneOptions options) {
    // Keeps hooks run by clear() from loading new scenes during the teardown.
    if (shuttingDown_) return false;
    if (change_.active) {
        // Replaces any earlier request. The name is not checked yet, so true here means only
        // queued; an unknown name is reported when finishGoto() replays it.
        queued_ = std::make_pair(name, std::move(options));
        return true;
    }
    if (!isRegistered(name) && !isLoaded(name)) {
        platformError("no scene named \"" + name + "\"");
        return false;
    }
    if (name == current_) {
        platformNote("gotoScene: " + name + " is already on screen");
        return false;
    }
    // Closed before current_ changes, so the overlay's hide events still carry the old scene as
    // parent.
    if (overlayScene_) closeOverlayNow();

    // The change is active before create() runs, so a gotoScene() made from there is queued
    // instead of nesting.
    change_ = startChange(ChangeKind::Goto, options.effect, options.time, name, options.params);
    change_.from = current_;
    platformNote("gotoScene: " + name + " (" + sceneEffectName(options.effect) + ", " +
                 std::to_string(std::max(options.time, 0)) + " ms)");

    // The new scene is the current one from here on, also for an overlay its create() opens.
    const std::string previous = current_;
    current_ = name;
    if (!isLoaded(name)) {
        std::unique_ptr<Scene> made = make(name);
        if (!made) {
            // Rolls back the change and the name. An overlay closed above is not reopened.
            change_.active = false;
            current_ = previous;
            platformError("the factory of scene \"" + name + "\" made no scene");
            return false;
        }
        Scene* raw = made.get();
        attach(*raw, name, platform_.display().sceneLayer());
        // Stored before create() so that find() and current() already return the scene there.
        // Moving the unique_ptr leaves the object in place, so raw stays valid.
        scenes_[name] = std::move(made);
        SceneEvent e;
        e.params = options.params;
        raw->create(e);
    }
    Scene* target = find(name);
    if (target == nullptr) {  // it removed itself while being created
        change_.active = false;
        current_ = previous;
        return false;
    }
    resetView(target->view());
    // In front of the old scene, so that effects like fromLeft slide over it.
    target->view().toFront();
    // Sets the starting pose now, so the new view is not drawn at its final place before the first
    // advance(). With no effect it simply shows at once.
    applyGoto(0);
    if (Scene* old = find(change_.from)) old->hide(SceneEvent{ScenePhase::Will, {}, nullptr});
    // Looked up again because the old scene's hide() may have changed what is loaded.
    if ((target = find(name)) != nullptr) {
        SceneEvent e{ScenePhase::Will, options.params, nullptr};
        target->show(e);
    }
    return true;
}

// Poses both views for progress p from 0 to 1. Values are computed afresh from p, not added up, so
// skipped or repeated frames do no harm, and the screen size is read on each call. Either scene
// may be absent, as on the first change, when there is no old one.
void SceneManager::applyGoto(float p) {
    Scene* oldScene = find(change_.from);
    Scene* newScene = find(change_.to);
    Group* oldView = oldScene ? &oldScene->view() : nullptr;
    Group* newView = newScene ? &newScene->view() : nullptr;
    const ScreenMetrics& m = platform_.screen();
    const float w = m.actualContentWidth, h = m.actualContentHeight;
    const float e = outQuad(p);
    // Squeezes a view towards the middle of the screen. Scaling works from the view's origin, so x
    // makes up for it: with centerX 320 and q 0.5, x is 160 and the point at 320 lands on 160 +
    // 160 = 320.
    auto fold = [&](Group* v, float q) {
        if (v == nullptr) return;
        v->xScale = q;
        v->alpha = q;
        v->x = m.centerX * (1 - q);
    };
    switch (change_.effect) {
        case SceneEffect::None:
            break;
        case SceneEffect::Fade:
            // One fades out in the first half and the other in during the second: at p 0.25 the
            // old alpha is 0.5 and the new 0; at 0.75 the old is 0 and the new 0.5.
            if (oldView) oldView->alpha = p < 0.5f ? 1 - 2 * p : 0;
            if (newView) newView->alpha = p < 0.5f ? 0 : 2 * p - 1;
            break;
        case SceneEffect::CrossFade:
            if (oldView) oldView->alpha = 1 - p;
            if (newView) newView->alpha = p;
            break;
        case SceneEffect::FromLeft:
            if (newView) newView->x = -w * (1 - e);
            break;
        case SceneEffect::FromRight:
            // With w 640 and p 0.5, e is 0.75 and the view is 160 units from its place.
            if (newView) newView->x = w * (1 - e);
            break;
        case SceneEffect::FromTop:
            if (newView) newView->y = -h * (1 - e);
            break;
        case SceneEffect::FromBottom:
            if (newView) newView->y = h * (1 - e);
            break;
        case SceneEffect::SlideLeft:
            if (oldView) oldView->x = -w * e;
            if (newView) newView->x = w * (1 - e);
            break;
        case SceneEffect::SlideRight:
            if (oldView) oldView->x = w * e;
            if (newView) newView->x = -w * (1 - e);
            break;
        case SceneEffect::FlipFadeOutIn:
            if (p < 0.5f) {
                fold(oldView, 1 - 2 * p);
                if (newView) newView->alpha = 0;
            } else {
                if (oldView) oldView->alpha = 0;
                fold(newView, 2 * p - 1);
            }
            break;
    }
}

void SceneManager::applyOverlay(const Change& c, float p) {
    Scene* s = overlay();
    if (s == nullptr) return;
    Group& v = s->view();
    const ScreenMetrics& m = platform_.screen();
    const float w = m.actualContentWidth, h = m.actualContentHeight;
    // A hide plays the effect backwards: what slid in from the left slides out to the left.
    const float in = c.kind == ChangeKind::HideOverlay ? 1 - p : p;
    // The share of the screen still to travel. Hiding at p 0.25 gives in 0.75, eased to 0.9375, so
    // off is 0.0625: 40 units on a width of 640.
    const float off = 1 - outQuad(in);
    switch (c.effect) {
        case SceneEffect::None:
            break;
        // Only the overlay's view is posed, the scene beneath stays put, so both fades look alike
        // here, as do slideLeft and fromRight.
        case SceneEffect::Fade:
        case SceneEffect::CrossFade:
            v.alpha = in;
            break;
        case SceneEffect::FromLeft:
            v.x = -w * off;
            break;
        case SceneEffect::FromRight:
        case SceneEffect::SlideLeft:
            v.x = w * off;
            break;
        case SceneEffect::SlideRight:
            v.x = -w * off;
            break;
        case SceneEffect::FromTop:
            v.y = -h * off;
            break;
        case SceneEffect::FromBottom:
            v.y = h * off;
            break;
        case SceneEffect::FlipFadeOutIn:
            v.xScale = in;
            v.alpha = in;
            v.x = m.centerX * (1 - in);
            break;
    }
}

void SceneManager::finishGoto() {
    // Copied and marked inactive before any hook, since a hook may start the next change and
    // overwrite change_.
    const Change c = change_;
    change_.active = false;
    Scene* oldScene = find(c.from);
    Scene* newScene = find(c.to);
    if (newScene) resetView(newScene->view());
    if (oldScene) {
        resetView(oldScene->view());
        // Must follow resetView(), which makes the view visible.
        oldScene->view().isVisible = false;
        oldScene->hide(SceneEvent{ScenePhase::Did, {}, nullptr});
    }
    if ((newScene = find(c.to)) != nullptr) {
        newScene->show(SceneEvent{ScenePhase::Did, c.params, nullptr});
    }
    // Taken out first, because a hook may start another change and removeScene() would then add to
    // the list during the loop.
    auto pending = std::move(pendingRemoval_);
    pendingRemoval_.clear();
    for (const std::string& name : pending) {
        // A removal asked for the scene that is now on screen is dropped here.
        if (name != current_) removeScene(name);
    }
    // Runs after the removals, so a queued change to a scene just removed builds it anew. If a
    // hook has already started another change, the request waits for that one to end.
    if (queued_ && !change_.active) {
        auto q = std::move(*queued_);
        // Emptied before the call, as the scene's create() may queue a new request.
        queued_.reset();
        gotoScene(q.first, std::move(q.second));
    }
}

bool SceneManager::removeScene(const std::string& name) {
    // The overlay's name is tested first, so it wins over a loaded scene of the same name. It
    // closes at once, without an effect.
    if (!overlay_.empty() && name == overlay_) {
        closeOverlayNow();
        return true;
    }
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return false;
    if (change_.active && (name == change_.from || name == change_.to)) {
        // Both scenes are still being posed and owed their closing hooks; finishGoto() handles the
        // removal.
        pendingRemoval_.push_back(name);
        return true;
    }
    if (name == current_) {
        platformError("removeScene: \"" + name + "\" is on screen and stays");
        return false;
    }
    std::unique_ptr<Scene> scene = std::move(it->second);
    // Erased before destroy() runs, so the iterator is not used after a hook that may alter the
    // map.
    scenes_.erase(it);
    destroyScene(std::move(scene));
    return true;
}

bool SceneManager::showOverlay(const std::string& name, SceneOptions options) {
    if (shuttingDown_) return false;
    if (!isRegistered(name)) {
        platformError("no scene named \"" + name + "\"");
        return false;
    }
    if (overlayScene_) closeOverlayNow();
    // Makes a fresh scene even when one of that name is loaded, since overlays are kept apart from
    // scenes_.
    std::unique_ptr<Scene> made = make(name);
    if (!made) {
        platformError("the factory of scene \"" + name + "\" made no scene");
        return false;
    }
    attach(*made, name, platform_.display().overlayLayer());
    overlayScene_ = std::move(made);
    overlay_ = name;
    Scene* self = overlayScene_.get();
    resetView(self->view());
    overlayChange_ =
        startChange(ChangeKind::ShowOverlay, options.effect, options.time, name, options.params);
    if (options.isModal) platform_.events().setModal(&self->view(), self);
    applyOverlay(overlayChange_, 0);
    platformNote("showOverlay: " + name);
    SceneEvent e{ScenePhase::Will, options.params, current()};
    self->create(e);
    // create() may already have closed or replaced this overlay; then show() is skipped. show(did)
    // comes later, from finishOverlay().
    if (overlayScene_.get() == self) self->show(e);
    return true;
}

SceneManager::Change SceneManager::startChange(ChangeKind kind, SceneEffect effect, int timeMs,
                                               const std::string& to,
                                               const SceneParams& params) const {
    Change c;
    c.active = true;
    c.kind = kind;
    c.effect = effect;
    // The time of the latest advance(), not the real clock, so changes follow the frame steps.
    c.startUs = nowUs_;
    // Widened before multiplying: 3,000,000 ms is 3,000,000,000 us, too large for a 32-bit int.
    // Negative times count as 0.
    c.durationUs =
        effect == SceneEffect::None ? 0 : static_cast<std::int64_t>(std::max(timeMs, 0)) * 1000;
    c.to = to;
    c.params = params;
    return c;
}

bool SceneManager::hideOverlay(SceneEffect effect, int time) {
    if (!overlayScene_ || closingOverlay_) return false;
    if (overlayChange_.active && overlayChange_.kind == ChangeKind::HideOverlay) return false;
    // Sends show(did) before hide(will) and puts the view in its final pose.
    if (overlayChange_.active) finishOverlay();  // still appearing: let it arrive first
    // That show(did) may itself have closed the overlay.
    if (!overlayScene_) return false;
    overlayChange_ = startChange(ChangeKind::HideOverlay, effect, time, overlay_, {});
    platformNote("hideOverlay: " + overlay_);
    overlayScene_->hide(SceneEvent{ScenePhase::Will, {}, current()});
    return true;
}

void SceneManager::finishOverlay() {
    const Change c = overlayChange_;
    overlayChange_.active = false;
    if (!overlayScene_) return;
    if (c.kind == ChangeKind::ShowOverlay) {
        resetView(overlayScene_->view());
        overlayScene_->show(SceneEvent{ScenePhase::Did, c.params, current()});
        return;
    }
    // While set, hideOverlay() and closeOverlayNow() do nothing, so a hide(did) that asks to close
    // again cannot destroy the scene twice.
    closingOverlay_ = true;
    Scene* s = overlayScene_.get();
    s->view().isVisible = false;
    s->hide(SceneEvent{ScenePhase::Did, {}, current()});
    platform_.events().setModal(nullptr, nullptr);
    // Members are emptied and the flag lowered before destroy() runs, so that hook sees no overlay
    // and may open another.
    std::unique_ptr<Scene> done = std::move(overlayScene_);
    overlay_.clear();
    closingOverlay_ = false;
    destroyScene(std::move(done));
}

void SceneManager::closeOverlayNow() {
    if (!overlayScene_ || closingOverlay_) return;
    closingOverlay_ = true;
    // hideOverlay() has already sent hide(will) in this case, so it is not sent again.
    const bool hiding = overlayChange_.active && overlayChange_.kind == ChangeKind::HideOverlay;
    overlayChange_.active = false;
    Scene* s = overlayScene_.get();
    if (!hiding) s->hide(SceneEvent{ScenePhase::Will, {}, current()});
    s->view().isVisible = false;
    s->hide(SceneEvent{ScenePhase::Did, {}, current()});
    platform_.events().setModal(nullptr, nullptr);
    std::unique_ptr<Scene> done = std::move(overlayScene_);
    overlay_.clear();
    closingOverlay_ = false;
    destroyScene(std::move(done));
}

void SceneManager::advance(std::int64_t nowUs) {
    // Stored before any hook runs, so a change started by one begins at this frame's time.
    nowUs_ = nowUs;
    auto progress = [nowUs](const Change& c, bool& done) {
        const std::int64_t elapsed = nowUs - c.startUs;
        // Needs time to have passed, so a change of zero length still lasts until a later frame.
        // One of 500 ms started at 1,000,000 us is at 0.5 at 1,250,000 and done at 1,500,000.
        done = elapsed > 0 && elapsed >= c.durationUs;
        if (c.durationUs <= 0) return done ? 1.0f : 0.0f;
        return std::clamp(static_cast<float>(elapsed) / static_cast<float>(c.durationUs), 0.0f,
                          1.0f);
    };
    // Overlays go first. A scene change started by their closing hooks is seen below with no time
    // elapsed, so it stays at its start.
    if (overlayChange_.active) {
        bool done = false;
        const float p = progress(overlayChange_, done);
        applyOverlay(overlayChange_, p);
        if (done) finishOverlay();
    }
    if (change_.active) {
        bool done = false;
        const float p = progress(change_, done);
        applyGoto(p);
        if (done) finishGoto();
    }
}

void SceneManager::collectGarbage() {
    // A scene's destructor may cause more scenes to be parked. Each round moves the list out
    // before deleting, so it is not altered while being cleared.
    while (!graveyard_.empty()) {
        auto doomed = std::move(graveyard_);
        graveyard_.clear();
        doomed.clear();
    }
}

void SceneManager::clear() {
    shuttingDown_ = true;
    if (overlayScene_) closeOverlayNow();
    change_.active = false;
    queued_.reset();
    current_.clear();
    // Takes the first entry afresh each round, because a destroy() hook may remove other scenes
    // and invalidate a held iterator.
    while (!scenes_.empty()) {
        std::unique_ptr<Scene> s = std::move(scenes_.begin()->second);
        scenes_.erase(scenes_.begin());
        destroyScene(std::move(s));
    }
    collectGarbage();
    // Lowered again, with the factories kept, so scenes can be entered after a clear().
    shuttingDown_ = false;
}

}  // namespace hb
