#include "game/shell/lifecycle_hooks.h"

#include "game/shell/ads.h"
#include "host/lifecycle.h"
#include "host/network.h"

namespace game {

using plat::Clip;
using plat::Notice;

void subscribeLifecycle(Ads& a) {
    plat::LifecycleHub* life = a.sv.lifecycle;
    if (!life) return;
    plat::Stage* st = &a.stage();
    // Handlers run outside any stage call, so each one opens a stage scope of its own
    // (clips discarded by it are freed once it returns).
    auto wrap = [st](std::function<void(Ads&)> fn) {
        return [st, fn](const std::string&) {
            plat::Stage::Scope scope(*st);
            fn(static_cast<Ads&>(st->root()));
        };
    };
    life->subscribe(Notice::Activate, "onResume", wrap([](Ads& g) { g.onResume(); }));
    life->subscribe(Notice::Activate, "handleActivate", wrap([](Ads& g) { g.handleActivate(); }));
    life->subscribe(Notice::Deactivate, "handleDeactivate",
                    wrap([](Ads& g) { g.handleDeactivate(); }));
    life->subscribe(Notice::Key, "handleKeys", [st](const std::string& key) {
        plat::Stage::Scope scope(*st);
        Ads& g = static_cast<Ads&>(st->root());
        g.handleKeys(key);
        // The back key on the menu offers the exit dialog, and takes it away again.
        if ((key == "Back" || key == "Escape") && g.currentFrame() == 2) {
            Clip& dlg = g.ch("exitDlg");
            dlg.visible = !dlg.visible;
        }
    });
}

void subscribeNetworkChanges(Ads& a) {
    plat::NetworkInfo* net = a.sv.network;
    if (!net) return;
    plat::Stage* st = &a.stage();
    net->subscribeChange("isConnectionOn", [st] {
        plat::Stage::Scope scope(*st);
        static_cast<Ads&>(st->root()).isConnectionOn();
    });
}

void quitApplication(Ads& a) {
    if (a.sv.lifecycle) a.sv.lifecycle->quit();
}

void Ads::handleActivate() {
    if (sv.lifecycle) sv.lifecycle->keepAwake(true);
}

}  // namespace game
