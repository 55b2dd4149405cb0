// The more-games page: a grid of the other apps' icons from the catalogue, each opening its store
// page, and in exit mode (reached by the back key) the button that ends the game.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>

#include "app/debug_log.h"
#include "app/more_games.h"
#include "app/platform/scene_change.h"
#include "app/platform/session.h"
#include "app/platform/sounds.h"
#include "data/translations.h"
#include "scenes/common/ui.h"
#include "scenes/registry.h"

namespace hb {

namespace {

// Shows a grid of apps, and opens the store page of the one tapped after a short delay. create()
// makes only the background and the back key's listener; the grid and buttons wait for show(),
// because the scene's parameters decide there whether the page is in exit mode. That mode adds the
// button that ends the game and is handed on when a turn of the device restarts the page. shown_
// keeps the back and end buttons from acting once the page is leaving.
class MoreGames final : public GameScene {
  public:
    void create(const SceneEvent&) override {
        if (hasBackKey) {
            backKey_ = addKeyListener([this](const KeyEvent& k) {
                if (k.keyName != "back") return false;
                // In exit mode the key does nothing, yet is still consumed, so the page is left by
                // its buttons.
                if (shown_ && k.phase == KeyPhase::Down && !exitMode_) goBack();
                return true;
            });
        }
        readSystemOrientation(session(), device());
        ui::background(*this, "moreGamesBase.jpg", "moreGamesBaseP.jpg");
    }

    void show(const SceneEvent& e) override {
        if (e.phase != ScenePhase::Did) return;
        session().currentScene = id();
        arriveFrom(*this, e.params);
        // Must come before makeButtons(), which reads it. A caller that says nothing gets the
        // ordinary page.
        exitMode_ = e.params.showMessage.value_or(false);
        fillPage();
        makeButtons();
        orientation_ = addOrientationListener([this](const OrientationEvent& o) {
            if (!takeOrientationChange(session(), o)) return;
            SceneParams p;
            // Without this the rebuilt page would fall back to the ordinary mode and lose its end
            // button.
            p.showMessage = exitMode_;
            restartScene(*this, p);
        });
        shown_ = true;
    }

    void hide(const SceneEvent& e) override {
        if (e.phase != ScenePhase::Will) return;
        shown_ = false;
        removeListener(orientation_);
        removeListener(backKey_);
        orientation_ = backKey_ = 0;
        session().currentScene = SceneId::none;
    }

  private:
    bool portrait() const { return !screen().landscape; }

    void goBack() {
        session().sounds.playSelectItemSound();
        changeScene(*this, sceneMainMenu, SceneEffect::FromLeft, 200);
    }

    void fillPage() {
        std::filesystem::path file = session().moreGamesCatalogueFile;
        if (file.empty())
            file = std::filesystem::path(platform().assetRoot()) / "data" / "moreGames.json";
        std::string error;
        // Kept as a member because openLater() searches it again after this method has returned.
        catalogue_ = loadMoreGamesCatalogue(file, error);
        if (!catalogue_) {
            std::cerr << "halfboard: the more-games catalogue is not used: " << error << '\n';
            debugLog("moreGamesCatalogue:" + error);
            showNoGames();
            return;
        }
        // Nine places upright, ten on its side.
        const int columns = portrait() ? 3 : 5, rows = portrait() ? 3 : 2;
        constexpr float columnPitch = 192, rowPitch = 228, iconHeight = 164;
        const ScreenMetrics& m = screen();
        // Centres the columns and shifts them 8 to the right: upright with centerX 320, 320 - 192
        // + 8 = 136, so the columns stand at 136, 328 and 520.
        const float firstX = m.centerX - std::ceil((columns - 1) * columnPitch / 2) + 8;
        const float firstY = rowPitch / 2 + (portrait() ? 96 : 56);
        const auto page =
            moreGamesPage(*catalogue_, session().language, columns * rows,
                          [this](const std::string& f) { return display().hasImage(f); });
        // With an empty page the loop below runs zero times, so the message stands alone.
        if (page.empty()) showNoGames();
        const float size = fontSize(20, 24);
        for (int i = 0; i < static_cast<int>(page.size()); ++i) {
            const MoreGamesApp* app = page[i];
            // Fills row by row: with three columns, item 7 is in column 7 % 3 = 1 and row 7 / 3 =
            // 2.
            const float cx = firstX + (i % columns) * columnPitch;
            const float cy = firstY + (i / columns) * rowPitch;
            // A cell-wide icon starts at the cell's left edge; narrower ones stand centred over
            // their titles.
            Image* icon = display().newImage(view(), moreGamesIconFile(*app), cx, cy);
            icon->focusable = true;
            icon->name = "moreGamesIcon." + app->key;
            const std::string& title = *app->title(languageCode(session().language));
            TextOptions t;
            t.text = title;
            t.fontSize = size;
            t.font = Font::systemBold();
            t.width = 176;
            t.align = TextAlign::Center;
            t.color = ui::white;
            // White titles stay legible on the light page on a dark plate of their own.
            Rect* plate = display().newRoundedRect(view(), 0, 0, 184, 0, 8);
            plate->setFillColor(0.29f, 0.17f, 0.08f, 0.7f);
            Text* text = display().newText(view(), t);
            // A title of 18 or more by size() is taken to need two lines, so its centre drops half
            // a line. With cy 210 and size 20, a short title is centred at 210 + 82 + 10 + 4 =
            // 306, a long one at 316.
            text->setPosition(
                cx, cy + iconHeight / 2 + size / 2 + 4 + (title.size() >= 18 ? size / 2 : 0));
            // The plate was made before the text so that it lies behind it; its height has to wait
            // until the text has been laid out.
            plate->setSize(184, text->height() + 8);
            plate->setPosition(cx, text->y);
            // The handlers keep a copy of the key, so that they hold no pointer into the
            // catalogue.
            const std::string key = app->key;
            // The casts give the list one element type, so that icon and title can share the same
            // handler.
            for (DisplayObject* o :
                 {static_cast<DisplayObject*>(icon), static_cast<DisplayObject*>(text)}) {
                o->addTapListener([this, key](const TapEvent&) {
                    openLater(key);
                    return true;
                });
            }
        }
    }

    // A page without a catalogue says so, rather than stand empty.
    void showNoGames() {
        const ScreenMetrics& m = screen();
        const ui::Insets in = ui::insets(*this);
        TextOptions t;
        t.text = text("No other games");
        t.fontSize = fontSize(28, 32);
        t.font = Font::systemBold();
        // At most 560, less on a narrow screen: a content width of 640 without insets gives 480.
        t.width = std::min(m.contentWidth - 160 - in.left - in.right, 560.f);
        t.align = TextAlign::Center;
        t.color = ui::ink;
        Text* line = display().newText(view(), t);
        line->setPosition(m.centerX + (in.left - in.right) / 2, m.centerY);
        line->name = "noOtherGames";
    }

    void openLater(const std::string& key) {
        performWithDelay(200, [this, key](const TimerEvent&) {
            if (!catalogue_) return;
            // A key that is not found opens nothing.
            if (const MoreGamesApp* app = catalogue_->find(key)) {
                debugLog("openStorePage:" + key);
                openStorePage(session().storePageOpener, *app);
            }
        });
    }

    void makeButtons() {
        const float extraTop = portrait() ? 32 : 0;
        Button* back = ui::backButton(
            *this, 8,
            [this] {
                if (shown_) goBack();
            },
            extraTop);
        // The end button belongs to exit mode, which is entered by the back key, so both are
        // required.
        if (!exitMode_ || !hasBackKey) return;
        const ScreenMetrics& m = screen();
        const ui::Insets in = ui::insets(*this);
        Button* end = ui::imageButton(*this, view(), "buttonM.png", 0, back->y, text("End Game"),
                                      fontSize(28, 32), [this] {
                                          if (!shown_) return;
                                          // The key is given up first, so that it no longer
                                          // reaches this page while the game is ending.
                                          removeListener(backKey_);
                                          backKey_ = 0;
                                          endAppSoon(platform());
                                      });
        end->labelText()->setFont(Font::system());
        ui::fitLabel(end);
        // Set from the button's own width, 8 from the right inset; its y came from the back
        // button, which puts both on one line.
        end->x = m.contentWidth - end->width() / 2 - 8 - in.right;
    }

    // Empty until a catalogue has been loaded, and also when loading failed.
    std::optional<MoreGamesCatalogue> catalogue_;
    ListenerId backKey_ = 0, orientation_ = 0;
    bool exitMode_ = false;
    bool shown_ = false;
};

}  // namespace

void registerMoreGames(Platform& p, Session& s) {
    registerGameScene<MoreGames>(p, s, SceneId::moreGames);
}

}  // namespace hb
