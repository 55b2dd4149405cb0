// The city map: the campaign's 100 cities on a snaking path that the finger scrolls sideways,
// the step animation on arrival from a match, and "Play" or "Challenge Again".
#include <algorithm>
#include <array>

#include "app/documents.h"
#include "app/match_file.h"
#include "app/platform/scene_change.h"
#include "app/platform/session.h"
#include "app/settings.h"
#include "campaign/campaign.h"
#include "data/capital_list.h"
#include "data/translations.h"
#include "scenes/common/ui.h"
#include "scenes/gameSites/city_layout.h"
#include "scenes/registry.h"

namespace hb {
namespace {

// Builds the whole campaign map once from finishedCityIndex and afterwards only moves it,
// recolours it and changes alphas. The pictures a step may need are created in advance, visible or
// at alpha 0, so winning or losing a city is a cross-fade between objects that already exist. On
// show the map scrolls to the last conquered city, plays the step if a match has just ended, and
// starts listening to touch, wheel and orientation; on hide it stops. The group's x and the
// entries' cityPosX must move together, because scroll limits and name plates are computed from
// both.
constexpr Color nameBrown{0.6f, 0.4f, 0.3f, 1};
constexpr Color nameGold = ui::gold;
constexpr Color nameGreyBlue{0.4f, 0.5f, 0.6f, 1};
constexpr Color darkGreen{0.1f, 0.35f, 0.15f, 1};
// Every name stands on a plate of its own that keeps it clear of the ring and in contrast with
// its colour: paper under the brown and grey-blue names, walnut under the gold one. A plate reaches
// at most a little beyond its disc; a longer name is set smaller until it fits. Near the screen's
// edges (inside the safe area) a plate slides inwards by up to that overhang, so a name whose disc
// is in view is read whole.
enum class CityState { conquered, next, later };
constexpr float discWidth = 96;
constexpr float plateOverhang = 8;
constexpr float platePadding = 6;
struct PlateLook {
    Color name, fill, stroke;
};
PlateLook plateLook(CityState state) {
    switch (state) {
        case CityState::conquered:
            return {nameBrown, {0.95f, 0.91f, 0.81f, 0.95f}, {0.66f, 0.14f, 0.11f, 0.8f}};
        case CityState::next:
            return {nameGold, {0.29f, 0.17f, 0.08f, 0.95f}, {0.95f, 0.67f, 0, 1}};
        case CityState::later:
            break;
    }
    // The look for later cities stands after the switch, so the function returns a value on every
    // path.
    return {nameGreyBlue, {0.99f, 0.97f, 0.93f, 0.95f}, {0.4f, 0.5f, 0.6f, 0.7f}};
}
// All fades of a step share this time, so one picture goes as its counterpart comes.
constexpr int stepTime = 800;
// How far one notch of the mouse wheel scrolls the map: half a column of cities.
constexpr float wheelStep = columnSpacing / 2;

// One city's place and display objects. cityPosX includes the current scroll, while cityPosY stays
// as built. A picture pointer is null where the city's state has no use for it: city 1 has no
// links, a conquered city no cityImg, and a later city no cityFinishedImg.
struct CityEntry {
    float cityPosX = 0, cityPosY = 0;
    Image* cityImg = nullptr;
    Image* cityFinishedImg = nullptr;
    Image* cityHighlightImg = nullptr;
    Image* cityLink = nullptr;
    Image* cityLinkHighlight = nullptr;
    Text* cityName = nullptr;
    Rect* namePlate = nullptr;
};

class GameSites final : public GameScene {
  public:
    void create(const SceneEvent&) override {
        // Registered here and not in show(), so a back press while the scene is still coming in is
        // reported as handled but does nothing, since shown_ is false.
        if (hasBackKey) {
            backKey_ = addKeyListener([this](const KeyEvent& k) {
                if (k.keyName != "back" || k.phase != KeyPhase::Down) return false;
                if (shown_) goBack();
                return true;
            });
        }
        device().setIdleTimer(false);
        readSystemOrientation(session(), device());
        const ScreenMetrics& m = screen();
        const bool portrait = !m.landscape;
        const ui::Insets in = ui::insets(*this);
        ui::background(*this, "playGameBackground.jpg", "playGameBackgroundP.jpg");
        resetRoundRecord(session().myGameSettings);

        // Read once and captured by value, so the button's text and what a tap does cannot
        // disagree.
        const bool complete = campaignComplete(session().myGameSettings);
        Button* main = ui::imageButton(
            *this, view(), "buttonM.png", 0, 0, text(complete ? "Challenge Again" : "Play"),
            fontSize(32, 42), [this, complete] {
                if (!shown_) return;
                session().sounds.playSelectItemSound();
                if (complete) {
                    startCampaignAgain(session().myGameSettings);
                    discardMatch(documentsFolder(), "the campaign starts again");
                    changeScene(*this, sceneRestartGame, SceneEffect::Fade, 100);
                } else {
                    changeScene(*this, scenePlayGame, SceneEffect::Fade, 100);
                }
            });
        ui::fitLabel(main);
        main->setPosition(m.screenOriginX + m.actualContentWidth - in.right - main->width() / 2 - 4,
                          main->height() / 2 + 4 + in.top);

        Button* back = ui::backButton(*this, 4, [this] {
            if (shown_) goBack();
        });

        Text* score = ui::label(
            *this, view(),
            withColon(text("Winning Rounds"), std::to_string(session().myGameSettings.highestScore),
                      session().language),
            fontSize(32, 42), darkGreen, true);
        // With the anchor at the left edge, x below is where the text begins, whatever its length.
        score->setAnchor(0, 0.5f);
        if (portrait) {
            score->setPosition(8, back->y + back->height() / 2 + 8 + score->height() / 2);
        } else {
            score->setPosition(back->x + back->width() / 2 + 36, back->y);
        }

        // The layout must be complete before buildCityMap(), which derives every position from it.
        // The score label must already be placed, because in portrait the map starts below it.
        layout_.citiesPerColumn = portrait ? 6 : 4;
        layout_.firstCityX = 128 + in.left;
        // The 54 matches the margin in dragTop(), so in portrait the drag band begins exactly at
        // the lower edge of the score label.
        layout_.firstCityY = portrait ? score->y + score->height() / 2 + 54 : 148;
        // With a content width of 960 and no inset this gives 960 - 116 = 844.
        layout_.lastCityMinX = m.contentWidth - columnSpacing / 2 - in.right;
        buildCityMap();
        // Needed on its own because scrollCityMap() returns early when nothing moves, and the
        // plates would then keep their unshifted places.
        keepNamesOnScreen();
    }

    void show(const SceneEvent& e) override {
        if (e.phase != ScenePhase::Did) return;
        session().currentScene = id();
        arriveFrom(*this, e.params);
        const int k = session().myGameSettings.finishedCityIndex;
        // Brings the last conquered city to the first column's x, as far as the limits allow. In
        // landscape without insets city 9 is built at x 592, so dx is 128 - 592 = -464. With no
        // city conquered the map stays at its start.
        if (k > 0 && k <= maxCityNo) scrollCityMap(layout_.firstCityX - cities_[k - 1].cityPosX);
        // Only an arrival from a match with a result is animated. A result other than these two
        // winners leaves the map as built.
        if (e.params.from && *e.params.from == scenePlayGame && e.params.result) {
            if (*e.params.result == winnerPlayer) animateCampaignStep(+1);
            if (*e.params.result == winnerCpu) animateCampaignStep(-1);
        }
        touch_ = addTouchListener([this](const TouchEvent& t) { return onTouch(t); });
        // The wheel scrolls as a drag does: turned away (or pushed right) the later cities come.
        wheel_ = addWheelListener([this](const WheelEvent& w) {
            scrollCityMap((w.dy - w.dx) * wheelStep);
            return true;
        });
        // Column length, insets and positions are worked out only in create(), so a changed
        // orientation restarts the scene instead of adjusting it.
        orientation_ = addOrientationListener([this](const OrientationEvent& o) {
            if (takeOrientationChange(session(), o)) restartScene(*this);
        });
        // From here on the buttons and the back key act; before this they are ignored.
        shown_ = true;
    }

    void hide(const SceneEvent& e) override {
        if (e.phase != ScenePhase::Will) return;
        // Cleared as soon as the scene begins to leave, so a second tap during the transition
        // cannot start another scene change.
        shown_ = false;
        dragging_ = false;
        // The ids are zeroed after removal so that none refers to a listener that is gone.
        // backKey_ is 0 already where there is no back key.
        for (ListenerId* id : {&orientation_, &backKey_, &touch_, &wheel_}) {
            removeListener(*id);
            *id = 0;
        }
        session().currentScene = SceneId::none;
    }

  private:
    // Both callers check shown_ first; a new caller has to do the same.
    void goBack() {
        session().sounds.playSelectItemSound();
        changeScene(*this, sceneMainMenu, SceneEffect::FromLeft, 100);
    }

    // A picture that is not shown still exists at alpha 0, ready for fade() to raise it.
    Image* image(Group& g, const char* file, float x, float y, bool shown) {
        Image* img = display().newImage(g, file, x, y);
        img->alpha = shown ? 1.f : 0.f;
        return img;
    }

    // Creates links, bases and names for all cities while the group's x is still 0, so positions
    // on screen and inside the group coincide. Links have a group of their own, created before the
    // bases so that the cities lie over them.
    void buildCityMap() {
        map_ = display().newGroup(view());
        Group* links = display().newGroup(*map_);
        Group* bases = display().newGroup(*map_);
        const int k = session().myGameSettings.finishedCityIndex;
        for (int i = 1; i <= maxCityNo; ++i) {
            CityEntry& c = cities_[i - 1];
            const CityPoint p = cityPosition(layout_, i);
            c.cityPosX = p.x;
            c.cityPosY = p.y;
            const bool conquered = i <= k, next = i == k + 1, afterNext = i == k + 2;
            // Link i joins city i - 1 to city i and sits at their midpoint, so the first city has
            // none.
            if (i >= 2) {
                const CityPoint prev = cityPosition(layout_, i - 1);
                const float lx = (prev.x + p.x) / 2, ly = (prev.y + p.y) / 2;
                // City k + 2 gets highlight pictures too, although they start hidden: after a loss
                // it was the next city a moment ago, and its highlight has to fade out.
                if (conquered || next || afterNext) {
                    c.cityLinkHighlight = image(*links, "cityLinkHighlight.png", lx, ly, next);
                    c.cityLinkHighlight->rotation = linkRotation(layout_, i);
                }
                c.cityLink = image(*links, "cityLink.png", lx, ly, !next);
                c.cityLink->rotation = linkRotation(layout_, i);
            }
            // The next city also gets the finished picture, hidden, because after a loss it was
            // conquered until now and fades from that look.
            if (conquered || next)
                c.cityFinishedImg = image(*bases, "cityBaseFinished.png", p.x, p.y, conquered);
            if (!conquered) c.cityImg = image(*bases, "cityBase.png", p.x, p.y, !next);
            if (conquered || next || afterNext) {
                c.cityHighlightImg = image(*bases, "cityBaseHighlight.png", p.x, p.y, next);
            }
            c.cityName = ui::label(*this, *bases, std::string(cityName(i, session().language)),
                                   fontSize(22, 26), nameGreyBlue, true);
            Text* t = c.cityName;
            // The text may take 96 + 16 - 12 = 100 units. With padding the widest plate is then
            // 112, which is 8 beyond the disc on each side.
            const float room = discWidth + 2 * plateOverhang - 2 * platePadding;
            t->setFitWidth(room);
            // Font size and width are read after setFitWidth(), so the plate takes the measure of
            // the fitted text. Half the height as corner radius gives it round ends.
            const float plateHeight = t->fontSize() + 2 * platePadding;
            c.namePlate = display().newRoundedRect(*bases, p.x, p.y, t->width() + 2 * platePadding,
                                                   plateHeight, plateHeight / 2);
            c.namePlate->setStrokeWidth(1.5f);
            // The plate was created after the text, since it needs the text's width, and would
            // otherwise cover it.
            t->toFront();
            t->setPosition(p.x, p.y);
            showState(c, conquered ? CityState::conquered
                         : next    ? CityState::next
                                   : CityState::later);
            // City 7's parts become "city7.base", "city7.name" and so on; pictures the city lacks
            // are skipped.
            const std::string tag = "city" + std::to_string(i);
            for (auto [o, part] : {std::pair<DisplayObject*, const char*>{c.cityImg, ".base"},
                                   {c.cityFinishedImg, ".finished"},
                                   {c.cityHighlightImg, ".highlight"},
                                   {c.cityLink, ".link"},
                                   {c.cityLinkHighlight, ".linkHighlight"},
                                   {c.cityName, ".name"},
                                   {c.namePlate, ".plate"}}) {
                if (o != nullptr) o->name = tag + part;
            }
        }
    }

    static void showState(CityEntry& c, CityState state) {
        const PlateLook look = plateLook(state);
        c.cityName->setFillColor(look.name);
        c.namePlate->setFillColor(look.fill);
        c.namePlate->setStrokeColor(look.stroke);
    }

    // The only place that moves the map after it is built. The distance is cut first, then applied
    // to the group and to every cityPosX alike; if the two drifted apart, limits and plates would
    // be wrong.
    void scrollCityMap(float dx) {
        dx = limitScroll(layout_, dx, cities_.front().cityPosX, cities_.back().cityPosX);
        if (dx == 0) return;
        map_->x += dx;
        for (CityEntry& c : cities_) c.cityPosX += dx;
        keepNamesOnScreen();
    }

    void keepNamesOnScreen() {
        const ScreenMetrics& m = screen();
        const ui::Insets in = ui::insets(*this);
        const float left = m.screenOriginX + in.left;
        const float right = m.screenOriginX + m.actualContentWidth - in.right;
        for (CityEntry& c : cities_) {
            const float half = c.namePlate->width() / 2;
            // How far this plate may slide: a 112 wide plate gets 56 - 48 = 8, and one no wider
            // than the disc gets 0 and stays centred.
            const float most = std::max(0.f, half - discWidth / 2);
            float shift = 0;
            // With the right edge at 960 and a 112 wide plate, a city at 910 overlaps by 6 and
            // shifts by -6; at 930 the overlap is 26 and the shift stops at -8.
            if (c.cityPosX + half > right) shift = -std::min(c.cityPosX + half - right, most);
            if (c.cityPosX - half < left) shift = std::min(left - (c.cityPosX - half), most);
            // Plates and names are children of the moving group, so its offset is taken off the
            // screen position again.
            const float x = c.cityPosX - map_->x + shift;
            c.namePlate->x = x;
            c.cityName->x = x;
        }
    }

    bool onTouch(const TouchEvent& t) {
        switch (t.phase) {
            case TouchPhase::Began:
                // Only the starting height decides whether this is a drag; once begun, it goes on
                // even if the finger leaves the band.
                dragging_ = t.y >= layout_.dragTop() && t.y <= layout_.dragBottom();
                lastX_ = t.x;
                break;
            case TouchPhase::Moved:
                if (dragging_) {
                    scrollCityMap(t.x - lastX_);
                    // Updated even when the limit swallowed the movement, so the map follows at
                    // once when the finger turns back.
                    lastX_ = t.x;
                }
                break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled:
                dragging_ = false;
                break;
        }
        return true;
    }

    // Fades one picture from `from` to `to`; links and pictures a state lacks are skipped.
    void fade(DisplayObject* o, float from, float to) {
        if (o == nullptr) return;
        o->alpha = from;
        transitions().to(o, {.time = stepTime, .alpha = to});
    }

    // Replays the change that led to the current state. finishedCityIndex and the pictures already
    // describe the time after the match, so each fade starts from the old look and ends at the
    // alpha buildCityMap() gave.
    void animateCampaignStep(int direction) {
        const int k = session().myGameSettings.finishedCityIndex;
        if (direction > 0) {
            if (k < 1 || k > maxCityNo) return;
            // City k has just been won; the array counts from 0, so its entry is k - 1.
            CityEntry& won = cities_[k - 1];
            fade(won.cityHighlightImg, 1, 0);
            fade(won.cityFinishedImg, 0, 1);
            fade(won.cityLinkHighlight, 1, 0);
            fade(won.cityLink, 0, 1);
            showState(won, CityState::conquered);
            // After the last city is won there is no next one to light up.
            if (k + 1 > maxCityNo) return;
            CityEntry& next = cities_[k];
            fade(next.cityHighlightImg, 0, 1);
            fade(next.cityImg, 1, 0);
            fade(next.cityLinkHighlight, 0, 1);
            fade(next.cityLink, 1, 0);
            showState(next, CityState::next);
        } else {
            // City k + 2 must exist, as its entry k + 1 is used below.
            if (k < 1 || k + 2 > maxCityNo) return;
            // With k = 4 after a loss, city 6 was next and turns back to later, while city 5 was
            // conquered and becomes next.
            CityEntry& lost = cities_[k + 1];
            fade(lost.cityHighlightImg, 1, 0);
            fade(lost.cityImg, 0, 1);
            fade(lost.cityLinkHighlight, 1, 0);
            fade(lost.cityLink, 0, 1);
            showState(lost, CityState::later);
            CityEntry& next = cities_[k];
            fade(next.cityHighlightImg, 0, 1);
            fade(next.cityFinishedImg, 1, 0);
            fade(next.cityLinkHighlight, 0, 1);
            fade(next.cityLink, 1, 0);
            showState(next, CityState::next);
        }
    }

    CityLayout layout_;
    std::array<CityEntry, maxCityNo> cities_{};
    Group* map_ = nullptr;
    ListenerId backKey_ = 0, orientation_ = 0, touch_ = 0, wheel_ = 0;
    // True from the end of show() until hide() begins.
    bool shown_ = false;
    bool dragging_ = false;
    // The finger's x at the last touch event used; the next move scrolls by the difference.
    float lastX_ = 0;
};

}  // namespace

void registerGameSites(Platform& p, Session& s) {
    registerGameScene<GameSites>(p, s, SceneId::gameSites);
}
}  // namespace hb
