/*
 * Runs coroutine routines through engine frames and checks when they resume, how they end and what
 * they release. A test starts a routine, which on an active object runs up to its first wait
 * inside StartRoutine, then steps the engine and looks at the results. Host::Update and the
 * routines append to the same g_log, so one list shows the order within a frame. g_liveFrames
 * counts the coroutine frames that hold a FrameProbe and must fall back to zero once those
 * routines end or are stopped. The later tests put RoutineChain on top of the same helpers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineChain.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace vb::test {
namespace {

std::vector<std::string> g_log;
int g_liveFrames = 0;  // coroutine frames holding a FrameProbe

// Counts the routine frames alive, to see that stopped routines are really torn down.
struct FrameProbe {
    FrameProbe() { ++g_liveFrames; }
    ~FrameProbe() { --g_liveFrames; }
    // A copy would count down on destruction without having counted up.
    FrameProbe(const FrameProbe&) = delete;
};

// Owns the routines under test. Its log entry marks the update phase of each frame, so a test can
// see that routines resume after it.
class Host : public Component {
public:
    void Update() override { g_log.push_back("Update"); }
};

// Notes each physics step, to place fixed-step resumptions.
class StepCounter : public EngineModule {
public:
    int Order() const override { return -100; }
    // The count must already include the current step when a waiting routine resumes; otherwise
    // FixedWaiter would record 0, 1, 2 instead of 1, 2, 3.
    void FixedStep() override { ++steps; }
    void OnEngineReset() override { steps = 0; }
    int steps = 0;
};

class RoutineTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_log.clear();
        go = GameObject::Create("Hero");
        host = go->AddComponent<Host>();
    }
    GameObject* go = nullptr;
    Host* host = nullptr;
};

// Waits count times, so it needs count resumptions after the start to finish: Ticks("t", 2) logs
// t0 at once, t1 in the first frame and t.end in the second. The name is taken by value so that it
// lives in the coroutine frame; a reference could outlive the caller's string.
Routine Ticks(std::string name, int count) {
    FrameProbe probe;
    for (int i = 0; i < count; ++i) {
        g_log.push_back(name + std::to_string(i));
        co_await WaitForNextFrame();
    }
    g_log.push_back(name + ".end");
}

TEST_F(RoutineTest, FirstPartRunsAtOnceThenOncePerFrameAfterUpdate) {
    RoutineHandle h = StartRoutine(host, Ticks("t", 2));
    EXPECT_EQ(g_log, (std::vector<std::string>{"t0"}));
    EXPECT_TRUE(IsRunning(h));
    Engine::Step();
    Engine::Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"t0", "Update", "t1", "Update", "t.end"}));
    EXPECT_FALSE(IsRunning(h));
    EXPECT_EQ(g_liveFrames, 0);
}

// Each case: what to wait for, the time scale, and after how many frames (1/60 s) it must resume.
struct WaitCase {
    const char* name;
    std::function<Routine(int*)> make;
    float timeScale;
    // Counts the resuming frame itself, so 1 means the first frame stepped after the start.
    int frames;
};

Routine AfterFrames(int n, int* frames) {
    co_await WaitFrames(n);
    *frames = static_cast<int>(Time::frameCount());
}
Routine AfterSeconds(float s, int* frames) {
    co_await WaitForSeconds(s);
    *frames = static_cast<int>(Time::frameCount());
}
Routine AfterRealSeconds(float s, int* frames) {
    co_await WaitForSecondsRealtime(s);
    *frames = static_cast<int>(Time::frameCount());
}

TEST_F(RoutineTest, WaitsResumeOnTheRightFrame) {
    // Half a second is 30 frames of 1/60 s. At half speed a frame adds only 1/120 s of game time,
    // hence 60; the last case keeps 30 although game time stands still.
    const WaitCase cases[] = {
        {"next frame", [](int* f) { return AfterFrames(1, f); }, 1.0f, 1},
        {"three frames", [](int* f) { return AfterFrames(3, f); }, 1.0f, 3},
        {"half a second", [](int* f) { return AfterSeconds(0.5f, f); }, 1.0f, 30},
        {"half a second at half speed", [](int* f) { return AfterSeconds(0.5f, f); }, 0.5f, 60},
        {"zero seconds still waits a frame", [](int* f) { return AfterSeconds(0.0f, f); }, 1.0f, 1},
        {"real time ignores a paused game", [](int* f) { return AfterRealSeconds(0.5f, f); }, 0.0f, 30},
    };
    for (const auto& c : cases) {
        // Frame numbers must start again at 0 for each case, since resumedAt is compared with
        // c.frames - 1.
        Engine::Reset();
        GameObject* g = GameObject::Create("W");
        Host* h = g->AddComponent<Host>();
        Time::SetTimeScale(c.timeScale);
        int resumedAt = -1;
        // Frame numbers count from 0; the frame the wait starts in does not count.
        StartRoutine(h, c.make(&resumedAt));
        Engine::StepFrames(c.frames - 1);
        EXPECT_EQ(resumedAt, -1) << c.name << ": resumed early";
        Engine::Step();
        EXPECT_EQ(resumedAt, c.frames - 1) << c.name;
    }
}

// Waits for the flag to rise, then to fall. The predicates capture the pointer rather than the
// value, so they see changes the test makes between frames.
Routine UntilFlag(bool* flag, int* resumes) {
    co_await WaitUntil([flag] { return *flag; });
    ++*resumes;
    co_await WaitWhile([flag] { return *flag; });
    ++*resumes;
}

TEST_F(RoutineTest, WaitUntilAndWhileCheckEachFrameAndPassAtOnceWhenAlreadyMet) {
    bool flag = false;
    int resumes = 0;
    StartRoutine(host, UntilFlag(&flag, &resumes));
    Engine::StepFrames(3);
    EXPECT_EQ(resumes, 0);
    flag = true;
    Engine::Step();
    EXPECT_EQ(resumes, 1);
    Engine::StepFrames(2);
    EXPECT_EQ(resumes, 1);
    flag = false;
    Engine::Step();
    EXPECT_EQ(resumes, 2);

    flag = true;
    resumes = 0;
    StartRoutine(host, UntilFlag(&flag, &resumes));
    EXPECT_EQ(resumes, 1) << "an already met condition does not wait";
}

Routine ThrowingCondition() {
    try {
        // The return type has to be written out: a lambda that only throws would deduce void,
        // which cannot serve as a condition.
        co_await WaitUntil([] () -> bool { throw std::runtime_error("bad predicate"); });
    } catch (const std::runtime_error& e) {
        g_log.push_back(std::string("caught ") + e.what());
    }
}

TEST_F(RoutineTest, APredicateThatThrowsRaisesInsideTheRoutine) {
    LogCapture capture;
    StartRoutine(host, ThrowingCondition());
    EXPECT_EQ(g_log, (std::vector<std::string>{"caught bad predicate"}));
}

Routine FixedWaiter(StepCounter* counter, std::vector<int>* stepsAtResume, std::vector<bool>* inStep) {
    for (int i = 0; i < 3; ++i) {
        co_await WaitForFixedUpdate();
        stepsAtResume->push_back(counter->steps);
        inStep->push_back(Time::inFixedTimeStep());
    }
}

TEST_F(RoutineTest, WaitForFixedUpdateResumesAfterEachPhysicsStep) {
    auto& counter = Engine::Module<StepCounter>();
    std::vector<int> steps;
    std::vector<bool> inStep;
    StartRoutine(host, FixedWaiter(&counter, &steps, &inStep));
    // 0.02 s steps: a 0.05 s frame runs two (0.01 s left over), a 0.005 s frame none.
    Engine::Step(0.05f);
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    Engine::Step(0.005f);
    EXPECT_EQ(steps.size(), 2u);
    // 0.01 s and 0.005 s were left over, so this frame has 0.035 s to spend: one step, with 0.015
    // s remaining.
    Engine::Step(0.02f);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(inStep, (std::vector<bool>{true, true, true}));
}

Routine Child(std::string name, bool fail) {
    FrameProbe probe;
    g_log.push_back(name + ".begin");
    co_await WaitFrames(2);
    // Thrown after the wait, so the exception starts in a later resumption and has to reach the
    // caller through its co_await, not through the call that started the child.
    if (fail) throw std::runtime_error(name + " failed");
    g_log.push_back(name + ".end");
}

Routine Parent(bool childFails) {
    FrameProbe probe;
    g_log.push_back("parent.begin");
    try {
        co_await Child("child", childFails);
        g_log.push_back("parent.after");
    } catch (const std::exception& e) {
        g_log.push_back(std::string("parent.caught ") + e.what());
    }
    // Placed after the try so that both outcomes reach it; C++ does not allow co_await inside a
    // catch block. It shows that the caller can still wait after handling a failure.
    co_await WaitForNextFrame();
    g_log.push_back("parent.end");
}

TEST_F(RoutineTest, AwaitingARoutineResumesTheCallerWhenItEnds) {
    RoutineHandle h = StartRoutine(host, Parent(false));
    EXPECT_EQ(g_log, (std::vector<std::string>{"parent.begin", "child.begin"}));
    g_log.clear();
    Engine::StepFrames(2);
    // The child's end and the caller's next line fall in the same frame: returning from an awaited
    // routine costs no extra frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Update", "Update", "child.end", "parent.after"}));
    Engine::Step();
    EXPECT_FALSE(IsRunning(h));
    EXPECT_EQ(g_liveFrames, 0);
}

TEST_F(RoutineTest, AnExceptionInAnAwaitedRoutineReachesTheCaller) {
    LogCapture capture;
    StartRoutine(host, Parent(true));
    Engine::StepFrames(3);
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "parent.caught child failed"), g_log.end());
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "parent.end"), g_log.end());
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 0);
}

Routine Thrower() {
    FrameProbe probe;
    co_await WaitForNextFrame();
    throw std::runtime_error("lost the ball");
}

TEST_F(RoutineTest, AnUncaughtExceptionIsLoggedWithTheOwnerAndEndsTheRoutine) {
    LogCapture capture;
    RoutineHandle h = StartRoutine(host, Thrower());
    Engine::Step();
    EXPECT_FALSE(IsRunning(h));
    EXPECT_EQ(capture.Count("'Hero'", LogLevel::Error), 1);
    EXPECT_EQ(capture.Count("lost the ball", LogLevel::Error), 1);
    EXPECT_EQ(g_liveFrames, 0);
    Engine::StepFrames(2);
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 1);
}

// What happens to the owner, and whether its routine must survive it.
struct OwnerCase {
    const char* name;
    std::function<void(GameObject* parent, GameObject* self, Host* host)> act;
    bool keepsRunning;
};

TEST_F(RoutineTest, RoutinesStopWithTheirOwnerButNotWhenItIsOnlyDisabled) {
    const OwnerCase cases[] = {
        {"component disabled", [](GameObject*, GameObject*, Host* h) { h->SetEnabled(false); }, true},
        {"object deactivated", [](GameObject*, GameObject* g, Host*) { g->SetActive(false); }, false},
        {"parent deactivated", [](GameObject* p, GameObject*, Host*) { p->SetActive(false); }, false},
        {"component destroyed", [](GameObject*, GameObject*, Host* h) { Destroy(h); }, false},
        {"object destroyed", [](GameObject*, GameObject* g, Host*) { Destroy(g); }, false},
        {"destroyed at once", [](GameObject*, GameObject* g, Host*) { DestroyImmediate(g); }, false},
    };
    for (const auto& c : cases) {
        // The surviving routine of the first case is dropped here, so g_liveFrames starts each
        // case at zero.
        Engine::Reset();
        g_log.clear();
        GameObject* parent = GameObject::Create("Parent");
        GameObject* self = GameObject::Create("Self");
        self->transform()->SetParent(parent->transform());
        Host* h = self->AddComponent<Host>();
        // self may be destroyed by act; the Ref tells whether it is still there before it is used
        // again.
        Ref<GameObject> selfRef(self);
        RoutineHandle r = StartRoutine(h, Ticks("t", 100));
        Engine::Step();
        c.act(parent, self, h);
        // This step gives a Destroy that is not immediate the time to take effect before the
        // checks.
        Engine::Step();
        EXPECT_EQ(IsRunning(r), c.keepsRunning) << c.name;
        EXPECT_EQ(g_liveFrames, c.keepsRunning ? 1 : 0) << c.name;
        if (!c.keepsRunning) {
            // Reactivating must not bring it back.
            parent->SetActive(true);
            if (selfRef) selfRef->SetActive(true);
            g_log.clear();
            Engine::Step();
            EXPECT_EQ(std::count_if(g_log.begin(), g_log.end(), [](auto& s) { return s[0] == 't'; }), 0) << c.name;
        }
    }
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectDoesNothing) {
    LogCapture capture;
    go->SetActive(false);
    RoutineHandle h = StartRoutine(host, Ticks("t", 1));
    // The handle is empty. The empty log also shows that calling Ticks runs none of its body; that
    // begins only once StartRoutine accepts the routine.
    EXPECT_FALSE(h);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(g_liveFrames, 0);
    EXPECT_EQ(capture.Count("'Hero'", LogLevel::Warning), 1);
}

// StopsOther must start before the routine it stops, so it cannot be given the handle as an
// argument and reads it from here on resuming.
RoutineHandle g_other;

// Takes a pointer because the handle is known only once StartRoutine has returned. The first wait
// is therefore required: before it, *self has not been assigned yet.
Routine StopsItself(RoutineHandle* self) {
    FrameProbe probe;
    co_await WaitForNextFrame();
    StopRoutine(*self);
    g_log.push_back("after stop");  // runs on to the next suspension
    // The stopped routine is torn down at this suspension and not inside StopRoutine, which would
    // destroy a frame that is still executing.
    co_await WaitForNextFrame();
    g_log.push_back("never");
}

Routine StopsOther() {
    co_await WaitForNextFrame();
    StopRoutine(g_other);
    g_log.push_back("stopped other");
}

Routine StartsAnother(Component* owner) {
    co_await WaitForNextFrame();
    StartRoutine(owner, Ticks("n", 2));
}

Routine DestroysOwner(GameObject* owner) {
    FrameProbe probe;
    co_await WaitForNextFrame();
    // The owner goes while its routine is running, yet the coroutine frame has to stay alive until
    // the next suspension, since the log call still runs. owner must not be used past this point.
    DestroyImmediate(owner);
    g_log.push_back("owner gone");
    co_await WaitForNextFrame();
    g_log.push_back("never");
}

TEST_F(RoutineTest, ARoutineMayStopItselfDuringItsResumption) {
    RoutineHandle self;
    self = StartRoutine(host, StopsItself(&self));
    Engine::StepFrames(3);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Update", "after stop", "Update", "Update"}));
    EXPECT_FALSE(IsRunning(self));
    EXPECT_EQ(g_liveFrames, 0);
}

TEST_F(RoutineTest, ARoutineStoppedByAnEarlierOneInTheSamePassDoesNotResume) {
    StartRoutine(host, StopsOther());
    // Started second, so it comes after StopsOther in the same pass and is still due when it is
    // stopped.
    g_other = StartRoutine(host, Ticks("o", 5));
    g_log.clear();
    Engine::Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"Update", "stopped other"}));
    EXPECT_FALSE(IsRunning(g_other));
    EXPECT_EQ(g_liveFrames, 0);
}

TEST_F(RoutineTest, ARoutineStartedDuringThePassRunsItsFirstPartAndWaitsForTheNextFrame) {
    StartRoutine(host, StartsAnother(host));
    Engine::Step();
    // n0 is logged inside StartRoutine; n1 must not follow in the same pass.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Update", "n0"}));
    Engine::StepFrames(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Update", "n0", "Update", "n1", "Update", "n.end"}));
}

TEST_F(RoutineTest, ARoutineMayDestroyItsOwnObject) {
    RoutineHandle h = StartRoutine(host, DestroysOwner(go));
    // Shares the owner and is due in the same pass, so it must be torn down too; the zero at the
    // end covers both coroutine frames.
    StartRoutine(host, Ticks("sibling", 10));
    Engine::StepFrames(2);
    EXPECT_FALSE(IsRunning(h));
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "owner gone"), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "never"), 0);
    EXPECT_EQ(g_liveFrames, 0);
}

TEST_F(RoutineTest, StoppingTearsDownAwaitedRoutinesAndResetDropsEverything) {
    RoutineHandle a = StartRoutine(host, Parent(false));
    RoutineHandle b = StartRoutine(nullptr, Ticks("free", 100));
    EXPECT_EQ(g_liveFrames, 3);  // parent, its child, the ownerless one
    StopRoutine(a);
    EXPECT_FALSE(IsRunning(a));
    EXPECT_EQ(g_liveFrames, 1);
    EXPECT_TRUE(IsRunning(b));
    Engine::Reset();
    EXPECT_FALSE(IsRunning(b));
    EXPECT_EQ(g_liveFrames, 0);
    EXPECT_EQ(Engine::Module<RoutineScheduler>().runningCount(), 0);
}

Routine WaitOnShared(std::shared_ptr<bool> flag) {
    auto set = [flag] { return *flag; };
    // Moved, so the local lambda gives up its reference; a copy would leave a fourth one alive in
    // the coroutine frame.
    co_await WaitUntil(std::move(set));
}

// The scheduler keeps one copy of a wait's predicate and releases it once, whether the routine is
// stopped, loses its owner or is dropped by a reset while it waits.
TEST_F(RoutineTest, AStoppedWaitReleasesWhatItsPredicateHoldsExactlyOnce) {
    auto flag = std::make_shared<bool>(false);
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        GameObject* owner = GameObject::Create("owner");
        RoutineHandle h = StartRoutine(owner->AddComponent<Host>(), WaitOnShared(flag));
        Engine::StepFrames(2);
        ASSERT_TRUE(IsRunning(h));
        EXPECT_EQ(flag.use_count(), 3);  // ours, the routine's argument, the predicate's capture
        if (how == 0) StopRoutine(h);
        if (how == 1) DestroyImmediate(owner);
        if (how == 2) Engine::Reset();
        Engine::Step();
        EXPECT_FALSE(IsRunning(h));
        // Back to the test's own reference: a higher count would mean that something still holds
        // the predicate or the routine's argument.
        EXPECT_EQ(flag.use_count(), 1);
    }
}

TEST_F(RoutineTest, WaitForRoutineWaitsForASeparatelyStartedOne) {
    RoutineHandle inner = StartRoutine(host, Ticks("i", 3));
    bool done = false;
    struct Local {
        static Routine Await(RoutineHandle h, bool* done) {
            co_await WaitForRoutine(h);
            *done = true;
        }
    };
    StartRoutine(host, Local::Await(inner, &done));
    Engine::StepFrames(2);
    EXPECT_FALSE(done);
    Engine::StepFrames(2);  // inner ends in frame 3, the waiter sees it the frame after at the latest
    EXPECT_TRUE(done);
}

// Routine chains.

Routine Step(std::string name, int frames, bool fail = false) {
    g_log.push_back(name + ".begin");
    co_await WaitFrames(frames);
    // Thrown after the wait, so the chain meets the failure in a later frame and not while the
    // step is being started.
    if (fail) throw std::runtime_error(name + " broke");
    g_log.push_back(name + ".end");
}

TEST_F(RoutineTest, AChainRunsItsStepsInOrderThenCompletes) {
    int completions = 0, errors = 0;
    RoutineHandle h = RoutineChain(host)
                          .Then([] { return Step("a", 2); })
                          .Then([] { g_log.push_back("action"); })
                          .Then([] { return Step("b", 1); })
                          .OnError([&](std::exception_ptr) { ++errors; })
                          .OnComplete([&] { ++completions; })
                          .Run();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.begin"}));
    g_log.clear();
    Engine::StepFrames(3);
    // Step a ends in frame 2, and the action and the start of b follow in that same frame; b ends
    // in frame 3. The chain adds no frames between steps.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Update", "Update", "a.end", "action", "b.begin", "Update", "b.end"}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(errors, 0);
    EXPECT_FALSE(IsRunning(h));
}

TEST_F(RoutineTest, AFailingStepEndsTheChainAndReachesTheErrorHandlerOnce) {
    // Both a routine that throws later and an action that throws at once.
    for (bool failInAction : {false, true}) {
        g_log.clear();
        int completions = 0;
        std::vector<std::string> errors;
        // Kept in a variable because the second step depends on the case; Run comes last, once the
        // steps and handlers are in place.
        RoutineChain chain(host);
        chain.Then([] { return Step("a", 1); });
        if (failInAction)
            chain.Then([] { throw std::runtime_error("action broke"); });
        else
            chain.Then([] { return Step("b", 1, true); });
        chain.Then([] { return Step("c", 1); })
            .OnError([&](std::exception_ptr e) {
                try {
                    // An exception_ptr gives no access to its message, so it is rethrown to be
                    // caught by type.
                    std::rethrow_exception(e);
                } catch (const std::exception& ex) {
                    errors.push_back(ex.what());
                }
            })
            .OnComplete([&] { ++completions; })
            .Run();
        // Without a failure c would begin in frame 2 at the latest, so four frames are enough to
        // show that it does not start.
        Engine::StepFrames(4);
        EXPECT_EQ(errors, (std::vector<std::string>{failInAction ? "action broke" : "b broke"}));
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "c.begin"), 0);
    }
}

TEST_F(RoutineTest, AChainWithoutAnErrorHandlerLogsAgainstItsHost) {
    LogCapture capture;
    RoutineChain(host).Then([] { return Step("a", 1, true); }).Run();
    Engine::Step();
    EXPECT_EQ(capture.Count("'Hero'", LogLevel::Error), 1);
    EXPECT_EQ(capture.Count("a broke", LogLevel::Error), 1);
}

TEST_F(RoutineTest, AChainDiesWithItsHostWithoutCallingItsHandlers) {
    int calls = 0;
    RoutineHandle h = RoutineChain(host)
                          .Then([] { return Step("a", 5); })
                          .OnError([&](std::exception_ptr) { ++calls; })
                          .OnComplete([&] { ++calls; })
                          .Run();
    Engine::Step();
    Destroy(go);
    // Step a had four frames left, so ten would let it finish; zero calls means the chain was
    // dropped and is not merely pending.
    Engine::StepFrames(10);
    EXPECT_FALSE(IsRunning(h));
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace vb::test
