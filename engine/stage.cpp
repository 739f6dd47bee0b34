/*
 * Runs a tree of clips against a microsecond clock and draws it. Time moves only through the
 * advance calls, which step from one due moment to the next and at each run tweens, then timers,
 * then the frame tick. Callbacks may discard clips at any point, so lists hold ClipRef handles
 * that are resolved just before use, and discarded clips stay in a graveyard until the outermost
 * Scope closes. Changes gather in a list of noted clips, from which render works out the smallest
 * rectangle to redraw on a canvas that keeps its picture.
 */
#include "engine/stage.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace plat {

namespace {
constexpr int64_t kUsPerSec = 1000000;
// Multiplying before dividing keeps the truncation from adding up: at 24 ticks a second, tick 1 is
// at 41666 but tick 24 is at exactly 1000000, not 24 * 41666 = 999984.
int64_t tickTime(int64_t k) {
    return k * kUsPerSec / Stage::kTicksPerSecond;
}
int64_t toUs(double ms) {
    return static_cast<int64_t>(std::llround(ms * 1000.0));
}
}  // namespace

// Maps elapsed time 0..1 to progress. Halfway, QuadOut gives 0.75; BackOut gives about 1.088, past
// the target, and then settles back to 1. Callers must therefore accept progress above 1.
float applyEase(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::QuadOut:
            return t * (2 - t);
        case Ease::BackOut: {
            const float s = 1.70158f;
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
    }
    return t;
}

namespace {
// One mapping serves both reading and writing, so getProp and setProp can't disagree about which
// field a property means.
Watched<float> Clip::*propField(Prop p) {
    switch (p) {
        case Prop::X:
            return &Clip::x;
        case Prop::Y:
            return &Clip::y;
        case Prop::ScaleX:
            return &Clip::scaleX;
        case Prop::ScaleY:
            return &Clip::scaleY;
        case Prop::Rotation:
            return &Clip::rotation;
        case Prop::Alpha:
            return &Clip::alpha;
    }
    return &Clip::x;
}
}  // namespace

float getProp(const Clip& c, Prop p) {
    return c.*propField(p);
}
void setProp(Clip& c, Prop p, float v) {
    c.*propField(p) = v;
}

// Only the outermost Scope frees discarded clips, so a callback may discard the very clip it runs
// on. The graveyard is swapped into a local first: anything discarded while these clips are
// destroyed goes to the member, not to the vector being torn down.
Stage::Scope::~Scope() {
    if (--s_.depth_ == 0 && !s_.graveyard_.empty()) {
        std::vector<std::unique_ptr<Clip>> dead;
        dead.swap(s_.graveyard_);
    }
}

Stage::Stage(const Library& lib, std::string rootDef, int width, int height)
    : lib_(lib), rootDef_(std::move(rootDef)), width_(width), height_(height) {
    slots_.push_back({nullptr, 0});  // index 0 is never a clip
}

// Callbacks go before the clips they may refer to. With depth_ raised, a discard during teardown
// only queues its clip in the graveyard, which is cleared last.
Stage::~Stage() {
    ++depth_;  // nothing runs now; tear down without scripts
    tweens_.clear();
    timers_.clear();
    tickHandlers_.clear();
    root_.reset();
    graveyard_.clear();
}

// Wraps a caller's work in a Scope, so that clips it discards stay alive at least until fn
// returns.
void Stage::fromOutside(const std::function<void()>& fn) {
    Scope s(*this);
    fn();
}

// The whole tree is built before the first script runs, so the root's script already finds its
// children in place.
void Stage::start() {
    Scope s(*this);
    root_ = build(rootDef_, "root");
    runInit(*root_);
}

// Reuses a freed slot if there is one. The generation goes up here and again in unregister, so a
// live slot is odd: a new slot's first clip gets 1, freeing makes it 2, and the next clip there
// gets 3. An old handle with generation 1 then no longer matches.
ClipRef Stage::registerClip(Clip* c) {
    uint32_t i;
    if (!freeSlots_.empty()) {
        i = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        i = static_cast<uint32_t>(slots_.size());
        slots_.push_back({nullptr, 0});
    }
    slots_[i].first = c;
    slots_[i].second += 1;
    return {i, slots_[i].second};
}

// The slot is freed only if it still holds this clip, so a second call for the same clip does
// nothing and can't put the index on the free list twice.
void Stage::unregister(Clip& c) {
    auto& s = slots_[c.ref_.index];
    if (s.first == &c) {
        s.first = nullptr;
        s.second += 1;  // any handle to it is stale from now on
        freeSlots_.push_back(c.ref_.index);
    }
}

// Gives null for index 0, an index out of range, an empty slot or an outdated generation. Callers
// holding a ClipRef across a callback must resolve it again, since the clip may have been
// discarded meanwhile.
Clip* Stage::resolve(ClipRef r) const {
    if (r.index == 0 || r.index >= slots_.size()) return nullptr;
    const auto& s = slots_[r.index];
    return (s.first && s.second == r.gen) ? s.first : nullptr;
}

Clip& Stage::nullClip() {
    if (!null_) {
        static const ClipDef none = [] {
            ClipDef d;
            d.name = "(missing)";
            return d;
        }();
        null_ = std::make_unique<Clip>();
        null_->def_ = &none;
        null_->stage_ = this;
        null_->isNull_ = true;
        null_->name_ = "(missing)";
        null_->frame_ = 1;
    }
    return *null_;
}

// The insert succeeds only for a text not seen before, so a fault repeated every frame is logged
// once.
void Stage::warnOnce(const std::string& what) {
    if (warned_.insert(what).second) logLine("escape: " + what);
}

// Creates and registers a clip but runs no script: needsInit_ stays set until the caller passes
// the clip, or an ancestor still being set up, to runInit. An unknown name yields a clip with an
// empty definition instead of null, after one warning. The clip keeps a pointer to its definition,
// so the library must outlive it.
std::unique_ptr<Clip> Stage::build(const std::string& defName, const std::string& instanceName) {
    static const ClipDef missing = [] {
        ClipDef d;
        d.name = "(missing)";
        return d;
    }();
    const ClipDef* found = lib_.find(defName);
    if (!found) warnOnce("no library clip named '" + defName + "'");
    const ClipDef& def = found ? *found : missing;
    std::unique_ptr<Clip> c = def.make ? def.make() : std::make_unique<Clip>();
    c->def_ = &def;
    c->name_ = instanceName;
    c->stage_ = this;
    c->ref_ = registerClip(c.get());
    c->frame_ = 1;
    c->playing_ = def.frames > 1;
    c->needsInit_ = true;
    if (def.textField) c->text = def.textField->text;
    c->syncChildren(0, 1);
    dirty = true;
    return c;
}

// Runs a clip's script for its current frame, then does the same for its children, parents first.
// needsInit_ is cleared before the script, so a nested call can't run it twice.
void Stage::runInit(Clip& c) {
    if (c.discarded_) return;
    if (c.needsInit_) {
        c.needsInit_ = false;
        runScript(c, c.frame_);
        if (c.discarded_) return;
    }
    // Collected after the clip's own script, so children that script added are included if they
    // still need it. Handles rather than pointers, because one child's script may discard a
    // sibling.
    std::vector<ClipRef> pending;
    for (const auto& k : c.children_)
        if (k->needsInit_) pending.push_back(k->ref_);
    for (ClipRef r : pending)
        if (Clip* k = resolve(r)) runInit(*k);
}

void Stage::runScript(Clip& c, int frame) {
    auto it = c.def_->scripts.find(frame);
    if (it != c.def_->scripts.end() && it->second) it->second(c);
}

// Takes a clip and everything in it out of use at once, but frees the memory later. Every
// descendant loses its slot here, so timers, tweens and handlers that refer to one of them resolve
// to null from now on.
void Stage::discard(std::unique_ptr<Clip> c) {
    if (!c) return;
    gone_.add(c->treeBox_);  // what it drew on the kept picture must be drawn over
    std::vector<Clip*> stack{c.get()};
    while (!stack.empty()) {
        Clip* k = stack.back();
        stack.pop_back();
        k->discarded_ = true;
        unregister(*k);
        for (auto& ch : k->children_) stack.push_back(ch.get());
    }
    dirty = true;
    graveyard_.push_back(std::move(c));
    // With no Scope open, no callback run by the stage can still be using the clip, so it is freed
    // right away.
    if (depth_ == 0) graveyard_.clear();
}

// ---- clock ----

int64_t Stage::nextTickUs() const {
    int64_t k = (now_ * kTicksPerSecond + kUsPerSec - 1) / kUsPerSec;  // first tick at or after now
    int64_t t = tickTime(k);
    if (t <= lastTickUs_) t = tickTime(k + 1);
    return t;
}

bool Stage::anythingPlays(const Clip& c) const {
    if (c.playing_ && c.def_->frames > 1) return true;
    for (const auto& k : c.children_)
        if (anythingPlays(*k)) return true;
    return false;
}

// The earliest moment at which anything has to run, or the largest int64_t when nothing is
// waiting. Ticks count only while a tween, a tick handler or a playing clip needs them, so an idle
// stage crosses a long span in one step. A tween's end is a moment of its own, so its end call
// needn't wait for a tick.
int64_t Stage::nextDueUs() const {
    int64_t due = std::numeric_limits<int64_t>::max();
    for (const auto& t : timers_) due = std::min(due, t.due);
    for (const auto& t : tweens_) due = std::min(due, t.end);
    if (!tweens_.empty() || !tickHandlers_.empty() || (root_ && anythingPlays(*root_)))
        due = std::min(due, nextTickUs());
    return due;
}

void Stage::advanceMs(double ms) {
    advanceToUs(now_ + toUs(ms));
}

// Steps from tick to tick rather than by a fixed length, since tick times are rounded to whole
// microseconds and the gaps differ by one.
void Stage::advanceTicks(int n) {
    for (int i = 0; i < n; ++i) {
        int64_t t = nextTickUs();
        advanceToUs(t);
        if (lastTickUs_ < t) {  // nothing needed the tick; count it all the same
            lastTickUs_ = t;
            ++tickCount_;
        }
    }
}

// Goes through every due moment up to and including target in time order, so a long advance gives
// callbacks the same sequence of times as many short ones.
void Stage::advanceToUs(int64_t target) {
    Scope s(*this);
    while (true) {
        int64_t t = nextDueUs();
        if (t > target) break;
        // Something may already be overdue, but the clock never runs backwards.
        if (t > now_) now_ = t;
        updateTweens(now_);
        fireTimers(now_);
        // Asked again here, after the end calls and timers, because they may just have started or
        // stopped whatever needs ticks.
        bool needTick = !tweens_.empty() || !tickHandlers_.empty() || anythingPlays(*root_);
        int64_t nt = nextTickUs();
        if (nt <= now_) {
            lastTickUs_ = nt;
            if (needTick)
                tick();
            else
                ++tickCount_;
        }
    }
    // Nothing more is due, so only the clock moves on; the running tweens are then placed for the
    // exact target time, which may lie between ticks.
    if (target > now_) now_ = target;
    updateTweens(now_);
}

// Advances the playing clips by a frame, then calls the tick handlers, which therefore see the new
// frames.
void Stage::tick() {
    ++tickCount_;
    dirty = true;
    // The list is fixed before any frame moves, so a clip that appears during this tick waits for
    // the next one. Children are pushed in reverse, so they come off the stack in order, each
    // parent before its children.
    std::vector<ClipRef> playing;
    std::vector<const Clip*> stack{root_.get()};
    while (!stack.empty()) {
        const Clip* c = stack.back();
        stack.pop_back();
        if (c->playing_ && c->def_->frames > 1) playing.push_back(c->ref_);
        for (auto it = c->children_.rbegin(); it != c->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    // Checked again because an earlier clip's frame may have discarded this one or stopped it.
    for (ClipRef r : playing)
        if (Clip* c = resolve(r); c && c->playing_) c->nextFrame();
    // A copy, since handlers may add or remove handlers while it is walked. One added now first
    // runs on the next tick; one removed now is caught by the check against the live list.
    auto handlers = tickHandlers_;
    for (auto& h : handlers) {
        bool still =
            std::any_of(tickHandlers_.begin(), tickHandlers_.end(),
                        [&](const TickHandler& o) { return o.key == h.key && o.owner == h.owner; });
        if (!still) continue;
        if (Clip* c = resolve(h.owner)) h.fn(*c);
    }
    // Handlers of discarded clips are dropped here; until then they stay listed but are not
    // called.
    std::erase_if(tickHandlers_, [&](const TickHandler& h) { return !resolve(h.owner); });
}

// Common to delay and every. A period of 0 marks a timer that fires once. Stamping it with the
// current pass keeps a timer set from a timer's callback out of that same pass, even with no wait.
TimerId Stage::addTimer(double ms, bool repeat, const Clip& owner, std::function<void(Clip&)> fn) {
    TimerId id = nextTimer_++;
    // A repeating timer waits at least a millisecond, so one pass always ends.
    int64_t wait = repeat ? std::max<int64_t>(1000, toUs(ms)) : std::max<int64_t>(0, toUs(ms));
    timers_.push_back({id, now_ + wait, repeat ? wait : 0, owner.ref(), std::move(fn), timerPass_});
    return id;
}

TimerId Stage::delay(Clip& owner, double ms, std::function<void(Clip&)> fn) {
    return addTimer(ms, false, owner, std::move(fn));
}

TimerId Stage::every(Clip& owner, double ms, std::function<void(Clip&)> fn) {
    return addTimer(ms, true, owner, std::move(fn));
}

void Stage::cancel(TimerId id) {
    std::erase_if(timers_, [&](const Timer& t) { return t.id == id; });
}

// An id of 0 counts as no timer.
bool Stage::timerActive(TimerId id) const {
    return id &&
           std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.id == id; });
}

// Timers of a discarded clip are still counted until they come due or are cancelled.
size_t Stage::timerCount() const {
    return timers_.size();
}

// Fires what is due at t, earliest first, and by id where the times are equal, so the timer set
// first goes first.
void Stage::fireTimers(int64_t t) {
    uint64_t pass = ++timerPass_;
    while (true) {
        // The search starts over after every call, since a callback may add or cancel timers and
        // leave no index or reference into the list valid.
        size_t best = timers_.size();
        for (size_t i = 0; i < timers_.size(); ++i) {
            const Timer& tm = timers_[i];
            if (tm.due > t || tm.pass >= pass) continue;
            if (best == timers_.size() || tm.due < timers_[best].due ||
                (tm.due == timers_[best].due && tm.id < timers_[best].id))
                best = i;
        }
        if (best == timers_.size()) break;
        Timer& tm = timers_[best];
        dirty = true;
        Clip* owner = resolve(tm.owner);
        if (!owner) {  // its clip is gone: the work goes with it
            timers_.erase(timers_.begin() + static_cast<long>(best));
            continue;
        }
        // The function is moved or copied out before the call, so a callback may cancel its own
        // timer without destroying the function it is running in.
        std::function<void(Clip&)> fn;
        if (tm.period == 0) {
            fn = std::move(tm.fn);
            timers_.erase(timers_.begin() + static_cast<long>(best));
        } else {
            // Counted from the due time, not from the clock, so late firing doesn't build up: a
            // 100 ms timer due at 1000 ms is next due at 1100 ms. The pass mark allows one firing
            // per pass; if the timer is still behind, advanceToUs comes round again.
            tm.due += tm.period;
            tm.pass = pass;
            fn = tm.fn;
        }
        fn(*owner);
    }
}

// Key and owner together identify a handler. Registering the same pair again keeps the first
// function and drops the new one.
void Stage::onTick(Clip& owner, const std::string& key, std::function<void(Clip&)> fn) {
    if (owner.isNull() || owner.discarded()) return;
    for (const auto& h : tickHandlers_)
        if (h.key == key && h.owner == owner.ref()) return;
    tickHandlers_.push_back({key, owner.ref(), std::move(fn)});
}

void Stage::offTick(const Clip& owner, const std::string& key) {
    std::erase_if(tickHandlers_,
                  [&](const TickHandler& h) { return h.key == key && h.owner == owner.ref(); });
}

// ---- tweens ----

void Stage::tween(Clip& c, double seconds, std::vector<TweenTarget> targets,
                  std::function<void(Clip&)> onEnd, Ease ease) {
    if (c.isNull() || c.discarded()) return;
    // A new tween of a property ends any running tween of that property of the same clip;
    // a tween left with nothing to animate is over, without its end call. Two tweens on one
    // value would otherwise leave it wherever the last one to finish puts it.
    const ClipRef ref = c.ref();
    // Only the shared properties are taken from an old tween. If it moved X and Alpha and the new
    // one moves X, the old one goes on with Alpha and still makes its end call.
    std::erase_if(tweens_, [&](Tween& old) {
        if (!(old.clip == ref)) return false;
        std::erase_if(old.ch, [&](const Tween::Channel& k) {
            return std::any_of(targets.begin(), targets.end(),
                               [&](const TweenTarget& t) { return t.prop == k.prop; });
        });
        return old.ch.empty();
    });
    Tween tw;
    tw.clip = c.ref();
    tw.start = now_;
    // A zero or negative length ends at now_, so the tween jumps to its target at the next update,
    // not inside this call.
    tw.end = now_ + std::max<int64_t>(0, toUs(seconds * 1000.0));
    tw.ease = ease;
    for (const auto& t : targets) {
        // Starts from the present value, even in the middle of a replaced tween, so there is no
        // jump. With x at 10, a relative target of 5 ends at 15 and an absolute one at 5.
        float from = getProp(c, t.prop);
        tw.ch.push_back({t.prop, from, t.relative ? from + t.to : t.to});
    }
    tw.onEnd = std::move(onEnd);
    // If this was called from an end call inside updateTweens, the mark leaves the new tween alone
    // until the next update.
    tw.pass = tweenPass_;
    tweens_.push_back(std::move(tw));
}

bool Stage::isTweening(const Clip& c, Prop p) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& tw) {
        return tw.clip == c.ref() &&
               std::any_of(tw.ch.begin(), tw.ch.end(),
                           [&](const Tween::Channel& k) { return k.prop == p; });
    });
}

// The properties stay where they are, and no end calls are made.
void Stage::stopAllTweens() {
    tweens_.clear();
}

// Places every running tween for time t and finishes those that have reached their end. It goes by
// index because an end call may grow the list and move its elements.
void Stage::updateTweens(int64_t t) {
    uint64_t pass = ++tweenPass_;
    for (size_t i = 0; i < tweens_.size();) {
        if (tweens_[i].pass >= pass) {
            ++i;
            continue;
        }
        Tween& tw = tweens_[i];
        Clip* c = resolve(tw.clip);
        if (!c) {  // its clip is gone: ends without its end call
            tweens_.erase(tweens_.begin() + static_cast<long>(i));
            continue;
        }
        // A tween without length counts as complete, which also avoids dividing by zero. Otherwise
        // k is the share of time gone: from 100 to 200 with QuadOut, k = 0.5 gives e = 0.75 and a
        // value of 175.
        float k = tw.end <= tw.start
                      ? 1.0f
                      : static_cast<float>(t - tw.start) / static_cast<float>(tw.end - tw.start);
        float e = k >= 1.0f ? 1.0f : applyEase(tw.ease, k);
        for (const auto& ch : tw.ch) setProp(*c, ch.prop, ch.from + (ch.to - ch.from) * e);
        dirty = true;
        if (t >= tw.end) {
            // Taken out before the erase, which invalidates tw. The tween is off the list when its
            // end call runs, so that call can start another on the same property.
            auto fn = std::move(tw.onEnd);
            ClipRef r = tw.clip;
            tweens_.erase(tweens_.begin() + static_cast<long>(i));
            if (fn)
                if (Clip* c2 = resolve(r)) fn(*c2);
            continue;
        }
        ++i;
    }
}

// ---- input ----

namespace {
// The clip that takes the pointer, if any. With no target, geom says that art was hit but nothing
// there accepts the pointer, so an enclosing clip may claim it.
struct Hit {
    Clip* target = nullptr;
    bool geom = false;
};

// Tells whether visible art lies under the point, whatever the clips' mouse settings. It serves
// clips with mouseChildren off, whose children count as part of their own surface.
bool anyGeometry(const Clip& c, Vec2 stagePt) {
    if (!c.visible || c.def().decoration) return false;
    if (c.ownArtContains(c.globalToLocal(stagePt))) return true;
    for (size_t i = 0; i < c.numChildren(); ++i)
        if (anyGeometry(*c.childAt(i), stagePt)) return true;
    return false;
}

// Finds the topmost clip that accepts the pointer, searching the tree in the reverse of drawing
// order. A clip with mouseEnabled answers for its own art and for children's art that no child
// claimed.
Hit hitClip(Clip& c, Vec2 stagePt) {
    if (!c.visible || c.discarded() || c.def().decoration) return {};
    bool childGeom = false;
    bool inMask = true;
    // The mask limits only the children, with its edges included; the clip's own art is tested
    // without it, just as drawClip draws that art before setting the mask.
    if (const auto& mk = c.def().mask) {
        Vec2 lp = c.globalToLocal(stagePt);
        inMask = lp.x >= mk->x0 && lp.x <= mk->x1 && lp.y >= mk->y0 && lp.y <= mk->y1;
    }
    if (!inMask) {
    } else if (c.mouseChildren) {
        // Later children are drawn on top, so they are asked first.
        for (size_t i = c.numChildren(); i-- > 0;) {
            Hit h = hitClip(*c.childAt(i), stagePt);
            if (h.target) return h;
            if (h.geom) childGeom = true;  // not interactive: look further down
        }
    } else {
        for (size_t i = 0; i < c.numChildren() && !childGeom; ++i)
            childGeom = anyGeometry(*c.childAt(i), stagePt);
    }
    bool own = c.ownArtContains(c.globalToLocal(stagePt));
    if (c.mouseEnabled && (own || childGeom)) return {&c, true};
    return {nullptr, own || childGeom};
}
}  // namespace

Clip* Stage::hitTest(Vec2 p) {
    if (!root_) return nullptr;
    return hitClip(*root_, p).target;
}

// Sends a press to the hit clip and then to each of its ancestors. pressed_ is cleared first, so
// after a press that was locked out or hit nothing, the release does nothing either.
void Stage::pointerDown(Vec2 p) {
    Scope s(*this);
    dirty = true;
    pressed_ = {};
    if (!root_) return;
    if (inputLocked) {
        if (lockedPress) lockedPress(p);
        return;
    }
    Clip* t = hitTest(p);
    if (!t) return;
    pressed_ = t->ref();
    // The route is fixed before any handler runs: a clip moved by a handler doesn't change it, and
    // a discarded one is skipped.
    std::vector<ClipRef> chain;
    for (Clip* c = t; c; c = c->parent()) chain.push_back(c->ref());
    PointerEvent e{t, t, p};
    for (ClipRef r : chain)
        if (Clip* c = resolve(r)) c->dispatch(false, e);
}

// A release counts only over the clip that took the press. The handles are compared with their
// generations, so a new clip in the same slot doesn't pass for the old one.
void Stage::pointerUp(Vec2 p) {
    Scope s(*this);
    dirty = true;
    ClipRef down = pressed_;
    pressed_ = {};
    if (inputLocked || !root_) return;
    Clip* t = hitTest(p);
    if (!t || !(t->ref() == down)) return;
    std::vector<ClipRef> chain;
    for (Clip* c = t; c; c = c->parent()) chain.push_back(c->ref());
    PointerEvent e{t, t, p};
    for (ClipRef r : chain)
        if (Clip* c = resolve(r)) c->dispatch(true, e);
}

// ---- drawing ----

namespace {

// Text can run past its box, so the box alone would leave old glyphs behind: widen it on
// both sides by what the longest line could need.
Bounds textBounds(const Shape& s, const std::string& text) {
    size_t lines = 1, longest = 0, run = 0;
    for (char ch : text) {
        if (ch == '\n') {
            ++lines;
            run = 0;
        } else if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) {  // one per UTF-8 character
            longest = std::max(longest, ++run);
        }
    }
    // An estimate per character, as no font is measured here. Ten plain characters at size 20 give
    // 140; in a box 100 wide that adds 40 on each side, which covers any alignment.
    float wide = static_cast<float>(longest) * s.size * (s.bold ? 0.8f : 0.7f);
    float extra = std::max(0.0f, wide - s.w);
    Bounds b;
    b.add(Vec2{s.x - extra, s.y - s.size * 0.25f});
    b.add(
        Vec2{s.x + s.w + extra, s.y + static_cast<float>(lines) * s.size * 1.3f + s.size * 0.25f});
    return b;
}

// Boxes that merely touch count as meeting; an empty box meets nothing.
bool meets(const Bounds& a, const Bounds& b) {
    return !a.empty && !b.empty && a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

Bounds intersect(const Bounds& a, const Bounds& b) {
    if (!meets(a, b)) return {};
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1),
            false};
}

// Opacity at which a clip and everything in it are skipped.
constexpr float kInvisible = 0.002f;

// A mask's rectangle in stage coordinates, as the canvas is asked to clip to it.
Bounds maskRect(const Bounds& mk, const Affine& m) {
    // A negative scale swaps the corners, so they are sorted again to keep the width and height
    // positive.
    Vec2 p0 = m.apply({mk.x0, mk.y0}), p1 = m.apply({mk.x1, mk.y1});
    return {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x), std::max(p0.y, p1.y),
            false};
}

}  // namespace

// Works out where a clip and everything in it draw (given its parent's matrix, opacity and
// the masks in force), and takes the notes off them.
struct Stage::Look {
    std::vector<const Art*> scratch;

    struct Walk {
        Canvas* cv = nullptr;
        std::vector<const Art*> scratch;
        const Bounds* only = nullptr;  // draw only the clips whose boxes meet this
    };

    // Draws a clip's glow, art and text, then its children, with matrix and opacity multiplied
    // down the tree. With w.only set, it trusts the stored boxes to skip whole branches, so they
    // must be up to date for this frame.
    static void drawClip(Clip& c, const Affine& parent, float parentAlpha, Walk& w) {
        if (!c.visible) return;
        float a = parentAlpha * c.alpha;
        if (a <= kInvisible) return;
        if (w.only && !meets(c.treeBox_, *w.only)) return;
        Affine m = parent * c.localMatrix();
        // The clip's own art may lie outside the area while some of its children are inside it, so
        // the two are tested apart.
        if (!w.only || meets(c.ownBox_, *w.only)) {
            // The list is shared by the whole walk and refilled by each clip, so it must be used
            // up before the children are drawn.
            c.frameArt(w.scratch);
            Canvas& cv = *w.cv;
            if (c.glow && !w.scratch.empty()) cv.glow(w.scratch, *c.glow, m, a);
            for (const Art* art : w.scratch)
                for (const Shape& s : *art) drawShape(cv, s, m, a);
            if (c.def().textField && !c.text.empty()) {
                const Shape& f = *c.def().textField;
                if (f.fill.a && a > 0)
                    cv.text(c.text, {f.size, f.bold, f.align, f.w}, f.fill,
                            m * Affine{1, 0, 0, 1, f.x, f.y}, std::min(a, 1.0f));
            }
        }
        const auto& mk = c.def().mask;
        if (mk) {
            Bounds r = maskRect(*mk, m);
            w.cv->pushClip(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        }
        // The children's boxes lie side by side in the parent, so those outside the area are
        // rejected without touching the child clips.
        if (w.only) {
            if (c.kidsMoved_) kidBoxes(c);
            const Bounds& only = *w.only;
            for (size_t i = 0; i < c.children_.size(); ++i)
                if (meets(c.kidBoxes_[i], only)) drawClip(*c.children_[i], m, a, w);
        } else {
            for (auto& k : c.children_) drawClip(*k, m, a, w);
        }
        if (mk) w.cv->popClip();
    }

    // Copies the children's finished boxes into the parent and tells each child its position,
    // which lets render update a single entry later.
    static void kidBoxes(Clip& c) {
        c.kidBoxes_.resize(c.children_.size());
        for (size_t i = 0; i < c.children_.size(); ++i) {
            c.kidBoxes_[i] = c.children_[i]->treeBox_;
            c.children_[i]->slot_ = i;
        }
        c.kidsMoved_ = false;
    }

    // For a branch that can't be seen: empty boxes keep it from being drawn, and clearing noted_
    // lets its next change be listed again.
    void clearNotes(Clip& c) {
        c.noted_ = false;
        c.ownBox_ = c.treeBox_ = Bounds{};
        for (auto& k : c.children_) clearNotes(*k);
    }

    // Recomputes the boxes of a clip and all its descendants in stage coordinates. clip is the
    // area the ancestors' masks leave, or null without masks; boxes are cut to it so that hidden
    // parts cause no redrawing.
    void relook(Clip& c, const Affine& parent, float parentAlpha, const Bounds* clip) {
        float a = parentAlpha * c.alpha;
        if (!c.visible || a <= kInvisible) return clearNotes(c);
        c.noted_ = false;
        Affine m = parent * c.localMatrix();
        Bounds local;
        c.frameArt(scratch);
        for (const Art* art : scratch)
            for (const Shape& s : *art)
                local.add(s.kind == ShapeKind::Text ? textBounds(s, s.text) : shapeBounds(s));
        if (c.def().textField && !c.text.empty()) local.add(textBounds(*c.def().textField, c.text));
        Bounds box;
        if (!local.empty) {
            // All four corners are mapped, since after a rotation any of them may be the
            // outermost.
            for (Vec2 q : {Vec2{local.x0, local.y0}, Vec2{local.x1, local.y0},
                           Vec2{local.x0, local.y1}, Vec2{local.x1, local.y1}})
                box.add(m.apply(q));
            // Outlines kept a pixel wide, pixels snapped by the rasteriser, and the glow's
            // shifts.
            float gx = 2, gy = 2;
            // The margin grows with the blur: a blurX of 10 gives 2 + 6 = 8 on the left and right.
            if (c.glow && !scratch.empty()) {
                gx += std::fabs(c.glow->blurX) * 0.6f;
                gy += std::fabs(c.glow->blurY) * 0.6f;
            }
            box.x0 -= gx;
            box.y0 -= gy;
            box.x1 += gx;
            box.y1 += gy;
        }
        if (clip) box = intersect(box, *clip);
        c.ownBox_ = box;
        Bounds inner;
        if (const auto& mk = c.def().mask) {
            // A pixel more: the canvas rounds a clip outwards.
            inner = maskRect(*mk, m);
            inner = {inner.x0 - 1, inner.y0 - 1, inner.x1 + 1, inner.y1 + 1, false};
            if (clip) inner = intersect(inner, *clip);
            // The clip's own mask applies from here on, to its children only. inner has to live
            // until the loop below is done, because clip points at it.
            clip = &inner;
        }
        Bounds tree = box;
        for (auto& k : c.children_) {
            if (clip && clip->empty) {
                clearNotes(*k);
                continue;
            }
            relook(*k, m, a, clip);
            tree.add(k->treeBox_);
        }
        c.treeBox_ = tree;
        kidBoxes(c);
    }
};

// Puts a clip on the list for the next render, once however often it changes. A full list sets
// tooManyChanges_, which makes that render look at the whole tree instead.
void Stage::noteChanged(Clip& c) {
    dirty = true;
    if (c.noted_ || c.isNull_ || c.discarded_) return;
    // Past this the list would cost more than a whole frame; and with no kept picture to
    // draw on, nothing would ever empty it.
    constexpr size_t kMaxNoted = 4096;
    if (changed_.size() >= kMaxNoted) {
        tooManyChanges_ = true;
        return;
    }
    c.noted_ = true;
    changed_.push_back(c.ref());
}

void Stage::forgetChanges() {
    for (ClipRef r : changed_)
        if (Clip* c = resolve(r)) c->noted_ = false;
    changed_.clear();
    gone_ = Bounds{};
    tooManyChanges_ = false;
}

// A canvas that keeps no picture gets a whole frame. On one that does, the changed clips' boxes
// are recomputed first and only the area they left or entered is drawn again, unless that area is
// too large.
void Stage::render(Canvas& canvas) {
    canvas.usePictures(pictures);
    const Bounds whole{0, 0, static_cast<float>(width_), static_cast<float>(height_), false};
    Look::Walk w;
    w.cv = &canvas;
    if (!canvas.retainsPicture()) {
        // A picture drawn whole from nothing; the notes wait for the kept picture, if any.
        if (!drawnOn_) forgetChanges();
        canvas.clear(background);
        if (root_) Look::drawClip(*root_, Affine{}, 1.0f, w);
        redrawn_ = whole;
        // The boxes weren't recomputed on this route, so they can't be used to skip clips.
        drawUndrawn(canvas, false);
        dirty = !canvas.frameDone().empty;  // drawn for now only: the next one is whole too
        return;
    }
    Look look;
    // A partial frame needs the previous picture intact, on the same canvas and with the same
    // background, and a complete list of changes. If one of these is missing, everything is looked
    // at and drawn.
    bool partial = !canvas.pictureLost() && drawnOn_ == &canvas && !tooManyChanges_ &&
                   background == drawnBackground_;
    // Discarded clips can no longer be asked for their boxes, so discard has already gathered them
    // here.
    Bounds changed = gone_;
    if (partial) {
        changed.add(drawAgain_);
        std::vector<Clip*> chain;
        for (ClipRef r : changed_) {
            Clip* c = resolve(r);
            if (!c || !c->noted_) continue;  // gone, or looked at with an ancestor
            // From the top: the clip's place, opacity and masks as drawing reaches it.
            chain.clear();
            bool ancestorNoted = false;
            const Clip* top = c;
            for (Clip* p = c->parent_; p; p = p->parent_) {
                chain.push_back(p);
                ancestorNoted = ancestorNoted || p->noted_;
                top = p;
            }
            if (ancestorNoted) continue;  // its ancestor's turn covers it
            if (top != root_.get()) {     // not on the stage
                look.clearNotes(*c);
                continue;
            }
            Affine m;
            float a = 1;
            bool shown = true;
            Bounds clip;
            bool clipped = false;
            // The chain was filled from the parent upwards, so it is walked backwards, from the
            // root down, to combine matrices, opacity and masks in drawing order.
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                const Clip& p = **it;
                a *= p.alpha;
                shown = shown && p.visible && a > kInvisible;
                m = m * p.localMatrix();
                if (const auto& mk = p.def().mask) {
                    Bounds mr = maskRect(*mk, m);
                    mr = {mr.x0 - 1, mr.y0 - 1, mr.x1 + 1, mr.y1 + 1, false};
                    clip = clipped ? intersect(clip, mr) : mr;
                    clipped = true;
                }
            }
            // Added before and after the new look, so both the old and the new place are redrawn.
            // A clip that moves from x 10..20 to 50..60 makes the area run from 10 to 60.
            changed.add(c->treeBox_);
            if (shown && !(clipped && clip.empty))
                look.relook(*c, m, a, clipped ? &clip : nullptr);
            else
                look.clearNotes(*c);
            changed.add(c->treeBox_);
            // The ancestors' boxes take in the new place (they are never shrunk here).
            const Clip* k = c;
            // Drawing skips a branch by its ancestors' boxes, so they must cover the new place. A
            // box left too large costs some needless drawing, while one too small would lose the
            // clip.
            for (Clip* p : chain) {
                p->treeBox_.add(c->treeBox_);
                // The stored position is used only if this clip is still there; otherwise the
                // parent's copies are rebuilt when it is next drawn.
                if (k->slot_ < p->kidBoxes_.size() && p->children_[k->slot_].get() == k)
                    p->kidBoxes_[k->slot_] = k->treeBox_;
                else
                    p->kidsMoved_ = true;
                k = p;
            }
        }
        if (!changed.empty) {
            // Rounded outwards to whole pixels and cut to the stage. A change wholly outside the
            // stage ends up empty and draws nothing.
            changed = {std::max(0.0f, std::floor(changed.x0)),
                       std::max(0.0f, std::floor(changed.y0)),
                       std::min(whole.x1, std::ceil(changed.x1)),
                       std::min(whole.y1, std::ceil(changed.y1)), false};
            if (changed.x1 <= changed.x0 || changed.y1 <= changed.y0) changed = Bounds{};
        }
        // Most of the picture changed: one whole frame is cheaper than clipping every shape.
        float area = (changed.x1 - changed.x0) * (changed.y1 - changed.y0);
        // On a stage of 1000 by 600 the limit is 360000 square pixels.
        if (!changed.empty && area > 0.6f * whole.x1 * whole.y1) partial = false;
    } else if (root_) {
        look.relook(*root_, Affine{}, 1.0f, nullptr);
    }
    changed_.clear();
    gone_ = Bounds{};
    tooManyChanges_ = false;
    drawnOn_ = &canvas;
    drawnBackground_ = background;
    dirty = false;

    if (!partial) {
        // Every clip's boxes are fresh here: all looked at, or the changed ones.
        canvas.clear(background);
        w.only = &whole;  // what lies wholly off the stage is not drawn at all
        if (root_) Look::drawClip(*root_, Affine{}, 1.0f, w);
        redrawn_ = whole;
    } else if (!changed.empty) {
        canvas.pushClip(changed.x0, changed.y0, changed.x1 - changed.x0, changed.y1 - changed.y0);
        // The old picture is still there, so the area is painted over with the background before
        // the clips that meet it are drawn.
        canvas.rect(changed.x0, changed.y0, changed.x1 - changed.x0, changed.y1 - changed.y0,
                    Paint{background, {0, 0, 0, 0}, 0}, Affine{}, 1);
        w.only = &changed;
        if (root_) Look::drawClip(*root_, Affine{}, 1.0f, w);
        canvas.popClip();
        redrawn_ = changed;
    } else {
        redrawn_ = Bounds{};
    }
    drawUndrawn(canvas, true);
    // Drawn for now only (a picture scaled while it moves): the next frame draws it again.
    drawAgain_ = canvas.frameDone();
    // Set after dirty was cleared above, so another frame is asked for even if no clip changes.
    if (!drawAgain_.empty) dirty = true;
}

// Fills the areas the canvas reports as not yet drawn, asking again after each round because
// drawing may leave new ones. The rounds are limited, so a canvas that keeps reporting some can't
// hold up the frame.
void Stage::drawUndrawn(Canvas& canvas, bool boxesFresh) {
    const Bounds whole{0, 0, static_cast<float>(width_), static_cast<float>(height_), false};
    // Each round draws whole what the last one left showing, so few rounds are ever needed.
    for (int round = 0; round < 8; ++round) {
        Bounds u = canvas.undrawn();
        if (u.empty) return;
        u = {std::max(0.0f, std::floor(u.x0)), std::max(0.0f, std::floor(u.y0)),
             std::min(whole.x1, std::ceil(u.x1)), std::min(whole.y1, std::ceil(u.y1)), false};
        if (u.x1 <= u.x0 || u.y1 <= u.y0) continue;
        // Without the clips' boxes of this frame every clip is drawn again, within the clip.
        if (!boxesFresh) u = whole;
        Look::Walk w;
        w.cv = &canvas;
        w.only = boxesFresh ? &u : nullptr;
        canvas.pushClip(u.x0, u.y0, u.x1 - u.x0, u.y1 - u.y0);
        canvas.rect(u.x0, u.y0, u.x1 - u.x0, u.y1 - u.y0, Paint{background, {0, 0, 0, 0}, 0},
                    Affine{}, 1);
        if (root_) Look::drawClip(*root_, Affine{}, 1.0f, w);
        canvas.popClip();
        // redrawn_ thus takes in the repairs as well as the frame's own area.
        redrawn_.add(u);
    }
}

// From 0 up to but not including 1, drawn from the stage's own generator.
double Stage::random() {
    std::uniform_real_distribution<double> d(0.0, 1.0);
    return d(rng_);
}

// Follows child names from the root, which the path itself leaves out: "panel.button" is the child
// "button" of the root's child "panel". An empty path or "root" gives the root.
Clip* Stage::find(const std::string& path) {
    if (!root_) return nullptr;
    if (path.empty() || path == "root") return root_.get();
    Clip* c = root_.get();
    // Split by hand: string streams would bring the whole of iostreams into the web page.
    for (size_t start = 0; start < path.size();) {
        const size_t dot = path.find('.', start);
        const size_t end = dot == std::string::npos ? path.size() : dot;
        // An empty name, as in ".a" or "a..b", finds nothing; a single dot at the end is accepted.
        if (end == start) return nullptr;
        c = c->findChild(path.substr(start, end - start));
        if (!c) return nullptr;
        start = end + 1;
    }
    return c;
}

// The reverse of find. The topmost clip's name is left out, so the root gives an empty path, which
// find takes back to the root.
std::string Stage::pathOf(const Clip& c) const {
    std::vector<std::string> parts;
    for (const Clip* k = &c; k && k->parent(); k = k->parent()) parts.push_back(k->name());
    std::string out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!out.empty()) out += ".";
        out += *it;
    }
    return out;
}

}  // namespace plat
