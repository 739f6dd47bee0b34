#pragma once
// A chain of timed steps written as one value, for the chain that item uses, pickups and
// locks repeat: input off, animate, wait, call, input on.
//
//   Sequence(spot)
//       .inputOff()
//       .frames(spot, 2, 18)                        // plays 2 to 18, one a tick; stops on 18
//       .wait(400)                                  // milliseconds
//       .call([](plat::Clip& spot) { ... })         // gets the owner
//       .tween(dc, 0.3, {{plat::Prop::Alpha, 0}})   // seconds
//       .inputOn()
//       .start();
//
// The steps run in order. inputOff, inputOn and call run at once when reached (inputOff and
// inputOn are the game's DisabledFunc and EnabledFunc); wait, tween(s) and frames hold the
// next step until they end, on the virtual clock.
//
// The chain belongs to its owner, the clip given to the constructor: once the owner is
// discarded nothing more of it runs, not even a later inputOn (whoever discards a clip in
// the middle of its animation, a scene move say, gives input back itself). A step whose own
// clip is gone ends at once (frames) or on time (tween), and the chain goes on while the
// owner lives. A call may discard the owner; the chain then stops there.
#include <functional>
#include <string>
#include <vector>

#include "engine/clip.h"
#include "engine/stage.h"

namespace game {

class Sequence {
  public:
    explicit Sequence(plat::Clip& owner);

    Sequence& inputOff();
    Sequence& inputOn();
    Sequence& call(std::function<void(plat::Clip& owner)> fn);
    Sequence& wait(double ms);
    // Tweens c and waits for the tween to end.
    Sequence& tween(plat::Clip& c, double seconds, std::vector<plat::TweenTarget> targets,
                    plat::Ease ease = plat::kDefaultEase);
    // Several clips moving at once for the same time (a turn of tiles, a swap): one step.
    struct Move {
        plat::ClipRef clip;
        std::vector<plat::TweenTarget> targets;
    };
    Sequence& tweens(double seconds, std::vector<Move> moves, plat::Ease ease = plat::kDefaultEase);
    // Plays c from frame `from` (its scripts run as it goes) and waits until it shows `to`,
    // where it stops; also ends when c stops or leaves the range by a script of its own.
    Sequence& frames(plat::Clip& c, int from, int to);

    // Runs the steps, the ones due at once before it returns. A sequence starts once.
    void start();

    // One step as written; the chain keeps them once it starts.
    struct Step {
        enum Kind { InputOff, InputOn, Call, Wait, Tween, Frames } kind = Call;
        std::function<void(plat::Clip&)> fn;
        double ms = 0;
        plat::ClipRef clip;
        std::vector<Move> moves;
        plat::Ease ease = plat::kDefaultEase;
        int from = 0, to = 0;
    };

  private:
    Step& add(Step::Kind k);
    plat::ClipRef owner_;
    plat::Stage& stage_;
    std::vector<Step> steps_;
};

}  // namespace game
