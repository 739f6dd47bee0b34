#pragma once
// The close-up controller of a scene (`dor`): its hotspots d1.. open zoom clips m1.., whose
// frame 2 holds the close-up's content clip `dc`.
#include "engine/clip.h"
#include "engine/value.h"

namespace game {

struct ControllerRow;

// A hotspot `d`k: its number is k.
class Hotspot : public plat::Clip {
  public:
    static constexpr plat::ClipKind kKind{"hotspot"};
    Hotspot() : Clip(kKind) {}
    int32_t num = 0;
};

// A zoom clip `m`k: the stacking place it goes back to when its close-up closes.
class ZoomClip : public plat::Clip {
  public:
    static constexpr plat::ClipKind kKind{"zoom"};
    ZoomClip() : Clip(kKind) {}
    int32_t ind = 0;
};

class Dor : public plat::Clip {
  public:
    static constexpr plat::ClipKind kKind{"closeup controller"};
    explicit Dor(const ControllerRow& row) : Clip(kKind), row_(row) {}

    plat::ClipRef mclip;  // zoom clip of the open or last opened close-up
    plat::ClipRef dclip;  // its hotspot

    void start();
    void MoveFun1();
    void m_fun1(plat::PointerEvent& e);
    void setFun();
    void DScaleFun();
    void dFun1();
    void endFun();
    void arrSpliceFun(int32_t n);
    void addObjFun(int32_t n);
    void dFun22();
    void dFun33(plat::Clip& dc);

    plat::List& list();
    int pairs() const;
    const ControllerRow& row() const { return row_; }

  private:
    plat::Clip& backButton();
    void showArrows(bool on);
    const ControllerRow& row_;
    bool reopened_ = false;
};

// The close-up controller of a clip inside one of its close-ups (or of the controller
// itself); nullptr outside any.
Dor* dorOf(plat::Clip& c);

// The scene container's frame 1: hides its back button and wires it to the controller.
void sceneContainerFrame1(plat::Clip& scene);
void hotspotFrame(plat::Clip& d, int frame);

}  // namespace game
