/*
 * Connects the host's lifecycle, network and store notices to the game controller. The handlers
 * enter through the stage's fromOutside and take the controller from the stage's root when the
 * notice arrives, not when they subscribe. A service whose pointer is null is skipped.
 */
#include "game/shell/lifecycle_hooks.h"

#include "game/shell/ads.h"
#include "host/lifecycle.h"
#include "host/network.h"
#include "host/store.h"

namespace game {

using plat::Clip;
using plat::Notice;

std::function<void()> fromOutside(Ads& a, std::function<void(Ads&)> fn) {
    // The stage is captured as a bare pointer, so it must outlive the returned function; its root
    // must be an Ads, since the cast is unchecked.
    plat::Stage* st = &a.stage();
    return
        [st, fn = std::move(fn)] { st->fromOutside([&] { fn(static_cast<Ads&>(st->root())); }); };
}

void subscribeLifecycle(Ads& a) {
    plat::LifecycleHub* life = a.sv.lifecycle;
    if (!life) return;
    life->subscribe(Notice::Activate, "onResume", fromOutside(a, [](Ads& g) { g.onResume(); }));
    life->subscribe(Notice::Activate, "handleActivate",
                    fromOutside(a, [](Ads& g) { g.handleActivate(); }));
    life->subscribe(Notice::Deactivate, "handleDeactivate",
                    fromOutside(a, [](Ads& g) { g.handleDeactivate(); }));
    plat::Stage* st = &a.stage();
    // Subscribed directly because this handler needs the key's name, and the functions made by
    // fromOutside take no argument.
    life->subscribe(Notice::Key, "handleKeys", [st](const std::string& key) {
        st->fromOutside([&] {
            Ads& g = static_cast<Ads&>(st->root());
            // Runs before the frame test below, so a frame change made in here decides whether the
            // dialog toggles.
            g.handleKeys(key);
            // The back key on the menu offers the exit dialog, and takes it away again.
            if ((key == "Back" || key == "Escape") && g.currentFrame() == 2) {
                Clip& dlg = g.ch("exitDlg");
                dlg.visible = !dlg.visible;
            }
        });
    });
}

void subscribeNetworkChanges(Ads& a) {
    plat::NetworkInfo* net = a.sv.network;
    if (!net) return;
    net->subscribeChange("isConnectionOn", fromOutside(a, [](Ads& g) { g.isConnectionOn(); }));
}

void subscribeStoreChanges(Ads& a) {
    plat::KeyValueStore* so = a.sv.store;
    if (!so) return;
    // Only the menu shows what is stored; a game under way keeps its own state.
    so->subscribeChange("offerContinue", fromOutside(a, [](Ads& g) {
                            if (g.currentFrame() == 2) g.offerContinue();
                        }));
}

void quitApplication(Ads& a) {
    if (a.sv.lifecycle) a.sv.lifecycle->quit();
}

void Ads::handleActivate() {
    if (sv.lifecycle) sv.lifecycle->keepAwake(true);
}

}  // namespace game
