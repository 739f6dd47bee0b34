#pragma once
// The inventory panel: taking, selecting, examining, consuming and paging items. Part of the
// game controller, with the held items and the clip pressed last.
#include <cstdint>

#include "engine/clip.h"
#include "game/state/ads_fields.h"

namespace game {

class Ads;

class Inventory : public InventoryFields {
  public:
    explicit Inventory(Ads& controller);
    void inventrys();
    void pannalscontentclicks(plat::PointerEvent&);
    void subtakeInv(int32_t id);
    void EventremovFun(plat::ClipRef added);
    void zoomfun1(plat::Clip& item);
    void makeSparkle();
    void coomonremo();
    void PanelSpliceFun(int32_t id);
    void panMdFun();
    void pannalAdFun();
    void placeHeldItems();
    void removeFromArray(int32_t id);
    plat::Clip& content();
    plat::Clip& item(int32_t n);
    plat::Clip& slot(int32_t k);

  private:
    Ads& ctl;
};

}  // namespace game
