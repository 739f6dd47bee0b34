// Engine semantics the game relies on: child lifetime, script order, label moves, input,
// handles in deferred work, the virtual clock and tweens.
#include <gtest/gtest.h>

#include "engine/shared.h"
#include "engine/stage.h"

using namespace plat;

namespace {

// The rectangle reaches from the clip's own origin to (w, h). The input tests work out from this
// which points hit which clip.
Shape box(float w, float h) {
    Shape s;
    s.kind = ShapeKind::Rect;
    s.w = w;
    s.h = h;
    s.fill = {200, 200, 200, 255};
    return s;
}

// Tests fill `lib` first and then build a Stage on it. The stage is a local or a member of a
// derived fixture, so it is destroyed before the library. `log` collects what scripts and handlers
// report, in the order they ran.
struct EngineFixture : ::testing::Test {
    Library lib;
    std::vector<std::string> log;

    // Returns the definition as the library holds it, so scripts and placements added through the
    // reference take effect. Tests keep several of these references while they add more
    // definitions, so the library must not move its entries as it grows. The art covers every
    // frame, which gives each clip a 50 by 50 area to hit.
    ClipDef& def(const std::string& name, int frames) {
        ClipDef d;
        d.name = name;
        d.frames = frames;
        d.art.push_back({1, frames, {box(50, 50)}});
        return lib.add(std::move(d));
    }
    // Sets the script of one frame, replacing any script set there before. `what` is copied into
    // the lambda because the argument is gone by the time the script runs.
    void logScript(ClipDef& d, int frame, const std::string& what) {
        d.scripts[frame] = [this, what](Clip&) { log.push_back(what); };
    }
};

// A placement names the child, its definition and its first and last frame: "across" lives on 1 to
// 3, "second" on 2 only. The root goes 1, 2, 3, 4 and back to 2, so each child leaves its range
// and is built a second time. Handles taken while the first ones lived must stay dead after that.
TEST_F(EngineFixture, ChildrenLiveOnTheirFrameRangeAndAreBuiltFresh) {
    auto& root = def("root", 4);
    root.scripts[1] = [](Clip& c) { c.stop(); };
    def("kid", 1);
    root.placements.push_back({"across", "kid", 1, 3});
    root.placements.push_back({"second", "kid", 2, 2});
    Stage st(lib, "root");
    st.start();
    Clip& r = st.root();
    ASSERT_NE(r.findChild("across"), nullptr);
    EXPECT_EQ(r.findChild("second"), nullptr);
    r.findChild("across")->x = 42;
    ClipRef acrossRef = r.findChild("across")->ref();

    r.gotoAndStop(2);
    ASSERT_NE(r.findChild("second"), nullptr);
    EXPECT_EQ(r.findChild("across")->x, 42) << "kept with its state inside its range";
    ClipRef secondRef = r.findChild("second")->ref();

    r.gotoAndStop(3);
    EXPECT_EQ(st.resolve(secondRef), nullptr) << "left its range: discarded";
    r.gotoAndStop(4);
    EXPECT_EQ(st.resolve(acrossRef), nullptr);
    r.gotoAndStop(2);
    ASSERT_NE(r.findChild("second"), nullptr);
    EXPECT_FALSE(st.resolve(secondRef)) << "a new clip never passes for the old one";
    EXPECT_EQ(r.findChild("across")->x, 0) << "built fresh from its placement";
}

// On entering a frame the new children are created first, then the parent's script runs, then
// those of the children, each followed by its own children before its next sibling. So a parent's
// script can already reach a child whose own script has not run yet.
TEST_F(EngineFixture, ScriptOrderParentFirstThenChildrenDepthFirst) {
    auto& root = def("root", 2);
    logScript(root, 1, "root1");
    root.scripts[2] = [this](Clip& c) {
        log.push_back("root2 sees " + std::string(c.findChild("a") ? "a" : "-"));
    };
    auto& a = def("a", 1);
    logScript(a, 1, "a1");
    auto& b = def("b", 1);
    logScript(b, 1, "b1");
    auto& inner = def("inner", 1);
    logScript(inner, 1, "inner1");
    a.placements.push_back({"inner", "inner", 1, 1});
    root.placements.push_back({"a", "a", 2, 2});
    root.placements.push_back({"b", "b", 2, 2});
    Stage st(lib, "root");
    st.start();
    // Drops "root1", logged by start, so that only the move to frame 2 is compared.
    log.clear();
    st.root().gotoAndStop(2);
    EXPECT_EQ(log, (std::vector<std::string>{"root2 sees a", "a1", "inner1", "b1"}));
    log.clear();
    st.root().gotoAndStop(2);
    EXPECT_TRUE(log.empty()) << "a move to the frame already shown runs nothing";
}

// This works only because the parent's script runs before the child's. In the other order the
// container would hide the button last and it would stay hidden.
TEST_F(EngineFixture, ParentHidesAndChildShowsAgainOnTheSameEntry) {
    // A container hides its back button at frame 1; a child controller shows it again.
    auto& root = def("root", 2);
    auto& container = def("container", 1);
    def("btn", 1);
    auto& ctl = def("ctl", 1);
    container.placements.push_back({"Down_btn", "btn", 1, 1});
    container.placements.push_back({"dor", "ctl", 1, 1});
    container.scripts[1] = [](Clip& c) { c.ch("Down_btn").visible = false; };
    ctl.scripts[1] = [](Clip& c) { c.parent()->ch("Down_btn").visible = true; };
    root.placements.push_back({"scene", "container", 2, 2});
    Stage st(lib, "root");
    st.start();
    st.root().gotoAndStop(2);
    EXPECT_TRUE(st.find("scene.Down_btn")->visible);
}

// Both the empty label and an unknown one are ignored: the clip stays on frame 2, where the known
// label took it.
TEST_F(EngineFixture, MissingLabelLeavesTheClipWhereItIs) {
    auto& root = def("root", 3);
    root.labels = {{"two", 2}, {"three", 3}};
    root.scripts[1] = [](Clip& c) { c.stop(); };
    Stage st(lib, "root");
    st.start();
    st.root().gotoAndStop("two");
    EXPECT_EQ(st.root().currentFrame(), 2);
    EXPECT_EQ(st.root().currentLabel(), "two");
    st.root().gotoAndStop("");
    st.root().gotoAndStop("nowhere");
    EXPECT_EQ(st.root().currentFrame(), 2);
}

// A clip plays from its creation and moves one frame a tick. The three-frame looper therefore
// shows 2, 3, 1, 2 over four ticks. The stopper reaches frame 3 on the second tick, its script
// stops it there, and the other two ticks leave it alone.
TEST_F(EngineFixture, PlayingClipsLoopAndStopInScripts) {
    auto& root = def("root", 1);
    def("looper", 3);
    auto& stopper = def("stopper", 5);
    stopper.scripts[3] = [](Clip& c) { c.stop(); };
    root.placements.push_back({"l", "looper", 1, 1});
    root.placements.push_back({"s", "stopper", 1, 1});
    Stage st(lib, "root");
    st.start();
    std::vector<int> frames;
    for (int i = 0; i < 4; ++i) {
        st.advanceTicks(1);
        frames.push_back(st.find("l")->currentFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{2, 3, 1, 2}));
    EXPECT_EQ(st.find("s")->currentFrame(), 3);
    EXPECT_FALSE(st.find("s")->isPlaying());
    EXPECT_EQ(st.tickCount(), 4u);
}

TEST_F(EngineFixture, ClipDiscardedByItsOwnScriptIsFreedAfterTheCall) {
    auto& root = def("root", 2);
    root.scripts[1] = [](Clip& c) { c.stop(); };
    auto& kid = def("kid", 3);
    bool ranAfter = false;
    // The first tick brings the clip to this script. Moving the root to frame 2 takes the clip out
    // of its range, yet the script goes on to read its name, so the object has to outlive the call
    // that discarded it.
    kid.scripts[2] = [&](Clip& c) {
        c.root().gotoAndStop(2);  // discards this very clip
        ranAfter = c.discarded() && c.name() == "kid";
    };
    root.placements.push_back({"kid", "kid", 1, 1});
    Stage st(lib, "root");
    st.start();
    st.advanceTicks(3);
    EXPECT_TRUE(ranAfter);
    EXPECT_EQ(st.find("kid"), nullptr);
}

// The first tick moves "first" to frame 2, and its script sends the root on, which discards both
// old clips and creates "later". As "later" shares the definition of "second", its own step to
// frame 2 adds to secondMoves, so the count has to be checked before the second tick.
TEST_F(EngineFixture, TickSkipsClipsDiscardedDuringItAndWaitsForNewOnes) {
    auto& root = def("root", 2);
    root.scripts[1] = [](Clip& c) { c.stop(); };
    auto& first = def("first", 3);
    auto& second = def("second", 3);
    int secondMoves = 0;
    first.scripts[2] = [](Clip& c) { c.root().gotoAndStop(2); };
    second.scripts[2] = [&](Clip&) { ++secondMoves; };
    root.placements.push_back({"first", "first", 1, 1});
    root.placements.push_back({"second", "second", 1, 1});
    root.placements.push_back({"later", "second", 2, 2});
    Stage st(lib, "root");
    st.start();
    st.advanceTicks(1);
    EXPECT_EQ(secondMoves, 0) << "discarded during the tick: not advanced";
    EXPECT_EQ(st.find("later")->currentFrame(), 1) << "created during the tick: next pass";
    st.advanceTicks(1);
    EXPECT_EQ(st.find("later")->currentFrame(), 2);
}

// Two overlapping buttons: "under" covers x from 0 to 50 and "over", placed later and so on top,
// 25 to 75. A tap at x 10 meets only "under", at 60 only "over", at 30 both. The root's own art is
// removed so that the buttons are all there is to hit.
struct InputFixture : EngineFixture {
    std::unique_ptr<Stage> st;
    void SetUp() override {
        auto& root = def("root", 1);
        root.art.clear();
        def("btn", 1);
        root.placements.push_back({"under", "btn", 1, 1, 0, 0});
        root.placements.push_back({"over", "btn", 1, 1, 25, 0});
        st = std::make_unique<Stage>(lib, "root");
        st->start();
        for (const char* n : {"under", "over"}) {
            std::string name = n;
            st->find(n)->onPress("p",
                                 [this, name](PointerEvent&) { log.push_back("press " + name); });
            st->find(n)->onClick("c",
                                 [this, name](PointerEvent&) { log.push_back("click " + name); });
        }
    }
    // A full tap: down and up at the same point, so a clip that takes it logs a press and then a
    // click.
    void tap(float x, float y) {
        st->pointerDown({x, y});
        st->pointerUp({x, y});
    }
};

TEST_F(InputFixture, PressOnDownClickOnUpOverTheSameClip) {
    st->pointerDown({60, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"press over"}));
    st->pointerUp({60, 10});
    EXPECT_EQ(log.back(), "click over");
    log.clear();
    st->pointerDown({60, 10});
    st->pointerUp({10, 10});  // released over another clip
    EXPECT_EQ(log, (std::vector<std::string>{"press over"}));
}

// The point at x 30 lies in both buttons, so the log tells which one the switches let through.
// Each case sets all four switches, so none depends on the one before. With the root's children
// switched off, or with the lock on, neither button hears anything.
TEST_F(InputFixture, TopMostClipWinsAndSwitchesLetInputThrough) {
    struct Case {
        bool overVisible, overEnabled, rootChildren, lock;
        std::vector<std::string> expect;
    };
    const Case cases[] = {
        {true, true, true, false, {"press over", "click over"}},
        {false, true, true, false, {"press under", "click under"}},
        {true, false, true, false, {"press under", "click under"}},
        {true, true, false, false, {}},
        {true, true, true, true, {}},
    };
    for (const auto& c : cases) {
        log.clear();
        st->find("over")->visible = c.overVisible;
        st->find("over")->mouseEnabled = c.overEnabled;
        st->root().mouseChildren = c.rootChildren;
        st->inputLocked = c.lock;
        tap(30, 10);
        EXPECT_EQ(log, c.expect);
    }
    st->inputLocked = false;
    st->root().mouseChildren = true;
    EXPECT_TRUE(st->find("over")->mouseEnabled && st->root().mouseChildren)
        << "the global lock leaves per-clip switches alone";
}

TEST_F(InputFixture, EventsBubbleAndHandlersAreKeyed) {
    st->root().onPress("rootp",
                       [this](PointerEvent& e) { log.push_back("root sees " + e.target->name()); });
    Clip& over = *st->find("over");
    // The key "p" is already taken on this clip, so this handler is ignored and the first one
    // stays.
    over.onPress("p", [this](PointerEvent&) { log.push_back("duplicate"); });
    st->pointerDown({60, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"press over", "root sees over"}));
    // Only the clip's own press handler goes. The press still has "over" as its target and still
    // bubbles up to the root.
    over.offPress("p");
    log.clear();
    st->pointerDown({60, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"root sees over"}));
}

TEST_F(InputFixture, HandlerThatDiscardsItsClipStopsBubblingSafely) {
    auto& lib2 = lib;
    (void)lib2;
    Clip& over = *st->find("over");
    // The clip's handlers run in the order they were added, so "press over" is logged before this
    // one removes the clip. The release that follows must not call the click handler of a clip
    // that is gone.
    over.onPress("gone",
                 [](PointerEvent& e) { e.currentTarget->parent()->removeChild(*e.currentTarget); });
    st->pointerDown({60, 10});
    st->pointerUp({60, 10});
    EXPECT_EQ(st->find("over"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"press over"}));
}

// Each kind of deferred work is tied to the kid, which is discarded before any of it is due. The
// 1000 ms then pass every deadline: 100 ms for the delay, 50 ms for the timer, half a second for
// the tween, and many ticks.
TEST_F(EngineFixture, DeferredWorkOnADiscardedClipNeverRuns) {
    auto& root = def("root", 2);
    root.scripts[1] = [](Clip& c) { c.stop(); };
    def("kid", 1);
    root.placements.push_back({"kid", "kid", 1, 1});
    Stage st(lib, "root");
    st.start();
    Clip& kid = *st.find("kid");
    int delayRan = 0, timerRan = 0, tweenEnded = 0;
    st.delay(kid, 100, [&](Clip&) { ++delayRan; });
    st.every(kid, 50, [&](Clip&) { ++timerRan; });
    st.tween(kid, 0.5, {{Prop::X, 100}}, [&](Clip&) { ++tweenEnded; });
    st.onTick(kid, "k", [&](Clip&) { ++timerRan; });
    st.root().gotoAndStop(2);
    // A new clip may take the freed slot; stale handles must not reach it.
    st.root().addChild("kid", "newcomer");
    st.advanceMs(1000);
    EXPECT_EQ(delayRan + timerRan + tweenEnded, 0);
    EXPECT_EQ(st.tweenCount(), 0u);
    EXPECT_EQ(st.find("newcomer")->x, 0);
}

// The clock moves only through advanceMs. The first call, to 250, fires the timer at 100 and 200.
// The zero delay added at 200 runs in the same call and still reads 200, not 250. The timer is
// then cancelled, so the second call, to 350, brings only the delay due at 300.
TEST_F(EngineFixture, TimersFireInOrderOnTheVirtualClock) {
    def("root", 1);
    Stage st(lib, "root");
    st.start();
    std::vector<std::string> seen;
    Clip& r = st.root();
    st.delay(r, 300, [&](Clip&) { seen.push_back("d300@" + std::to_string(int(st.nowMs()))); });
    TimerId rep = st.every(r, 100, [&](Clip&) {
        seen.push_back("t@" + std::to_string(int(st.nowMs())));
        if (st.nowMs() >= 200)
            st.delay(r, 0,
                     [&](Clip&) { seen.push_back("added@" + std::to_string(int(st.nowMs()))); });
    });
    st.advanceMs(250);
    st.cancel(rep);
    st.advanceMs(100);
    EXPECT_EQ(seen, (std::vector<std::string>{"t@100", "t@200", "added@200", "d300@300"}));
    EXPECT_FALSE(st.timerActive(rep));
}

TEST_F(EngineFixture, TweensReachTargetsAndStopAllSkipsEndCalls) {
    auto& root = def("root", 1);
    def("kid", 1);
    root.placements.push_back({"a", "kid", 1, 1});
    root.placements.push_back({"b", "kid", 1, 1});
    Stage st(lib, "root");
    st.start();
    Clip& a = *st.find("a");
    Clip& b = *st.find("b");
    int ends = 0;
    st.tween(a, 0.3, {{Prop::Alpha, 0}, {Prop::Y, -380, true}}, [&](Clip& c) {
        ++ends;
        EXPECT_EQ(&c, st.find("a"));
    });
    // This is half of the 0.3 seconds, where an even pace would leave alpha at 0.5. A value below
    // that shows the easing.
    st.advanceMs(150);
    EXPECT_GT(a.alpha, 0.0f);
    EXPECT_LT(a.alpha, 0.5f) << "default easing moves fast first";
    st.advanceMs(150);
    EXPECT_EQ(a.alpha, 0.0f);
    EXPECT_EQ(a.y, -380.0f);
    EXPECT_EQ(ends, 1);

    st.tween(
        b, 1.0, {{Prop::X, 50}}, [&](Clip&) { ++ends; }, Ease::BackOut);
    st.advanceMs(500);
    EXPECT_GT(b.x, 50.0f) << "back-out overshoots before settling";
    // The tween is stopped half way through its second. The end count stays at 1, from the first
    // tween, however far the clock runs on.
    st.stopAllTweens();
    st.advanceMs(1000);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(st.tweenCount(), 0u);
}

// The slides out start at 0 and would end at 800 ms. The slide in starts at 390 and ends at 590,
// so "in" is logged before "other clip". It takes over both X and Y, which leaves the older tween
// with no property and so without an end call.
TEST_F(EngineFixture, NewTweenOfAPropertyEndsTheOlderOneWithoutItsEndCall) {
    auto& root = def("root", 1);
    def("kid", 1);
    root.placements.push_back({"a", "kid", 1, 1});
    root.placements.push_back({"b", "kid", 1, 1});
    Stage st(lib, "root");
    st.start();
    Clip& a = *st.find("a");
    Clip& b = *st.find("b");
    std::vector<std::string> ends;
    // The slow slide out starts first; the quick slide in starts later and ends sooner.
    st.tween(a, 0.8, {{Prop::X, 0}, {Prop::Y, -650}}, [&](Clip&) { ends.push_back("out"); });
    st.tween(b, 0.8, {{Prop::Y, 99}}, [&](Clip&) { ends.push_back("other clip"); });
    st.advanceMs(390);
    EXPECT_TRUE(st.isTweening(a, Prop::Y));
    st.tween(a, 0.2, {{Prop::X, 0}, {Prop::Y, 0}}, [&](Clip&) { ends.push_back("in"); });
    st.advanceMs(2000);
    EXPECT_EQ(a.y, 0.0f) << "the newer tween holds the value";
    EXPECT_EQ(b.y, 99.0f) << "another clip's tween of the same property runs on";
    EXPECT_EQ(ends, (std::vector<std::string>{"in", "other clip"}));

    // A tween that shares only some properties keeps the others and its end call.
    ends.clear();
    // Here only X is taken over, at 100 ms. The new tween ends at 300 ms, while the older one
    // carries on with alpha and makes its end call at 500 ms, which gives the order "x", "both".
    st.tween(a, 0.5, {{Prop::Alpha, 0}, {Prop::X, 300}}, [&](Clip&) { ends.push_back("both"); });
    st.advanceMs(100);
    st.tween(a, 0.2, {{Prop::X, -50}}, [&](Clip&) { ends.push_back("x"); });
    EXPECT_FALSE(st.isTweening(b, Prop::Y));
    st.advanceMs(1000);
    EXPECT_FLOAT_EQ(a.x, -50.0f);
    EXPECT_FLOAT_EQ(a.alpha, 0.0f);
    EXPECT_EQ(ends, (std::vector<std::string>{"x", "both"}));
}

// With the root stopped and no timers or tweens, the next due time is the largest int64_t, meaning
// never. Once the root plays, it lies at most one tick ahead: 1000000 / 30 is 33333 microseconds,
// and the 1 allows for rounding up.
TEST_F(EngineFixture, IdleStageHasNothingDue) {
    auto& root = def("root", 3);
    root.scripts[1] = [](Clip& c) { c.stop(); };
    Stage st(lib, "root");
    st.start();
    EXPECT_EQ(st.nextDueUs(), std::numeric_limits<int64_t>::max());
    st.root().play();
    EXPECT_LE(st.nextDueUs(), 1000000 / 30 + 1);
}

// A lookup that fails gives a clip that can be used like any other, even for a further lookup, so
// callers need no check first. Moves and handlers given to it have no effect; isNull tells it from
// a real clip.
TEST_F(EngineFixture, MissingChildIsAnInertStandIn) {
    def("root", 1);
    Stage st(lib, "root");
    st.start();
    Clip& ghost = st.root().ch("nothing").ch("deeper");
    EXPECT_TRUE(ghost.isNull());
    ghost.gotoAndStop(5);
    ghost.onPress("x", [](PointerEvent&) {});
    EXPECT_FALSE(ghost.hasPress("x"));
}

// The missing child is asked for twice but counted once; the unknown definition makes the second
// warning. Both rounds use the same library, so the memory of what was warned about has to belong
// to the stage.
TEST_F(EngineFixture, MissingChildIsWarnedOncePerStage) {
    def("root", 1);
    for (int run = 0; run < 2; ++run) {
        Stage st(lib, "root");
        st.start();
        st.root().ch("nothing");
        st.root().ch("nothing");
        st.root().addChild("no such definition");
        EXPECT_EQ(st.warningCount(), 2u) << "a second stage warns again (run " << run << ")";
    }
}

// Two clips use the same key without clashing, since a key counts only within its owner. Handler a
// runs on the first tick and is then removed, b runs on all three.
TEST_F(EngineFixture, TickHandlerKeysBelongToTheirOwner) {
    auto& root = def("root", 1);
    def("kid", 1);
    root.placements.push_back({"a", "kid", 1, 1});
    root.placements.push_back({"b", "kid", 1, 1});
    Stage st(lib, "root");
    st.start();
    Clip& a = *st.find("a");
    Clip& b = *st.find("b");
    int ranA = 0, ranB = 0;
    st.onTick(a, "sparkles", [&](Clip&) { ++ranA; });
    st.onTick(b, "sparkles", [&](Clip&) { ++ranB; });
    st.onTick(b, "sparkles", [&](Clip&) { ranB += 100; });  // taken: changes nothing
    st.advanceTicks(1);
    st.offTick(a, "sparkles");
    st.advanceTicks(2);
    EXPECT_EQ(ranA, 1);
    EXPECT_EQ(ranB, 3) << "b's handler outlives the removal of a's";
}

TEST_F(EngineFixture, ATakenDefinitionNameIsRefused) {
    auto& root = def("root", 1);
    def("kid", 1).scripts[1] = [this](Clip&) { log.push_back("first"); };
    root.placements.push_back({"k", "kid", 1, 1});
    Stage st(lib, "root");
    st.start();
    // Kept as a pointer so that the check below can tell the same definition from an equal copy
    // put in its place.
    const ClipDef* live = &st.find("k")->def();
    ClipDef again;
    again.name = "kid";
    again.frames = 7;
    // Even a refused definition gives back a reference that can be written to, so calling code can
    // go on setting it up without a check. Clips are still made from the first one: "later" runs
    // its script again, hence "first" twice in the log.
    ClipDef& refused = lib.add(std::move(again));
    refused.frames = 9;  // edits of the refused one reach nothing
    EXPECT_EQ(lib.refused(), 1u);
    EXPECT_EQ(lib.find("kid"), live) << "the live clip's definition stays";
    EXPECT_EQ(lib.find("kid")->frames, 1);
    st.root().addChild("kid", "later");
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first"}));
}

// A clip type with a kind of its own: it hands its kKind to the base class, and as and enclosing
// use the type's kKind to recognise it. A type used in such lookups needs both the constant and
// this constructor.
struct Box : Clip {
    static constexpr ClipKind kKind{"box"};
    Box() : Clip(kKind) {}
};
struct Other : Clip {
    static constexpr ClipKind kKind{"other"};
    Other() : Clip(kKind) {}
};

// The tree is root, o (a Box), m (an Other), l (a plain clip). From the leaf, the search for a Box
// must pass over m and go on to o. `make` is what lets a definition create a derived clip; without
// it the clip is a plain one.
TEST_F(EngineFixture, ClipKindsAreFoundByTypedLookup) {
    auto& root = def("root", 1);
    auto& outer = def("outer", 1);
    outer.make = [] { return std::make_unique<Box>(); };
    auto& mid = def("mid", 1);
    mid.make = [] { return std::make_unique<Other>(); };
    def("leaf", 1);
    root.placements.push_back({"o", "outer", 1, 1});
    outer.placements.push_back({"m", "mid", 1, 1});
    mid.placements.push_back({"l", "leaf", 1, 1});
    Stage st(lib, "root");
    st.start();
    Clip& leaf = *st.find("o.m.l");
    EXPECT_EQ(leaf.enclosing<Box>(), st.find("o"));
    EXPECT_EQ(leaf.enclosing<Other>(), st.find("o.m"));
    EXPECT_EQ(leaf.as<Box>(), nullptr) << "a plain clip is of no kind";
    EXPECT_EQ(st.find("o")->as<Other>(), nullptr);
    EXPECT_EQ(st.find("o")->enclosing<Box>(), nullptr) << "only ancestors, not the clip itself";
}

TEST_F(EngineFixture, WorkFromOutsideHoldsDiscardedClipsUntilItReturns) {
    auto& root = def("root", 1);
    def("kid", 1);
    root.placements.push_back({"kid", "kid", 1, 1});
    Stage st(lib, "root");
    st.start();
    Clip& kid = *st.find("kid");
    const ClipRef ref = kid.ref();
    // fromOutside marks the time in which code other than the stage's own scripts works on clips.
    // Inside it a removed clip is taken out of the tree at once but freed only when the function
    // returns, so references such as `kid` stay usable up to there.
    st.fromOutside([&] {
        st.root().removeChild(kid);
        EXPECT_TRUE(kid.discarded());
        kid.x = 5;  // still there to touch (the sanitizer would see a freed clip)
        EXPECT_EQ(st.resolve(ref), nullptr) << "but no handle reaches it";
    });
    EXPECT_EQ(st.find("kid"), nullptr);
}

}  // namespace

// A value shared by callbacks: freed with its last holder, not before, and a moved-from
// holder holds nothing.
TEST(Shared, FreedWithItsLastHolderOnly) {
    // Adds one to the counter when a value is really destroyed. The move constructor empties its
    // source, so a value that was moved from is not counted as well.
    struct Counted {
        int* gone;
        explicit Counted(int* g) : gone(g) {}
        Counted(Counted&& o) noexcept : gone(std::exchange(o.gone, nullptr)) {}
        ~Counted() {
            if (gone) ++*gone;
        }
    };
    int gone = 0;
    {
        auto a = plat::Shared<Counted>::make(&gone);
        {
            auto b = a;
            // With a and b, the three copies make five holders. Moving b only hands its share on,
            // so the count stays at five, and copying the emptied b adds none.
            std::vector<plat::Shared<Counted>> copies(3, b);
            EXPECT_EQ(a.holders(), 5);
            auto moved = std::move(b);
            EXPECT_EQ(b.holders(), 0);
            auto fromEmpty = b;  // copying an emptied holder holds nothing either
            EXPECT_EQ(fromEmpty.holders(), 0);
            EXPECT_EQ(a.holders(), 5);
        }
        // The end of the inner block released four holders, the three copies and `moved`, and the
        // value lives on because `a` still holds it.
        EXPECT_EQ(gone, 0);
        EXPECT_EQ(a.holders(), 1);
        // The new value has no counter, so its own destruction at the end of the block adds
        // nothing, and the last check would show a second release of the first value.
        a = plat::Shared<Counted>::make(nullptr);  // the first value's last holder lets go
        EXPECT_EQ(gone, 1);
    }
    EXPECT_EQ(gone, 1);
}
