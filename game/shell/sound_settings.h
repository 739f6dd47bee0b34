#pragma once
// Music, effects, the settings panel and the pause panel: part of the game controller, with its
// fields.
#include <string>

#include "engine/clip.h"
#include "game/state/ads_fields.h"

namespace game {

class Ads;

class SoundSettings : public SoundFields {
  public:
    explicit SoundSettings(Ads& controller);
    void playSound(const std::string& name);
    void BgonFun();
    void soundFun_new();
    void playMusic();
    void stopAllSounds();
    void mutefun(plat::PointerEvent&);
    void mutTween();
    void closeSettings();
    void toggleMusic(plat::Clip& sw, bool ownSwitch);
    void toggleEffects(plat::Clip& sw);
    // Both pairs of switches (settings panel, pause panel) show bg_mut and ef_mut.
    void showSwitches();
    void menuOpen(plat::PointerEvent&);
    void menuTween();
    void menuEnd();

  private:
    Ads& ctl;
};

}  // namespace game
