#pragma once
// The lock of one design that twelve puzzles share: a cover, dials or a row of buttons, a
// test after every input, the opening animation and the rewards lying in the opened lock.
#include <string>

#include "engine/clip.h"

namespace plat {
class Library;
struct ClipDef;
}  // namespace plat

namespace game {

struct LockRow;
class Dor;

class Lock : public plat::Clip {
  public:
    static constexpr plat::ClipKind kKind{"lock"};
    explicit Lock(const LockRow& r) : Clip(kKind), row(r) {}
    const LockRow& row;

    // Dial lock.
    plat::ClipRef Dclip;  // the dial clicked last
    // Sequence lock.
    std::string str;     // names of the buttons pressed so far
    std::string str1;    // the target
    plat::ClipRef clip;  // the button pressed last
    int i = 0;

    void frame1();
    void fun1();  // the cover was clicked (whatever the row calls its handler)
    void frame2();
    void DiscountFun();  // arms the dials or buttons
    void FunCall(plat::PointerEvent& e);
    void fun2(plat::PointerEvent& e);
    void dFun45(plat::Clip& button);
    void DiscountFunDone();
    void rewardFrame();
    void ptFun2(int k, plat::PointerEvent& e);
    void dFun22();

    bool conditionHolds() const;
    bool combinationSet() const;
    bool allTaken() const;
    plat::Clip& input(int k);  // d<k> or m<k>
    int inputs() const;

  private:
    void open();
    Dor* controller();
};

// The target of a sequence lock as its `str` would spell it.
std::string lockTarget(const LockRow& r);
// The lock clip's instance name: puzzle<N>.
std::string lockName(const LockRow& r);

// Clip definitions every lock needs (dials, buttons, covers, the lock clips and their rewards).
void addLockClips(plat::Library& lib);
// Puts the lock of `r` into a close-up: its clip into the content clip, its reward pictures
// (around `scenePos`, where the spot lies in the scene) and scene looks into the zoom clip.
void placeLock(plat::ClipDef& dc, plat::ClipDef& zoom, const LockRow& r, plat::Vec2 scenePos);

}  // namespace game
