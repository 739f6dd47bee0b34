#pragma once
// The layer the simulated clients draw on: a child of the game's root clip kept above every
// screen, with the clip definitions of banners, full-screen advertisements, the video
// placeholder and the rating prompt. Its delays run on the game's virtual clock, so tests
// and the driver steer the clients by advancing time.
#include <functional>
#include <memory>
#include <string>

#include "engine/clip.h"
#include "engine/shared.h"
#include "host/overlay.h"

namespace plat {

// Wraps a client's delayed answers, so that one still pending when its client is gone does
// nothing.
class Lifetime {
  public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    ~Lifetime() { *alive_ = false; }

    std::function<void()> guard(std::function<void()> fn) const {
        return [alive = alive_, f = std::move(fn)] {
            if (*alive) f();
        };
    }

  private:
    Shared<bool> alive_ = Shared<bool>::make(true);
};

class SimLayer : public StageOverlay {
  public:
    SimLayer(int stageWidth, int stageHeight) : w_(stageWidth), h_(stageHeight) {}

    void defineClips(Library& lib) override;
    void attach(Stage& stage) override;

    // Shows a clip of the given definition under `name` on the layer, in front of all the
    // layer holds (a clip already shown under that name is replaced). Null before the
    // stage runs.
    Clip* show(const std::string& def, const std::string& name);
    void hide(const std::string& name);
    Clip* find(const std::string& name) const;
    // Runs fn ms later on the game's clock; never inside the calling function. Dropped
    // (with a line on stderr) when no stage runs yet.
    void after(double ms, std::function<void()> fn);

    int width() const { return w_; }
    int height() const { return h_; }
    // The layer's instance name under the root: paths of its clips start "sim.".
    static constexpr const char* kName = "sim";
    static constexpr float kSmartBannerW = 320, kSmartBannerH = 40;
    static constexpr float kStandardBannerW = 320, kStandardBannerH = 50;

  private:
    Clip* layer();
    int w_, h_;
    Stage* stage_ = nullptr;
    ClipRef layer_;
};

}  // namespace plat
