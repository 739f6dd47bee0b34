#pragma once
// The stage: owns the root clip, the registry of clip handles, the virtual clock with its
// timeline ticks, delays, repeating timers and tweens, input dispatch and rendering.
//
// Script order:
//  - A move (by any script, handler or tick) sets the frame, creates the children placed on
//    it and discards those placed off it, then runs the frame's script at once, then the
//    frame-1 scripts of the children created by it, depth first in stacking order. All of
//    this happens before the move returns. A move to the frame already shown runs nothing.
//  - A discarded clip leaves the tree at once; it is freed once the outermost call into the
//    stage returns. Walks under way (ticks, hit tests, drawing, handler bubbling) skip clips
//    discarded during them and leave clips created during them for the next pass.
//  - Timers, delays and tween end calls run in due-time order; work added while they fire
//    waits for the next pass. Deferred work bound to a clip runs only while it exists.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/clip.h"

namespace plat {

enum class Ease { QuadOut, Linear, BackOut };
float applyEase(Ease e, float t);
// Tweens without an easing of their own use this one.
constexpr Ease kDefaultEase = Ease::QuadOut;

enum class Prop { X, Y, ScaleX, ScaleY, Rotation, Alpha };

struct TweenTarget {
    Prop prop;
    float to;
    bool relative = false;  // `to` is added to the value at the start
};

using TimerId = uint64_t;

class Stage {
  public:
    static constexpr int kTicksPerSecond = 30;

    Stage(const Library& lib, std::string rootDef, int width = 800, int height = 480);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // Creates the root and runs its frame 1.
    void start();
    Clip& root() { return *root_; }
    const Library& library() const { return lib_; }
    int width() const { return width_; }
    int height() const { return height_; }

    Clip* resolve(ClipRef r) const;
    Clip& nullClip();

    // Clock (microseconds of virtual time).
    int64_t nowUs() const { return now_; }
    double nowMs() const { return static_cast<double>(now_) / 1000.0; }
    void advanceMs(double ms);
    void advanceTicks(int n);
    void advanceToUs(int64_t t);
    // When something next needs to happen: a tick (only while something plays), a timer or a
    // tween. max() when nothing is pending.
    int64_t nextDueUs() const;
    uint64_t tickCount() const { return tickCount_; }

    // Delays and timers, bound to a clip: they run only while it exists.
    TimerId delay(Clip& owner, double ms, std::function<void(Clip&)> fn);
    TimerId every(Clip& owner, double ms, std::function<void(Clip&)> fn);
    void cancel(TimerId id);
    bool timerActive(TimerId id) const;
    size_t timerCount() const;

    // Called once per timeline tick while the owner exists. Keys are the owner's own: one
    // handler per owner and key, and removing a key removes only that owner's handler.
    void onTick(Clip& owner, const std::string& key, std::function<void(Clip&)> fn);
    void offTick(const Clip& owner, const std::string& key);

    // Tweens over seconds; the end call gets the clip and runs only if it still exists.
    // Starting one ends the running tweens of the same properties of that clip: they stop
    // animating those properties, and one left with none ends without its end call.
    void tween(Clip& c, double seconds, std::vector<TweenTarget> targets,
               std::function<void(Clip&)> onEnd = {}, Ease ease = kDefaultEase);
    void stopAllTweens();
    bool isTweening(const Clip& c, Prop p) const;
    size_t tweenCount() const { return tweens_.size(); }

    // Input. The global lock stops every press and click; per-clip switches are separate.
    bool inputLocked = false;
    // Told where a press landed that the global lock stopped, so the game can show it is busy.
    std::function<void(Vec2)> lockedPress;
    void pointerDown(Vec2 stagePt);
    void pointerUp(Vec2 stagePt);
    Clip* hitTest(Vec2 stagePt);

    // Drawing. On a canvas that keeps its picture, only the part that changed since the last
    // frame on it is drawn again; otherwise the whole stage is. Changes are noted where they
    // happen (a display property set to another value, a frame with other art, a clip added,
    // removed or restacked), so a frame costs what changed, not what the stage holds; a timer
    // that changes nothing visible draws nothing.
    void render(Canvas& canvas);
    // The stage rectangle the last render drew (empty: nothing had changed).
    const Bounds& redrawn() const { return redrawn_; }
    Color background{0, 0, 0, 255};
    bool dirty = true;  // something may have changed since the last render
    // Where canvases find the pictures that clips name (null: none).
    const PictureBook* pictures = nullptr;
    // Notes that what c shows may have changed (its display properties and text call this).
    void noteChanged(Clip& c);

    // Random numbers in [0, 1), seeded, so runs can be replayed.
    double random();
    void seed(uint32_t s) { rng_.seed(s); }

    // Content faults (a missing clip, a definition no library holds) are written to stderr
    // once per stage and text.
    void warnOnce(const std::string& what);
    size_t warningCount() const { return warned_.size(); }

    // Finds a clip by instance names joined with "." from the root ("" = root).
    Clip* find(const std::string& path);
    std::string pathOf(const Clip& c) const;

    // Builds a clip from its definition (children of frame 1 included, scripts not yet run).
    std::unique_ptr<Clip> build(const std::string& defName, const std::string& instanceName);
    void runInit(Clip& c);
    void discard(std::unique_ptr<Clip> c);

    // The one door for work that comes from outside any stage call: platform notices,
    // network changes, the events of the advertising, video and rating clients. Clips it
    // discards are held until it returns and freed then, as in every call into the stage.
    void fromOutside(const std::function<void()>& fn);

  private:
    friend class Clip;
    // Bookkeeping for the outermost call: frees discarded clips once nothing runs.
    struct Scope {
        explicit Scope(Stage& s) : s_(s) { ++s_.depth_; }
        ~Scope();
        Stage& s_;
    };
    ClipRef registerClip(Clip* c);
    void unregister(Clip& c);
    void runScript(Clip& c, int frame);
    void tick();
    void updateTweens(int64_t t);
    void fireTimers(int64_t t);
    TimerId addTimer(double ms, bool repeat, const Clip& owner, std::function<void(Clip&)> fn);
    int64_t nextTickUs() const;
    bool anythingPlays(const Clip& c) const;

    struct Timer {
        TimerId id;
        int64_t due;
        int64_t period;  // 0 = one-shot
        ClipRef owner;
        std::function<void(Clip&)> fn;
        uint64_t pass;  // the pass it was added in
    };
    struct Tween {
        ClipRef clip;
        int64_t start, end;
        Ease ease;
        struct Channel {
            Prop prop;
            float from, to;
        };
        std::vector<Channel> ch;
        std::function<void(Clip&)> onEnd;
        uint64_t pass = 0;
    };
    struct TickHandler {
        std::string key;
        ClipRef owner;
        std::function<void(Clip&)> fn;
    };

    const Library& lib_;
    std::string rootDef_;
    int width_, height_;
    std::unique_ptr<Clip> root_;
    std::unique_ptr<Clip> null_;
    std::vector<std::pair<Clip*, uint32_t>> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<std::unique_ptr<Clip>> graveyard_;
    int depth_ = 0;
    int64_t now_ = 0;
    uint64_t tickCount_ = 0;
    std::vector<Timer> timers_;
    TimerId nextTimer_ = 1;
    uint64_t timerPass_ = 0, tweenPass_ = 0;
    int64_t lastTickUs_ = 0;
    std::vector<Tween> tweens_;
    std::vector<TickHandler> tickHandlers_;
    ClipRef pressed_;
    struct Look;
    void forgetChanges();
    const Canvas* drawnOn_ = nullptr;    // the kept picture the clips' boxes describe
    Color drawnBackground_{0, 0, 0, 0};  // the background it was drawn on
    std::vector<ClipRef> changed_;       // clips noted since its last frame
    bool tooManyChanges_ = false;        // the list overflowed: the next frame is whole
    Bounds gone_;                        // where clips removed since then were
    Bounds redrawn_;
    // Draws again, at once, what the canvas left showing of pixels it let go of.
    void drawUndrawn(Canvas& canvas, bool boxesFresh);
    Bounds drawAgain_;  // what the canvas drew for now only in the last frame
    std::mt19937 rng_{12345};
    std::set<std::string> warned_;
};

// Helpers for readable frame scripts.
float getProp(const Clip& c, Prop p);
void setProp(Clip& c, Prop p, float v);

}  // namespace plat
