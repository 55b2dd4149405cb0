// The local game service's own screen: both boards side by side over the menu, closed by its
// close icon, a tap outside or the back key.
#include <string>
#include <vector>

#include "app/platform/scene_change.h"
#include "app/platform/session.h"
#include "app/platform/sounds.h"
#include "app/platform/startup.h"
#include "scenes/common/ui.h"
#include "scenes/registry.h"

namespace hb {
namespace {

// Lays a shaded, tappable layer over the screen and on it a panel with two boards read from the
// local game service. Everything is built once in create(), so scores that change while the
// overlay is open do not appear. The shade, the close icon and the back key all lead to close(),
// which lets only the first call through.
constexpr int rowsShown = 8;

class LeaderboardsOverlay final : public GameScene {
  public:
    void create(const SceneEvent&) override {
        const ScreenMetrics& m = screen();
        Rect* shade = display().newRect(view(), m.centerX, m.centerY, m.actualContentWidth,
                                        m.actualContentHeight);
        shade->setFillColor(0, 0, 0, 0.45f);
        shade->addTapListener([this](const TapEvent&) {
            close();
            return true;
        });
        const bool portrait = !m.landscape;
        const float panelW = portrait ? 600 : 900, panelH = portrait ? 860 : 600;
        Image* panel = display().newImage(view(), "gameResultBase.png", m.centerX, m.centerY);
        panel->setSize(panelW, panelH);
        // Reports taps on the panel as handled, so that they do not reach the shade below and
        // close the overlay.
        panel->addTapListener([](const TapEvent&) { return true; });
        Image* icon = display().newImage(view(), "leaderboardsIcon.png", m.centerX,
                                         m.centerY - panelH / 2 + 70);
        icon->setScale(0.6f);

        LocalGameService* service = session().localGameService();
        GameServiceLeaderboards* flows = session().leaderboards();
        // Without the service or its board ids the panel opens empty but can still be closed.
        if (service != nullptr && flows != nullptr) {
            const float top = icon->y + 70;
            if (portrait) {
                board(service->board(flows->ids().highestScore), false, m.centerX, top, 520);
                // In portrait the boards stand one above the other, the second (860 - 140) / 2 =
                // 360 units lower.
                board(service->board(flows->ids().highestCrownNo), true, m.centerX,
                      top + (panelH - 140) / 2, 520);
            } else {
                // Centres 420 apart and boards 380 wide leave a gap of 40 between the columns.
                board(service->board(flows->ids().highestScore), false, m.centerX - 210, top, 380);
                board(service->board(flows->ids().highestCrownNo), true, m.centerX + 210, top, 380);
            }
        }

        Button* cancel =
            ui::imageButton(*this, view(), "cancelIcon.png", 0, 0, "", 0, [this] { close(); });
        cancel->name = "closeButton";
        cancel->setPosition(m.centerX - panelW / 2 + 20 + cancel->width() / 2,
                            m.centerY - panelH / 2 + 20 + cancel->height() / 2);
        if (hasBackKey) {
            // The listener's id is not kept, because hide() removes all listeners of this scene
            // together.
            addKeyListener([this](const KeyEvent& k) {
                if (k.keyName != "back" || k.phase != KeyPhase::Down) return false;
                close();
                return true;
            });
        }
    }

    void hide(const SceneEvent& e) override {
        if (e.phase == ScenePhase::Will) events().removeListenersOf(this);
    }

  private:
    // One board: its heading, then rank, name and score of its best entries.
    void board(const std::vector<LocalGameService::Entry>& entries, bool crowns, float cx,
               float top, float width) {
        if (crowns) {
            Image* crown = display().newImage(view(), "crown.png", cx, top + 16);
            crown->setScale(0.3f);
        } else {
            ui::label(*this, view(), text("Winning Rounds"), fontSize(26, 30), ui::ink, true)
                ->setPosition(cx, top + 16);
        }
        const float size = fontSize(22, 24);
        float y = top + 64;
        // An empty board shows a dash under its heading instead of rows.
        if (entries.empty()) {
            ui::label(*this, view(), "-", size, ui::ink)->setPosition(cx, y);
            return;
        }
        // Shows the entries in the order received, at most rowsShown; the rank is just the
        // position in that list.
        for (int i = 0; i < static_cast<int>(entries.size()) && i < rowsShown; ++i) {
            const LocalGameService::Entry& e = entries[i];
            Text* rank = ui::label(*this, view(), std::to_string(i + 1) + ".", size, ui::ink, true);
            // Ranks are anchored at their right edge so the dots line up, and names start 12 units
            // further on.
            rank->setAnchor(1, 0.5f);
            rank->setPosition(cx - width / 2 + 36, y);
            Text* who = ui::label(*this, view(), e.alias, size, ui::ink);
            who->setAnchor(0, 0.5f);
            who->setPosition(cx - width / 2 + 48, y);
            // Shrinks a long name step by step to leave room for rank and score: on a 520 wide
            // board it may take 370. The size stops falling at about 12, so the loop ends even if
            // the name is still too wide.
            while (who->width() > width - 150 && who->fontSize() > 12) {
                who->setFontSize(who->fontSize() - 1);
            }
            Text* score = ui::label(*this, view(), std::to_string(e.score), size,
                                    {0.66f, 0.14f, 0.11f, 1}, true);
            score->setAnchor(1, 0.5f);
            score->setPosition(cx + width / 2 - 8, y);
            y += size + 16;
        }
    }

    void close() {
        // A second tap or key press during the fade would otherwise play the sound and ask to hide
        // an overlay again. The flag is not reset, so one instance closes once.
        if (closing_) return;
        closing_ = true;
        session().sounds.playSelectItemSound();
        platform().scenes().hideOverlay(SceneEffect::Fade, 100);
    }

    bool closing_ = false;
};

}  // namespace

void registerLeaderboards(Platform& p, Session& s) {
    registerGameScene<LeaderboardsOverlay>(p, s, SceneId::leaderboards);
}
}  // namespace hb
