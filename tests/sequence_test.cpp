// The sequence helper: input off, animate, wait, call, input on, as one chain that dies with
// the clip that owns it.
#include "game/shell/sequence.h"

#include "game/puzzles/parts.h"
#include "tests/game_fixture.h"

using plat::Clip;
using plat::Prop;

namespace {

struct SequenceFixture : GameFixture {
    std::vector<std::string> log;
    void SetUp() override {
        GameFixture::SetUp();
        newGame();
    }
    Clip& star() { return ads().addChild("Star", "owner"); }  // four frames, stops on 1
};

TEST_F(SequenceFixture, StepsRunInOrderOnTheClockUnderTheInputLock) {
    Clip& marker = *clip("called1");
    marker.x = 0;
    game::Sequence(ads())
        .inputOff()
        .tween(marker, 0.3, {{Prop::X, 100}})
        .wait(400)
        .call([this](Clip& owner) { log.push_back("called on " + owner.name()); })
        .inputOn()
        .start();
    EXPECT_TRUE(st().inputLocked) << "input goes off at once";
    wait(299);
    EXPECT_LT(marker.x, 100);
    wait(1);
    EXPECT_EQ(marker.x, 100);
    wait(399);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(st().inputLocked);
    // A tap meanwhile is refused by the lock.
    run("tap Right_btn");
    wait(1);
    EXPECT_EQ(log, (std::vector<std::string>{"called on root"}));
    EXPECT_FALSE(st().inputLocked) << "and comes back at the end";
    wait(1000);
    EXPECT_EQ(ads().currentLabel(), "main") << "the refused tap never moved the scene";
}

TEST_F(SequenceFixture, FramesPlayOneATickAndStopOnTheLast) {
    Clip& s = star();
    game::Sequence(s)
        .frames(s, 2, 4)
        .call([this](Clip& o) { log.push_back("at " + std::to_string(o.currentFrame())); })
        .start();
    EXPECT_EQ(s.currentFrame(), 2);
    st().advanceTicks(1);
    EXPECT_EQ(s.currentFrame(), 3);
    EXPECT_TRUE(log.empty());
    st().advanceTicks(1);
    EXPECT_EQ(log, (std::vector<std::string>{"at 4"}));
    st().advanceTicks(5);
    EXPECT_EQ(s.currentFrame(), 4) << "stopped where it was told";
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(SequenceFixture, TheChainDiesWithItsOwner) {
    struct Case {
        const char* what;
        std::function<void(game::Sequence&, Clip& owner)> steps;
        double removeAtMs;
    } cases[] = {
        {"during a wait", [](game::Sequence& q, Clip&) { q.wait(500); }, 200},
        {"during a tween of another clip",
         [this](game::Sequence& q, Clip&) {
             q.tween(*clip("called1"), 0.5, {{Prop::Y, 50}});
         },
         200},
        {"during its frames", [](game::Sequence& q, Clip& o) { q.frames(o, 1, 4); }, 40},
        {"by its own call",
         [](game::Sequence& q, Clip&) { q.call([](Clip& o) { o.parent()->removeChild(o); }); }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        Clip& o = star();
        plat::ClipRef ref = o.ref();
        game::Sequence q(o);
        q.inputOff();
        c.steps(q, o);
        q.call([this](Clip&) { log.push_back("ran"); }).inputOn();
        q.start();
        if (c.removeAtMs >= 0) {
            wait(c.removeAtMs);
            ads().removeChild(o);
        }
        EXPECT_EQ(st().resolve(ref), nullptr);
        wait(2000);
        EXPECT_TRUE(log.empty()) << "nothing after the owner went";
        EXPECT_TRUE(st().inputLocked) << "not even the input coming back";
        ads().EnabledFunc();
    }
}

TEST_F(SequenceFixture, AStepWhoseClipIsGoneDoesNotStallTheChain) {
    Clip& gone = star();
    Clip& other = star();
    game::Sequence(ads())
        .inputOff()
        .tween(gone, 0.3, {{Prop::X, 10}})
        .frames(other, 2, 4)
        .call([this](Clip&) { log.push_back("ran"); })
        .inputOn()
        .start();
    ads().removeChild(gone);
    wait(300);
    ads().removeChild(other);
    st().advanceTicks(2);
    EXPECT_EQ(log, (std::vector<std::string>{"ran"}));
    EXPECT_FALSE(st().inputLocked);
}

TEST_F(SequenceFixture, SeveralTweensAreOneStepThatEndsOnTimeEvenWithoutSomeOfTheirClips) {
    // A turn of tiles: every clip moves at once and the chain goes on once, when the time is
    // up, also when one of them went away on the way (no count of ended moves to fall short).
    for (bool removeOne : {false, true}) {
        SCOPED_TRACE(removeOne ? "one clip removed on the way" : "all clips stay");
        log.clear();
        Clip& a = star();
        Clip& b = star();
        a.x = b.x = 0;
        game::Sequence(ads())
            .inputOff()
            .tweens(0.3, {{a.ref(), {{Prop::X, 30}}}, {b.ref(), {{Prop::X, 60}, {Prop::Y, 9}}}})
            .call([this](Clip&) { log.push_back("ran"); })
            .inputOn()
            .start();
        wait(150);
        EXPECT_GT(a.x, 0);
        EXPECT_GT(b.x, 0) << "both move from the start";
        if (removeOne) ads().removeChild(a);
        wait(149);
        EXPECT_TRUE(log.empty());
        EXPECT_TRUE(st().inputLocked);
        wait(1);
        EXPECT_EQ(log, (std::vector<std::string>{"ran"})) << "once, at the end";
        EXPECT_EQ(b.x, 60);
        EXPECT_EQ(b.y, 9);
        if (!removeOne) {
            EXPECT_EQ(a.x, 30);
        }
        EXPECT_FALSE(st().inputLocked);
        wait(1000);
        EXPECT_EQ(log.size(), 1u);
    }
}

TEST_F(SequenceFixture, APlayThroughLockFramesGivesInputBackOnItsOnFrameAndPlaysOn) {
    // What an opening does from the script of the frame it reaches: the row's frames say
    // where input goes off and where it comes back; the clip plays on from there.
    using Locks = game::Few<game::LockFrame, 6>;
    struct Case {
        const char* what;
        Locks locks;
        int at;                      // the frame whose script runs
        std::vector<bool> lockedBy;  // input lock after 0, 1, 2 ticks
        std::vector<int> frameBy;
    } cases[] = {
        {"off here, on the next frame",
         {{2, false}, {3, true}},
         2,
         {true, false, false},
         {2, 3, 4}},
        {"an on frame before it is not its own",
         {{1, true}, {2, false}, {4, true}},
         2,
         {true, true, false},
         {2, 3, 4}},
        {"an on frame starts nothing",
         {{2, false}, {3, true}},
         3,
         {false, false, false},
         {3, 4, 1}},
        {"no on frame after it: input stays off",
         {{2, false}, {1, true}},
         2,
         {true, true, true},
         {2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clip& s = star();
        st().inputLocked = false;
        s.gotoAndPlay(c.at);
        game::lockFrame(s, c.locks, c.at);
        for (size_t t = 0; t < c.lockedBy.size(); ++t) {
            SCOPED_TRACE("after " + std::to_string(t) + " ticks");
            EXPECT_EQ(st().inputLocked, c.lockedBy[t]);
            EXPECT_EQ(s.currentFrame(), c.frameBy[t]);
            if (t + 1 < c.lockedBy.size()) st().advanceTicks(1);
        }
        EXPECT_TRUE(s.isPlaying() || s.currentFrame() == 1) << "it plays on past the on frame";
        ads().removeChild(s);
    }
}

TEST_F(SequenceFixture, AnOpeningClosedOnItsWayGivesNothingBackLater) {
    // Closing a close-up mid-opening discards its clip; whoever closes gives input back, and
    // the opening's own input-on must not come later over an unrelated lock.
    Clip& s = star();
    s.gotoAndPlay(2);
    game::lockFrame(s, {{2, false}, {4, true}}, 2);
    ads().removeChild(s);
    st().advanceTicks(5);
    EXPECT_TRUE(st().inputLocked);
}

}  // namespace
