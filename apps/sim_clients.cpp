/*
 * Fills the platform's advertising, video, rating and overlay slots with simulated clients built
 * on one layer. The network and browser slots must be filled beforehand, since both are read here
 * as raw pointers.
 */
#include "apps/platforms.h"
#include "backends/sim/sim_ads.h"
#include "backends/sim/sim_layer.h"
#include "backends/sim/sim_rating.h"
#include "backends/sim/sim_settings.h"
#include "backends/sim/sim_video.h"
#include "game/library.h"
#include "host/network.h"
#include "host/store.h"

namespace game {

void addSimulatedClients(Platform& p, std::unique_ptr<plat::KeyValueStore> ratingMemory,
                         std::function<double()> nowSeconds) {
    auto layer = std::make_unique<plat::SimLayer>(kStageWidth, kStageHeight);
    plat::NetworkInfo* net = p.network.get();
    // A missing network or an unavailable interface list counts as online.
    auto online = [net] {
        if (!net) return true;
        auto list = net->interfaces();
        return !list || plat::anyConnection(*list);
    };
    p.adClient = std::make_unique<plat::SimAdClient>(*layer, p.browser.get(),
                                                     plat::sim_settings::kAdLandingUrl, online);
    p.videoAds = std::make_unique<plat::SimVideoAdClient>(*layer, online);
    p.rating = std::make_unique<plat::SimRating>(
        *layer, p.browser.get(), plat::sim_settings::kStorePagePrefix, std::move(ratingMemory),
        online, std::move(nowSeconds));
    // Moving the pointer leaves the layer at its address, which the clients were given.
    p.overlay = std::move(layer);
}

}  // namespace game
