// The demo scenes: everything the platform offers a scene, on one screen and in both orientations.
#include "scenes/demo/demo_scenes.h"

#include "platform/button.h"

#include <string>

namespace hb {

namespace {

// Shows the platform's features in two full scenes and an overlay that hand control to each other.
// The first scene draws texts, a sprite, a tween, a timer and a touch marker, and its buttons lead
// to the second scene or open the overlay. Each scene change passes the leaving scene's name, and
// the arriving scene removes that scene once it is fully shown. On a turn of the screen both full
// scenes empty their view and build it again, while listeners are added once, in create. Missing
// pictures are replaced by plain shapes.
const Color kInk{0.17f, 0.13f, 0.09f, 1};
const Color kGold{0.95f, 0.67f, 0, 1};
const Color kPaper{0.95f, 0.91f, 0.81f, 1};

// A background over the whole visible screen: the game's picture when it is there.
DisplayObject* makeBackground(Scene& s, const char* landscape, const char* portrait, Color plain) {
    const ScreenMetrics& m = s.screen();
    const char* file = m.landscape ? landscape : portrait;
    DisplayObject* bg;
    // Without the picture a plain rectangle of the same size stands in, so the scene needs no art
    // to run.
    if (s.display().hasImage(file)) {
        bg = s.display().newImageRect(s.view(), file, m.actualContentWidth, m.actualContentHeight);
    } else {
        // Made at 0, 0 because the setPosition shared by both branches centres it.
        Rect* r = s.display().newRect(s.view(), 0, 0, m.actualContentWidth, m.actualContentHeight);
        r->setFillColor(plain);
        bg = r;
    }
    bg->setPosition(m.centerX, m.centerY);
    return bg;
}

Button* makeButton(Scene& s, const std::string& label, std::function<void(Button&)> onRelease) {
    ButtonOptions o;
    // When the picture is missing defaultFile stays unset, and the button is described by its size
    // and label alone.
    if (s.display().hasImage("buttonM.png")) o.defaultFile = "buttonM.png";
    o.width = 220;
    o.height = 64;
    o.label = label;
    o.fontSize = 26;
    o.labelColor = kGold;
    o.labelOverColor = Color{0.4f, 0.2f, 0, 1};
    o.onRelease = std::move(onRelease);
    return s.display().newButton(s.view(), o);
}

Text* makeText(Scene& s, const std::string& text, float size, Color color, bool bold = false,
               bool embossed = false) {
    TextOptions o;
    o.text = text;
    o.fontSize = size;
    o.color = color;
    o.font = bold ? Font::systemBold() : Font::system();
    return embossed ? s.display().newEmbossedText(s.view(), o) : s.display().newText(s.view(), o);
}

// Keeps pointers to the few objects that listeners and the timer change later. They belong to the
// latest build, so each build has to set them again.
class DemoScene final : public Scene {
  public:
    void create(const SceneEvent&) override {
        // Loaded here and not in build, so the handle outlives every turn of the screen.
        selectSound_ = sound().load("selectItem.mp3");
        build();
        addOrientationListener([this](const OrientationEvent& e) {
            // A device lying flat says nothing about portrait or landscape, so the current layout
            // stays.
            if (!isFlat(e.type)) rebuild();
        });
        addKeyListener([this](const KeyEvent& e) {
            // False leaves other keys unhandled. The back key is claimed in every phase, but the
            // text changes only on the press.
            if (e.keyName != "back") return false;
            if (e.phase == KeyPhase::Down) status_->setText("The back key was pressed");
            return true;
        });
        addTouchListener([this](const TouchEvent& e) {
            // Touches that no object takes move the marker.
            touchMarker_->setPosition(e.x, e.y);
            touchMarker_->isVisible = e.phase != TouchPhase::Ended;
            return true;
        });
    }

    void show(const SceneEvent& e) override {
        // Called for both phases of the change. The work waits for Did, when the previous scene is
        // no longer needed on screen and can be removed.
        if (e.phase != ScenePhase::Did) return;
        if (e.params.from) platform().scenes().removeScene(*e.params.from);
        tick_ = performWithDelay(
            1000,
            [this](const TimerEvent& t) {
                // The count lives in the timer and not in the text: after a rebuild the new text
                // says 0 until the next tick, then goes on from the running count.
                timerText_->setText("Timer: " + std::to_string(t.count));
            },
            0);
    }

    void hide(const SceneEvent& e) override {
        // Stopped as soon as the scene starts to leave, so no tick reaches its texts afterwards.
        // The next show starts a new timer.
        if (e.phase == ScenePhase::Will) timers().cancel(tick_);
    }

    // Reached from the overlay's hide, which calls it on its parent scene.
    void resumeGame() override { status_->setText("The overlay closed"); }

  private:
    // Between the two calls the object pointers refer to removed objects, so nothing may use them
    // until build has set them. Listeners and the timer are not touched and must not be added in
    // build, or each turn would add another set.
    void rebuild() {
        view().removeChildren();
        build();
    }

    void build() {
        const ScreenMetrics& m = screen();
        // The background comes first because it covers the whole screen and later objects are
        // drawn over it.
        makeBackground(*this, "playGameBackground.jpg", "playGameBackgroundP.jpg", kPaper);
        showInsets();

        Text* title = makeText(*this, "Halfboard platform demo", 40, kInk, true, true);
        title->setEmbossColor(Color{1, 1, 1, 0.7f}, Color{0.5f, 0.35f, 0.2f, 0.7f});
        Text* en = makeText(*this, "English: the hidden-piece game", 28, kInk);
        Text* cht =
            makeText(*this, "繁體中文：半盤棋，翻開暗子", 28, Color{0.66f, 0.14f, 0.11f, 1});
        Text* chs = makeText(*this, "简体中文：半盘棋，翻开暗子", 28, Color{0.25f, 0.5f, 0.42f, 1});
        TextOptions wrapped;
        wrapped.text =
            "A wrapped, centred paragraph: turn the window with Ctrl+R, press Escape for the "
            "back key, tap the king to grey it.";
        wrapped.width = 360;
        wrapped.fontSize = 20;
        wrapped.align = TextAlign::Center;
        wrapped.color = kInk;
        Text* para = display().newText(view(), wrapped);
        timerText_ = makeText(*this, "Timer: 0", 24, kInk, true);
        TextOptions tiles;
        tiles.text = "3 4 5 ∞";
        tiles.font = Font::fromFile("title.dat");
        tiles.fontSize = 36;
        tiles.color = Color{0.5f, 0.5f, 0.1f, 1};
        Text* tileNumbers = display().newEmbossedText(view(), tiles);
        status_ = makeText(*this, "Ready", 22, Color{0.3f, 0.3f, 0.3f, 1});

        // A sprite: the waving flag, or a spinner drawn from shapes when the art is missing.
        DisplayObject* flag;
        if (display().hasImage("flagWithWind.png")) {
            const ImageSheet sheet = display().newImageSheet("flagWithWind.png", 69, 73, 4);
            Sprite* s = display().newSprite(view(), sheet, {1, 4, 500, 0});
            s->play();
            flag = s;
        } else {
            Rect* r = display().newRoundedRect(view(), 0, 0, 60, 60, 10);
            r->setFillColor(kGold);
            // 36000 degrees in 100000 ms is 100 turns at an average of one a second; nothing
            // restarts the spin after that.
            transitions().to(r, {.time = 100000, .rotation = 36000.f});
            flag = r;
        }

        // A tween: a piece that travels to and fro; a tap greys it.
        const bool pieces = display().hasImage("piecesRed.png");
        DisplayObject* piece;
        if (pieces) {
            piece =
                display().newImage(view(), display().newImageSheet("piecesRed.png", 81, 90, 7), 1);
        } else {
            // A corner radius of 40 on a side of 81 makes the square almost a circle.
            Rect* r = display().newRoundedRect(view(), 0, 0, 81, 81, 40);
            r->setFillColor(Color{0.91f, 0.77f, 0.56f, 1});
            r->setStrokeColor(Color{0.48f, 0.29f, 0.14f, 1});
            r->setStrokeWidth(4);
            piece = r;
        }
        // The raw pointer is captured by the piece's own listener, so it is not used for any other
        // object. Each tap switches the grey between 0 and 1.
        piece->addTapListener([piece](const TapEvent&) {
            piece->setDesaturate(piece->desaturate() > 0 ? 0 : 1);
            return true;
        });

        Button* fade = makeButton(*this, "Fade", [this](Button&) { go(SceneEffect::Fade); });
        Button* left =
            makeButton(*this, "From Left", [this](Button&) { go(SceneEffect::FromLeft); });
        Button* right =
            makeButton(*this, "From Right", [this](Button&) { go(SceneEffect::FromRight); });
        Button* overlay = makeButton(*this, "Overlay", [this](Button&) {
            sound().play(selectSound_, 1);
            platform().scenes().showOverlay(
                kDemoOverlay, {SceneEffect::Fade, 200, SceneParams{.from = name()}, true});
        });

        // Made last so that it lies above everything else, and hidden until a touch moves it.
        // Radius 12 on a side of 24 gives a full circle.
        touchMarker_ = display().newRoundedRect(view(), 0, 0, 24, 24, 12);
        touchMarker_->setFillColor(Color{0.66f, 0.14f, 0.11f, 0.6f});
        touchMarker_->isVisible = false;

        // One layout per orientation, computed here only.
        const float cx = m.centerX;
        // Each branch must set all three, as they have no starting value and are read after the
        // layout.
        float pieceFrom, pieceTo, pieceY;
        if (m.landscape) {
            title->setPosition(cx, 50);
            en->setPosition(cx - 200, 120);
            cht->setPosition(cx - 200, 165);
            chs->setPosition(cx - 200, 210);
            para->setPosition(cx - 200, 290);
            timerText_->setPosition(cx - 200, 370);
            status_->setPosition(cx - 200, 410);
            flag->setPosition(cx - 260, 480);
            tileNumbers->setPosition(cx - 130, 480);
            pieceFrom = cx - 380;
            pieceTo = cx - 20;
            pieceY = 570;
            fade->setPosition(cx + 250, 150);
            left->setPosition(cx + 250, 235);
            right->setPosition(cx + 250, 320);
            overlay->setPosition(cx + 250, 405);
        } else {
            title->setPosition(cx, 60);
            en->setPosition(cx, 130);
            cht->setPosition(cx, 175);
            chs->setPosition(cx, 220);
            para->setPosition(cx, 300);
            timerText_->setPosition(cx, 380);
            status_->setPosition(cx, 420);
            flag->setPosition(cx - 80, 490);
            tileNumbers->setPosition(cx + 60, 490);
            pieceFrom = cx - 200;
            pieceTo = cx + 200;
            pieceY = 580;
            fade->setPosition(cx - 130, 680);
            left->setPosition(cx + 130, 680);
            right->setPosition(cx - 130, 770);
            overlay->setPosition(cx + 130, 770);
        }
        // The tween names only its target, so the piece has to stand at the starting point first.
        // Its y is set here once and stays, since the swing changes x alone.
        piece->setPosition(pieceFrom, pieceY);
        swing(piece, pieceFrom, pieceTo);
    }

    // Tweens that chain through onComplete: to, back, and again.
    void swing(DisplayObject* o, float from, float to) {
        // Each finished run starts the next with the ends swapped. In landscape with cx 480 the
        // piece goes from 100 to 460, then from 460 to 100, with no end of its own.
        transitions().to(
            o, {.time = 1500,
                .x = to,
                .easing = Easing::InOutQuad,
                .onComplete = [this, from, to](DisplayObject& d) { swing(&d, to, from); }});
    }

    void showInsets() {
        const SafeAreaInsets& in = device().insets();
        const ScreenMetrics& m = screen();
        auto strip = [&](float x, float y, float w, float h) {
            // A side without an inset gives a strip of no width or height, which is skipped.
            if (w <= 0 || h <= 0) return;
            // Callers give the top-left corner while the rectangle is placed by its centre, so
            // half the size is added.
            Rect* r = display().newRect(view(), x + w / 2, y + h / 2, w, h);
            r->setFillColor(Color{0.66f, 0.14f, 0.11f, 0.25f});
        };
        const float left = m.screenOriginX, top = m.screenOriginY;
        const float w = m.actualContentWidth, h = m.actualContentHeight;
        // Dividing by the scale brings the inset into content units: 40 at scale 2 is a strip 20
        // high. Where two strips meet in a corner they overlap and look darker.
        strip(left, top, w, in.top / m.scaleY);
        strip(left, top + h - in.bottom / m.scaleY, w, in.bottom / m.scaleY);
        strip(left, top, in.left / m.scaleX, h);
        strip(left + w - in.right / m.scaleX, top, in.right / m.scaleX, h);
    }

    void go(SceneEffect effect) {
        sound().play(selectSound_, 1);
        // The name sent as `from` is what the second scene's show uses to remove this one.
        platform().scenes().gotoScene(kDemoSecondScene, {effect, 300, SceneParams{.from = name()}});
    }

    SoundHandle selectSound_;
    TimerHandle tick_;
    Text* timerText_ = nullptr;
    Text* status_ = nullptr;
    Rect* touchMarker_ = nullptr;
};

// Keeps no pointers to its display objects, so a turn of the screen can empty the view and build
// it again with nothing else to renew.
class DemoSecondScene final : public Scene {
  public:
    void create(const SceneEvent& e) override {
        build(e.params);
        addOrientationListener([this](const OrientationEvent& ev) {
            if (isFlat(ev.type)) return;
            view().removeChildren();
            // Empty parameters leave `from` unset, so the text then reads "Arrived from a turn of
            // the screen".
            build({});
        });
        addKeyListener([this](const KeyEvent& ev) {
            if (ev.keyName != "back") return false;
            // While the scene is still arriving or already leaving, the key is claimed but does
            // nothing, so it cannot start a second change during the first.
            if (ev.phase == KeyPhase::Down && shown_) back(SceneEffect::FromLeft);
            return true;
        });
    }
    void show(const SceneEvent& e) override {
        if (e.phase != ScenePhase::Did) return;
        shown_ = true;
        if (e.params.from) platform().scenes().removeScene(*e.params.from);
    }
    void hide(const SceneEvent& e) override {
        if (e.phase == ScenePhase::Will) shown_ = false;
    }

  private:
    void build(const SceneParams& params) {
        const ScreenMetrics& m = screen();
        makeBackground(*this, "moreGamesBase.jpg", "moreGamesBaseP.jpg",
                       Color{0.29f, 0.33f, 0.39f, 1});
        Text* title = makeText(*this, "Second scene", 44, kGold, true, true);
        // Heights are shares of the content height, so one layout serves both orientations. At 640
        // the title is at 128, the line below it at 188 and the buttons at 320, 405 and 490.
        title->setPosition(m.centerX, m.contentHeight * 0.2f);
        Text* from = makeText(*this, "Arrived from " + params.from.value_or("a turn of the screen"),
                              24, kInk);
        from->setPosition(m.centerX, m.contentHeight * 0.2f + 60);
        const float y0 = m.contentHeight * 0.5f;
        makeButton(*this, "Back: Fade", [this](Button&) {
            back(SceneEffect::Fade);
        })->setPosition(m.centerX, y0);
        makeButton(*this, "Back: From Left", [this](Button&) {
            back(SceneEffect::FromLeft);
        })->setPosition(m.centerX, y0 + 85);
        makeButton(*this, "Back: From Right", [this](Button&) {
            back(SceneEffect::FromRight);
        })->setPosition(m.centerX, y0 + 170);
    }
    void back(SceneEffect effect) {
        platform().scenes().gotoScene(kDemoScene, {effect, 300, SceneParams{.from = name()}});
    }
    // True from the end of the arrival to the start of the leaving; the back key works only in
    // between.
    bool shown_ = false;
};

class DemoOverlay final : public Scene {
  public:
    void create(const SceneEvent&) override {
        const ScreenMetrics& m = screen();
        // Centred 50 above the middle and 300 high, the panel reaches from 200 above to 100 below
        // it, which holds both texts.
        Rect* panel = display().newRoundedRect(view(), m.centerX, m.centerY - 50, 520, 300, 8);
        panel->setFillColor(Color{0.1f, 0.3f, 0.7f, 0.8f});
        panel->setStrokeColor(kGold);
        panel->setStrokeWidth(3);
        Text* t = makeText(*this, "A modal overlay", 36, Color{1, 1, 1, 1}, true);
        t->setPosition(m.centerX, m.centerY - 110);
        Text* hint = makeText(*this, "Tap the panel to close it", 24, Color{1, 1, 1, 1});
        hint->setPosition(m.centerX, m.centerY - 40);
        panel->addTapListener([this](const TapEvent&) {
            // Closing goes through the scene manager, and the parent hears of it from hide below.
            platform().scenes().hideOverlay(SceneEffect::FlipFadeOutIn, 300);
            return true;
        });
    }
    void hide(const SceneEvent& e) override {
        // Checking for Will makes the parent hear of one closing once and not in both phases. The
        // parent can be null, so it is tested before the call.
        if (e.phase == ScenePhase::Will && e.parent != nullptr) e.parent->resumeGame();
    }
};

}  // namespace

// Ties each scene class to the name that gotoScene and showOverlay use, so it has to run before
// startDemo.
void registerDemoScenes(Platform& platform) {
    platform.scenes().registerScene<DemoScene>(kDemoScene);
    platform.scenes().registerScene<DemoSecondScene>(kDemoSecondScene);
    platform.scenes().registerScene<DemoOverlay>(kDemoOverlay);
}

void startDemo(Platform& platform) {
    platform.device().setIdleTimer(false);
    // The empty parameters carry no `from`, so the first show has no earlier scene to remove.
    platform.scenes().gotoScene(kDemoScene, {SceneEffect::Fade, 400, {}});
}

}  // namespace hb
