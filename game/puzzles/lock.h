#pragma once
// The lock of one design that the lock rows share: a cover, dials or a row of buttons, a
// test after every input, the opening animation and the rewards lying in the opened lock.
#include <string>

#include "engine/clip.h"

namespace plat {
class Library;
}  // namespace plat

namespace game {

struct LockRow;
class Dor;
class Placements;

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
    void markPress(const plat::Clip& button);
    void open();
    Dor* controller();
};

// The target of a sequence lock as its `str` would spell it.
std::string lockTarget(const LockRow& r);
// The lock clip's instance name: puzzle<N>.
std::string lockName(const LockRow& r);

// The clip definitions of every lock (dials, buttons, covers, the lock clips and their
// rewards), each lock placed into its close-up with its zoom clip's looks, and the clues that
// show the solutions. Runs before the spots are built, since clues lie on spots' frames.
void buildLocks(plat::Library& lib, Placements& at);

}  // namespace game
