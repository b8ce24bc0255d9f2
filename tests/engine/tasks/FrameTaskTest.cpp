/*
 * Runs coroutine tasks on a real engine, one frame at a time, and checks when they start, resume
 * and end. A component starts a task, which runs at once to its first wait; after that each
 * RunFrame polls the wait and resumes the task when it is over. The coroutines report through
 * pointers and references to locals of the test, so those must outlive the task. The later tests
 * cover who destroys a coroutine's frame: its owner's end, a stop from inside, or normal
 * completion.
 */
#include "engine/engine/Engine.h"
#include "support/TestAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::FrameTask;
using engine::WaitNextFrame;
using engine::WaitSeconds;
using engine::WaitUntil;

struct Recorder : engine::Component {
    std::vector<std::string> steps;
};

// Notes when its frame is destroyed, so tests can see a stopped task's locals go.
struct Guard {
    // The destructor writes through this pointer, so the bool must outlive the task's frame.
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

class FrameTaskTest : public ::testing::Test {
protected:
    testing_support::TempAssets assets;
    // Needs assets to exist already, and recorder below needs the engine, so the order of these
    // three members matters.
    std::unique_ptr<engine::Engine> engine = testing_support::MakeEngine(assets.Root());
    Recorder* recorder = engine->CreateObject("Recorder")->AddComponent<Recorder>();

    std::uint64_t Frame() const { return engine->Clock().FrameCount(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->RunFrame();
    }
};

// Notes the frame number before, between and after two waits. Started in frame 1, it records 1, 2
// and 3.
FrameTask NextFrameTwice(Recorder& r, std::uint64_t* frames) {
    frames[0] = engine::Engine::Current().Clock().FrameCount();
    co_await WaitNextFrame{};
    frames[1] = engine::Engine::Current().Clock().FrameCount();
    co_await WaitNextFrame{};
    frames[2] = engine::Engine::Current().Clock().FrameCount();
    r.steps.push_back("done");
}

TEST_F(FrameTaskTest, StartingRunsToTheFirstWaitAndEachWaitLastsOneFrame) {
    // One frame runs first so that the count is 1 at the start and can be told from the zeros in
    // the array.
    Step();
    std::uint64_t frames[3] = {0, 0, 0};
    auto handle = recorder->StartTask(NextFrameTwice(*recorder, frames));
    EXPECT_EQ(frames[0], 1u);  // ran at once, in the frame it was started
    EXPECT_TRUE(handle.IsRunning());
    Step();
    EXPECT_EQ(frames[1], 2u);
    Step();
    EXPECT_EQ(frames[2], 3u);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(recorder->steps, std::vector<std::string>{"done"});
}

FrameTask WaitHalfSecond(double* resumedAt) {
    co_await WaitSeconds(0.5f);
    *resumedAt = engine::Engine::Current().Clock().Time();
}

// The wait is measured on the scaled clock, so half a second stays half a second of game time at
// each scale. With steps of 1/60 s that takes about 30 frames at scale 1, 15 at scale 2 and 60 at
// scale 0.5.
TEST_F(FrameTaskTest, SecondsAreGameTimeAndFollowTheTimeScale) {
    struct Case {
        float timeScale;
        double expectedGameTime;
    };
    for (Case c : {Case{1.0f, 0.5}, Case{2.0f, 0.5}, Case{0.5f, 0.5}}) {
        SCOPED_TRACE(c.timeScale);
        engine->Clock().SetTimeScale(c.timeScale);
        double start = engine->Clock().Time();
        double resumedAt = -1.0;
        recorder->StartTask(WaitHalfSecond(&resumedAt));
        int frames = 0;
        // A negative value means not resumed yet; the limit of 200 frames keeps a task that never
        // wakes from hanging the test.
        while (resumedAt < 0.0 && frames < 200) {
            Step();
            ++frames;
        }
        // A task can wake only on a frame, so it may be late by up to one scaled step.
        EXPECT_NEAR(resumedAt - start, c.expectedGameTime, 1.0 / 60.0 * c.timeScale + 1e-6);
        // It must not wake early; the tiny addition only absorbs rounding.
        EXPECT_GE(resumedAt - start + 1e-9, 0.5);
    }
}

// At scale 0 game time stands still, so the half second does not pass in 120 frames, while a wait
// counted in frames still finishes in two.
TEST_F(FrameTaskTest, TimeScaleZeroHoldsSecondsButNotFrames) {
    engine->Clock().SetTimeScale(0.0f);
    double resumedAt = -1.0;
    recorder->StartTask(WaitHalfSecond(&resumedAt));
    Step(120);
    EXPECT_LT(resumedAt, 0.0);
    std::uint64_t frames[3] = {0, 0, 0};
    auto handle = recorder->StartTask(NextFrameTwice(*recorder, frames));
    Step(2);
    EXPECT_FALSE(handle.IsRunning());
}

FrameTask Until(bool* flag, bool* done) {
    // Captures the pointer, not the value, so each poll sees the flag as it is at that moment.
    auto raised = [flag] { return *flag; };
    co_await WaitUntil(raised);
    *done = true;
}

// Each poll counts down, which makes the number of polls visible. From 3 the results are true at
// 2, true at 1 and false at 0, so the wait ends on the third poll.
struct Countdown {
    int* remaining;
    bool IsStillWaiting() { return --*remaining > 0; }
};

FrameTask WaitObjectTask(int* remaining, bool* done) {
    Countdown countdown{remaining};
    co_await engine::WaitFor(countdown);
    *done = true;
}

TEST_F(FrameTaskTest, ConditionAndWaitObjectArePolledOncePerFrameFromTheNextFrame) {
    bool flag = true;  // already true: still waits for the next frame
    bool untilDone = false;
    recorder->StartTask(Until(&flag, &untilDone));
    EXPECT_FALSE(untilDone);
    Step();
    EXPECT_TRUE(untilDone);

    int remaining = 3;
    bool waitDone = false;
    recorder->StartTask(WaitObjectTask(&remaining, &waitDone));
    Step(2);
    EXPECT_FALSE(waitDone);
    Step();
    EXPECT_TRUE(waitDone);
    // Exactly three polls took place. One made at the start, or a second one in the same frame,
    // would have ended the wait a step earlier.
    EXPECT_EQ(remaining, 0);
}

// With frames at 0 the loop is skipped and the task ends without ever suspending.
FrameTask Child(std::vector<std::string>& log, int frames) {
    log.push_back("child start");
    for (int i = 0; i < frames; ++i) co_await WaitNextFrame{};
    log.push_back("child end");
}

FrameTask Parent(std::vector<std::string>& log, int childFrames) {
    log.push_back("parent start");
    co_await Child(log, childFrames);
    log.push_back("parent after child");
}

// The child's two waits end in the second step, and the parent goes on one frame after that.
// Awaiting a task therefore costs a frame once the child has suspended.
TEST_F(FrameTaskTest, AwaitingATaskStartsItAtOnceAndResumesWhenItHasEnded) {
    std::vector<std::string> log;
    auto handle = recorder->StartTask(Parent(log, 2));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    Step(2);
    EXPECT_EQ(log.back(), "child end");
    EXPECT_TRUE(handle.IsRunning());
    Step();
    EXPECT_EQ(log.back(), "parent after child");
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(FrameTaskTest, AChildThatEndsBeforeItsFirstWaitDoesNotSuspendTheParent) {
    std::vector<std::string> log;
    recorder->StartTask(Parent(log, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent after child"}));
}

FrameTask Guarded(bool* destroyed, bool* resumed) {
    Guard guard{destroyed};
    co_await WaitSeconds(10.0f);
    *resumed = true;
}

FrameTask GuardedParent(bool* parentDestroyed, bool* childDestroyed, bool* resumed) {
    Guard guard{parentDestroyed};
    co_await Guarded(childDestroyed, resumed);
    *resumed = true;
}

TEST_F(FrameTaskTest, TasksEndWithTheirOwnerEvenMidWaitAndAreNeverResumed) {
    bool parentDestroyed = false;
    bool childDestroyed = false;
    bool resumed = false;
    recorder->StartTask(GuardedParent(&parentDestroyed, &childDestroyed, &resumed));
    Step();
    // Only requests destruction: the component and both coroutine frames live on until the end of
    // the next RunFrame, after which recorder must not be used.
    recorder->Owner().Destroy();
    EXPECT_FALSE(parentDestroyed);  // destruction happens at the end of the frame
    Step();
    EXPECT_TRUE(parentDestroyed);
    EXPECT_TRUE(childDestroyed);
    EXPECT_EQ(engine->Tasks().RunningCount(), 0);
    // 700 frames of 1/60 s are over 11 seconds, past the 10-second wait, so a task that had
    // survived would have resumed by now.
    Step(700);
    EXPECT_FALSE(resumed);
}

FrameTask StopsItself(Recorder& r, bool* after) {
    co_await WaitNextFrame{};
    // The task is running while it stops itself, so its frame cannot be destroyed under it. It
    // carries on to the next co_await and ends there.
    r.StopAllTasks();
    co_await WaitNextFrame{};
    *after = true;
}

TEST_F(FrameTaskTest, ATaskThatStopsItsOwnersTasksEndsAtItsNextWait) {
    bool after = false;
    auto handle = recorder->StartTask(StopsItself(*recorder, &after));
    Step(3);
    EXPECT_FALSE(after);
    EXPECT_FALSE(handle.IsRunning());
}

FrameTask AwaitHandle(engine::TaskHandle other, bool* done) {
    co_await other;
    *done = true;
}

// The child is started first and therefore runs first in each frame. Its third wait ends in the
// third step, and the waiter, polled afterwards, finishes in that step too, without the extra
// frame that awaiting a task directly costs.
TEST_F(FrameTaskTest, AwaitingAHandleWaitsForThatTaskToEnd) {
    std::vector<std::string> log;
    auto child = recorder->StartTask(Child(log, 3));
    bool done = false;
    recorder->StartTask(AwaitHandle(child, &done));
    Step(2);
    EXPECT_FALSE(done);
    // Tasks run in start order: the waiting task sees the end in the same frame.
    Step();
    EXPECT_FALSE(child.IsRunning());
    EXPECT_TRUE(done);
}

}  // namespace

namespace {

struct Clicker : engine::Component {
    // Must be set before WaitForClicks is called, because the guard there writes through it.
    bool* destroyedFlag = nullptr;
    int clicks = 0;
    // A member coroutine: it works on this component.
    engine::FrameTask WaitForClicks(int count) {
        // The loop reads a member of this component on every frame, so the coroutine's frame must
        // not outlive the component, even when a task of another component awaits it.
        Guard guard{destroyedFlag};
        while (clicks < count) co_await engine::WaitNextFrame{};
    }
};

FrameTask AwaitOther(Clicker* other, bool* resumed) {
    co_await other->WaitForClicks(3);
    *resumed = true;
}

TEST_F(FrameTaskTest, AMemberTaskAwaitedByAnotherComponentEndsWithItsOwnComponent) {
    bool childDestroyed = false;
    bool resumed = false;
    auto* clicker = engine->CreateObject("Clicker")->AddComponent<Clicker>();
    clicker->destroyedFlag = &childDestroyed;
    recorder->StartTask(AwaitOther(clicker, &resumed));
    Step(2);
    // The clicks are still 0 here, so the wait can end only because its component goes away.
    clicker->Owner().Destroy();
    Step();
    EXPECT_TRUE(childDestroyed);  // its frame went with the clicker, before touching freed memory
    Step();
    EXPECT_TRUE(resumed);  // the awaiting task goes on: what it waited for has ended
}

}  // namespace

namespace {

// Counts its live copies, to show that a wait destroys what it holds exactly once.
struct Counted {
    // Back at 0 when every construction was matched by one destruction; above 0 something leaked,
    // below 0 something was destroyed twice.
    static inline int live = 0;
    Counted() { ++live; }
    // Declaring this also suppresses the implicit move constructor, so moves come through here and
    // are counted.
    Counted(const Counted&) { ++live; }
    ~Counted() { --live; }
};

struct CountedWait {
    Counted counted;
    bool* flag;
    bool IsStillWaiting() const { return !*flag; }
};

// Holds a Counted in three places: a local, a lambda's capture and a member of a wait object. The
// awaited waits may hold further copies, all of which must be gone once the task ends.
FrameTask HoldsCountedWaits(bool* flag) {
    Counted local;
    auto condition = [local, flag] { return *flag; };
    co_await WaitUntil(condition);
    CountedWait wait{Counted{}, flag};
    co_await engine::WaitFor(wait);
}

TEST_F(FrameTaskTest, WaitsDestroyWhatTheyHoldExactlyOnce) {
    bool flag = false;
    auto handle = recorder->StartTask(HoldsCountedWaits(&flag));
    Step(2);
    EXPECT_GT(Counted::live, 0);
    flag = true;
    // The first step ends the condition wait and the second ends the wait object, which is first
    // polled a frame after it is awaited. The third is spare.
    Step(3);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(Counted::live, 0);
}

}  // namespace
