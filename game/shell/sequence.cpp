/*
 * Collects timed steps into a list, then plays them in order on the stage. The builder calls only
 * append to steps_; start() moves the list into a shared Run, and Run::go takes steps until one
 * has to wait. The callback that ends the wait, a delay or a tick handler, holds the Run and calls
 * go() again, so the Sequence itself may be gone by then.
 */
#include "game/shell/sequence.h"

#include "engine/shared.h"
#include "game/shell/ads.h"

namespace game {

using plat::Clip;

namespace {

// Once start() returns, the pending callback's copy of the Shared handle keeps the Run, so a chain
// with nothing pending ends by itself.
struct Run {
    plat::Stage& stage;
    plat::ClipRef owner;
    std::vector<Sequence::Step> steps;
    size_t next = 0;

    Run(plat::Stage& s, plat::ClipRef o, std::vector<Sequence::Step> st)
        : stage(s), owner(o), steps(std::move(st)) {}

    // Runs steps until one has to wait; that one's end calls go() again.
    static void go(plat::Shared<Run> self) {  // a copy: it keeps the run while it goes
        Run& r = *self;
        plat::Stage& stage = r.stage;
        while (r.next < r.steps.size()) {
            Clip* o = stage.resolve(r.owner);
            if (!o) return;
            // next moves on before the step runs, so the go() after a wait begins with the
            // following step.
            Sequence::Step& s = r.steps[r.next++];
            switch (s.kind) {
                case Sequence::Step::InputOff:
                    ads(*o).DisabledFunc();
                    break;
                case Sequence::Step::InputOn:
                    ads(*o).EnabledFunc();
                    break;
                case Sequence::Step::Call:
                    s.fn(*o);
                    break;
                case Sequence::Step::Wait:
                    stage.delay(*o, s.ms, [self](Clip&) { go(self); });
                    return;
                case Sequence::Step::Tween:
                    for (const Sequence::Move& m : s.moves)
                        if (Clip* c = stage.resolve(m.clip))
                            stage.tween(*c, s.ms / 1000.0, m.targets, {}, s.ease);
                    // Timed by the owner, so a tweened clip that goes away does not stall the
                    // chain.
                    stage.delay(*o, s.ms, [self](Clip&) { go(self); });
                    return;
                case Sequence::Step::Frames:
                    // False means the frames step is already over, and the loop goes straight on.
                    if (startFrames(self, *o, s)) return;
                    break;
            }
        }
    }

    // True when the frames step waits for ticks.
    static bool startFrames(const plat::Shared<Run>& self, Clip& o, const Sequence::Step& s) {
        plat::Stage& stage = self->stage;
        Clip* c = stage.resolve(s.clip);
        if (!c) return false;
        c->gotoAndPlay(s.from);  // its script may stop it or discard it
        // Still on its way: playing, between `from` and short of `to`.
        auto onItsWay = [from = s.from, to = s.to](const Clip* k) {
            // With frames 2 to 18 this holds on 2 through 17; reaching 18, a stop, a jump out of
            // the range or a discarded clip ends the step.
            return k && k->isPlaying() && k->currentFrame() >= from && k->currentFrame() < to;
        };
        auto finish = [](Clip* k) {
            if (k && k->isPlaying()) k->stop();
        };
        // gotoAndPlay may have ended the step already, for instance when from is not below to;
        // then no tick handler is needed.
        if (!onItsWay(stage.resolve(s.clip))) {
            finish(stage.resolve(s.clip));
            return false;
        }
        // The count gives each waiting step its own key, "sequence 1", then "sequence 2", so two
        // chains on one owner do not share a key.
        static uint64_t count = 0;
        const std::string key = "sequence " + std::to_string(++count);
        stage.onTick(o, key, [self, key, clip = s.clip, onItsWay, finish](Clip& ownerClip) {
            Clip* k = self->stage.resolve(clip);
            if (onItsWay(k)) return;
            finish(k);
            ownerClip.stage().offTick(ownerClip, key);
            go(self);
        });
        return true;
    }
};

}  // namespace

Sequence::Sequence(Clip& owner) : owner_(owner.ref()), stage_(owner.stage()) {}

// The reference holds only until the next add(), which may move the vector's storage, so callers
// fill the step at once.
Sequence::Step& Sequence::add(Step::Kind k) {
    steps_.emplace_back();
    steps_.back().kind = k;
    return steps_.back();
}

Sequence& Sequence::inputOff() {
    add(Step::InputOff);
    return *this;
}

Sequence& Sequence::inputOn() {
    add(Step::InputOn);
    return *this;
}

Sequence& Sequence::call(std::function<void(Clip&)> fn) {
    add(Step::Call).fn = std::move(fn);
    return *this;
}

Sequence& Sequence::wait(double ms) {
    add(Step::Wait).ms = ms;
    return *this;
}

Sequence& Sequence::tween(Clip& c, double seconds, std::vector<plat::TweenTarget> targets,
                          plat::Ease ease) {
    std::vector<Move> one;
    one.push_back({c.ref(), std::move(targets)});
    return tweens(seconds, std::move(one), ease);
}

Sequence& Sequence::tweens(double seconds, std::vector<Move> moves, plat::Ease ease) {
    Step& s = add(Step::Tween);
    // Kept in milliseconds for the owner's delay: 0.3 becomes 300 here, and go() divides by 1000
    // again for the stage's tween.
    s.ms = seconds * 1000.0;
    s.moves = std::move(moves);
    s.ease = ease;
    return *this;
}

Sequence& Sequence::frames(Clip& c, int from, int to) {
    Step& s = add(Step::Frames);
    s.clip = c.ref();
    s.from = from;
    s.to = to;
    return *this;
}

void Sequence::start() {
    if (steps_.empty()) return;
    auto run = plat::Shared<Run>::make(stage_, owner_, std::move(steps_));
    // Leaves nothing for a second start(), which then returns at the empty check.
    steps_.clear();
    stage_.fromOutside([&] { Run::go(run); });
}

}  // namespace game
