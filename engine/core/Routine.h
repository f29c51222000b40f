#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace vb {

class Component;
struct RoutineTask;

// A routine: a coroutine owned by a component and resumed by the engine loop.
//   Routine Blink() { for (;;) { Toggle(); co_await WaitForSeconds(0.5f); } }
//   vb::StartRoutine(this, Blink());
// A Routine value owns its coroutine until it is started or awaited; a routine that is never started
// never runs. Awaiting a Routine from another routine runs it at once and resumes the caller when it
// ends; an exception it throws comes out of the co_await.
class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;                  // the started routine this frame runs for
        std::coroutine_handle<> continuation;        // the routine awaiting this one, if any
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // False once started (ownership moved to the engine) or for a default-constructed value.
    bool valid() const { return static_cast<bool>(_handle); }
    // Hands the coroutine over (to the engine).
    Handle Release() { return std::exchange(_handle, {}); }

    // co_await on a Routine: runs it as part of the awaiting routine.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            child.promise().task = parent.promise().task;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const {
            if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
        }
    };
    Awaiter operator co_await() & noexcept { return {_handle}; }
    Awaiter operator co_await() && noexcept { return {_handle}; }

private:
    explicit Routine(Handle h) : _handle(h) {}
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

// Identifies a started routine; stays valid (and reads as not running) after the routine ends.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// What a suspended routine waits for; built by the awaitables below.
struct RoutineWait {
    enum class Kind { Frames, Seconds, Condition, FixedStep, Routine };
    Kind kind = Kind::Frames;
    int frames = 1;
    float seconds = 0;
    bool realtime = false;
    bool whileTrue = false;  // Condition: wait while the predicate holds instead of until
    std::function<bool()> condition;
    uint64_t routine = 0;
};

namespace detail {
// Registers the wait of the routine suspended at `h` with the scheduler.
void SuspendRoutine(Routine::Handle h, RoutineWait wait);
// Rethrows an exception raised while checking the wait (a throwing predicate).
void RethrowWaitError(Routine::Handle h);

struct WaitAwaitable {
    RoutineWait wait;
    Routine::Handle suspended;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        suspended = h;
        SuspendRoutine(h, std::move(wait));
    }
    void await_resume() const {
        if (suspended) RethrowWaitError(suspended);
    }
};
}  // namespace detail

// Resumes in the next frame's routine pass (right after the components' Update).
struct WaitForNextFrame : detail::WaitAwaitable {
    WaitForNextFrame() { wait.kind = RoutineWait::Kind::Frames; }
};
using NextFrame = WaitForNextFrame;

// Resumes after `frames` frames (at least one).
struct WaitFrames : detail::WaitAwaitable {
    explicit WaitFrames(int frames) {
        wait.kind = RoutineWait::Kind::Frames;
        wait.frames = frames < 1 ? 1 : frames;
    }
};

// Resumes once `seconds` of game time (scaled by Time::timeScale) have passed, counted from the next frame.
struct WaitForSeconds : detail::WaitAwaitable {
    explicit WaitForSeconds(float seconds) {
        wait.kind = RoutineWait::Kind::Seconds;
        wait.seconds = seconds;
    }
};

// As WaitForSeconds, in unscaled time (a paused game still counts it down).
struct WaitForSecondsRealtime : detail::WaitAwaitable {
    explicit WaitForSecondsRealtime(float seconds) {
        wait.kind = RoutineWait::Kind::Seconds;
        wait.seconds = seconds;
        wait.realtime = true;
    }
};

// A predicate that captures anything with a destructor (shared_ptr, Ref, string...) must be named
// before the co_await: GCC 12 destroys a lambda written inside the co_await expression a second time
// when the routine is stopped while it waits, which releases the capture twice.
//   auto ready = [puppet] { return puppet->initiated(); };
//   co_await WaitUntil(std::move(ready));
// Captures of `this`, references and plain values are safe inline.

// Goes on at once when the predicate already holds, otherwise checks it once per frame.
struct WaitUntil : detail::WaitAwaitable {
    explicit WaitUntil(std::function<bool()> predicate) {
        wait.kind = RoutineWait::Kind::Condition;
        wait.condition = std::move(predicate);
    }
    bool await_ready() const { return wait.condition && wait.condition(); }
};

// Goes on at once when the predicate is already false, otherwise checks it once per frame.
struct WaitWhile : detail::WaitAwaitable {
    explicit WaitWhile(std::function<bool()> predicate) {
        wait.kind = RoutineWait::Kind::Condition;
        wait.whileTrue = true;
        wait.condition = std::move(predicate);
    }
    bool await_ready() const { return !wait.condition || !wait.condition(); }
};

// Resumes right after the next physics step (with the physics results of that step).
struct WaitForFixedUpdate : detail::WaitAwaitable {
    WaitForFixedUpdate() { wait.kind = RoutineWait::Kind::FixedStep; }
};

// Waits for a separately started routine to end (checked once per frame).
struct WaitForRoutine : detail::WaitAwaitable {
    explicit WaitForRoutine(RoutineHandle handle);
    bool await_ready() const;
};

// Starts a routine owned by `owner` (nothing: owned by the engine, stopped only by Engine::Reset).
// Its first part runs at once, up to its first suspension. It stops when the owner is destroyed or its
// object deactivated; disabling the component does not stop it. On an inactive object it does not start.
RoutineHandle StartRoutine(Component* owner, Routine routine);
// Stops a routine; a routine may stop itself (it ends at its next suspension).
void StopRoutine(RoutineHandle handle);
void StopAllRoutines(Component* owner);
bool IsRunning(RoutineHandle handle);

}  // namespace vb
