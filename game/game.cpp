/*
 * Builds one playable game on the host services handed to it and takes it down again. The
 * constructor fills the clip library first, then makes the stage from it; start() sets that stage
 * going. Platform owns the services, and the rest works through the plain pointers that view()
 * gives.
 */
#include "game/game.h"

#include "game/content/art.h"
#include "game/library.h"
#include "game/shell/answer.h"
#include "host/ad_clients.h"
#include "host/audio.h"
#include "host/browser.h"
#include "host/lifecycle.h"
#include "host/network.h"
#include "host/overlay.h"
#include "host/store.h"

namespace game {

Platform::Platform() = default;
Platform::~Platform() = default;
Platform::Platform(Platform&&) noexcept = default;

Services Platform::view() const {
    Services s;
    s.audio = audio.get();
    s.store = store.get();
    s.lifecycle = lifecycle.get();
    s.network = network.get();
    s.browser = browser.get();
    s.adClient = adClient.get();
    s.videoAds = videoAds.get();
    s.rating = rating.get();
    return s;
}

Game::Game(Platform p) : platform_(std::move(p)), services_(platform_.view()) {
    // One game state per process; a new game object starts from the start values.
    MyVar = MyVarT{};
    MyVar.so = services_.store;
    // The root clip's factory keeps the address of services_, so that member must stay in place
    // while lib_ is in use.
    buildLibrary(lib_, services_);
    if (platform_.overlay) platform_.overlay->defineClips(lib_);
    stage_ = std::make_unique<plat::Stage>(lib_, "Ads", kStageWidth, kStageHeight);
    stage_->pictures = &art::pictures();
    stage_->lockedPress = [this](plat::Vec2 at) { answerHeldPress(ads(), at); };
    if (platform_.overlay) platform_.overlay->attach(*stage_);
}

Game::~Game() {
    // The stage goes first, while MyVar.so is still set.
    stage_.reset();
    // A Game built later may have put its own store here; that one is left alone.
    if (MyVar.so == services_.store) MyVar.so = nullptr;
}

void Game::start() {
    stage_->start();
}

Ads& Game::ads() {
    // Unchecked cast: it holds because the "Ads" definition's factory makes an Ads.
    return static_cast<Ads&>(stage_->root());
}

}  // namespace game
