/*
 * Turns queued input events into per-frame state that the game polls. QueueEvent only appends
 * under a mutex; BeginFrame ages the old state, applies events in order and computes touch deltas.
 * An event that would hide a change made this frame stops the draining and waits with all those
 * behind it, so a press and release arriving together are seen in two successive frames. The mutex
 * covers the queue alone, so polling belongs on the thread that calls BeginFrame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <deque>
#include <mutex>

#include "engine/core/Time.h"

namespace vb {

namespace {

constexpr int kButtons = 3;
// Sizes the key arrays, so Count must stay above each real key value.
constexpr int kKeys = static_cast<int>(KeyCode::Count);

struct InputState {
    std::deque<InputEvent> queue;
    std::vector<Touch> touches;
    // Runs parallel to touches: the two are always added to and erased from together, at the same
    // index.
    std::vector<Vector2> touchStart;  // position of each touch at the start of the frame
    // held lasts from press to release, while down and up mark the change and are cleared at the
    // next BeginFrame.
    std::array<bool, kButtons> held{}, down{}, up{};
    std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
    Vector2 mouse, mouseAtFrameStart, scroll;
    std::string text;
};

InputState& S() {
    static InputState s;
    return s;
}
std::mutex& QueueMutex() {
    static std::mutex m;
    return m;
}

int FindTouch(int fingerId) {
    auto& t = S().touches;
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].fingerId == fingerId) return static_cast<int>(i);
    // Callers take -1 as an unknown finger: a press then starts a touch, while a move or release
    // leaves the touches alone.
    return -1;
}

bool ValidButton(int b) { return b >= 0 && b < kButtons; }
bool ValidKey(KeyCode k) { return k != KeyCode::None && static_cast<int>(k) < kKeys; }

// Applies one happening; false when it must wait for the next frame (it would undo a change of this frame).
bool Apply(const InputEvent& e) {
    InputState& s = S();
    switch (e.type) {
    case InputEvent::Type::PointerDown: {
        // Released earlier in this frame: the new press waits so that both are seen. Throughout
        // this function such refusals come before any change, so a retried event is never applied
        // twice.
        if (e.mouse && ValidButton(e.button) && s.up[e.button]) return false;
        if (e.pointerId >= 0) {
            int i = FindTouch(e.pointerId);
            if (i >= 0) {
                TouchPhase p = s.touches[i].phase;
                // The finger id is being reused while its finished touch is still on show;
                // BeginFrame removes that touch before the retry.
                if (p == TouchPhase::Ended || p == TouchPhase::Canceled) return false;
            } else {
                s.touches.push_back(Touch{e.pointerId, e.position, {}, 0, TouchPhase::Began});
                s.touchStart.push_back(e.position);
            }
        }
        if (e.mouse) {
            s.mouse = e.position;
            // A repeated press of a held button gives no second down.
            if (ValidButton(e.button) && !s.held[e.button]) {
                s.held[e.button] = true;
                s.down[e.button] = true;
            }
        }
        return true;
    }
    case InputEvent::Type::PointerMove: {
        if (e.pointerId >= 0) {
            int i = FindTouch(e.pointerId);
            if (i >= 0) {
                Touch& t = s.touches[i];
                if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) return false;
                t.position = e.position;
                // A touch that begins and moves in one frame stays Began, so the game does not
                // miss its start; only the position is updated.
                if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
            }
        }
        if (e.mouse) s.mouse = e.position;
        return true;
    }
    case InputEvent::Type::PointerUp:
    case InputEvent::Type::PointerCancel: {
        // A click whose press came this frame keeps its release for the next one.
        if (e.mouse && ValidButton(e.button) && s.down[e.button]) return false;
        if (e.pointerId >= 0) {
            int i = FindTouch(e.pointerId);
            if (i >= 0) {
                Touch& t = s.touches[i];
                // The same rule for a quick tap: Began is shown for one frame before the touch
                // ends.
                if (t.phase == TouchPhase::Began) return false;
                // An event without a position leaves the touch where it was last seen.
                if (e.hasPosition) t.position = e.position;
                t.phase = e.type == InputEvent::Type::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
            }
        }
        if (e.mouse) {
            if (e.hasPosition) s.mouse = e.position;
            // A release with no press before it gives no up.
            if (ValidButton(e.button) && s.held[e.button]) {
                s.held[e.button] = false;
                s.up[e.button] = true;
            }
        }
        return true;
    }
    case InputEvent::Type::KeyDown: {
        // An unknown key counts as handled; returning false would hold up the queue for good.
        if (!ValidKey(e.key)) return true;
        int k = static_cast<int>(e.key);
        if (s.keyUp[k]) return false;
        // Keyboard auto-repeat sends more KeyDown events while a key is held; only the first sets
        // keyDown.
        if (!s.keyHeld[k]) {
            s.keyHeld[k] = true;
            s.keyDown[k] = true;
        }
        return true;
    }
    case InputEvent::Type::KeyUp: {
        if (!ValidKey(e.key)) return true;
        int k = static_cast<int>(e.key);
        if (s.keyDown[k]) return false;
        if (s.keyHeld[k]) {
            s.keyHeld[k] = false;
            s.keyUp[k] = true;
        }
        return true;
    }
    case InputEvent::Type::Scroll:
        // Scroll and text add up, so several events in one frame are all kept.
        s.scroll += e.scroll;
        return true;
    case InputEvent::Type::Text:
        s.text += e.text;
        return true;
    }
    return true;
}

}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
    auto& t = S().touches;
    // An index out of range gives a default touch instead of reading past the end.
    return (index >= 0 && index < static_cast<int>(t.size())) ? t[index] : Touch{};
}
const std::vector<Touch>& Input::touches() { return S().touches; }

bool Input::GetMouseButton(int b) { return ValidButton(b) && S().held[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().down[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().up[b]; }
Vector3 Input::mousePosition() { return {S().mouse.x, S().mouse.y, 0}; }
Vector2 Input::mouseScrollDelta() { return S().scroll; }

bool Input::GetKey(KeyCode k) { return ValidKey(k) && S().keyHeld[static_cast<int>(k)]; }
bool Input::GetKeyDown(KeyCode k) { return ValidKey(k) && S().keyDown[static_cast<int>(k)]; }
bool Input::GetKeyUp(KeyCode k) { return ValidKey(k) && S().keyUp[static_cast<int>(k)]; }
bool Input::anyKey() {
    const InputState& s = S();
    return std::any_of(s.keyHeld.begin(), s.keyHeld.end(), [](bool b) { return b; }) ||
           std::any_of(s.held.begin(), s.held.end(), [](bool b) { return b; });
}
const std::string& Input::inputString() { return S().text; }

float Input::GetAxis(std::string_view name) {
    const InputState& s = S();
    auto key = [](KeyCode k) { return Input::GetKey(k) ? 1.0f : 0.0f; };
    // Movement since the frame began, scaled: from x = 100 to x = 120 gives 2.0.
    if (name == "Mouse X") return (s.mouse.x - s.mouseAtFrameStart.x) * 0.1f;
    if (name == "Mouse Y") return (s.mouse.y - s.mouseAtFrameStart.y) * 0.1f;
    if (name == "Mouse ScrollWheel") return s.scroll.y * 0.1f;
    // Right arrow and D together make 2, clamped to 1; opposite keys cancel to 0.
    if (name == "Horizontal")
        return std::clamp(key(KeyCode::RightArrow) + key(KeyCode::D) - key(KeyCode::LeftArrow) - key(KeyCode::A), -1.0f, 1.0f);
    if (name == "Vertical")
        return std::clamp(key(KeyCode::UpArrow) + key(KeyCode::W) - key(KeyCode::DownArrow) - key(KeyCode::S), -1.0f, 1.0f);
    return 0.0f;
}

void Input::QueueEvent(const InputEvent& event) {
    std::lock_guard<std::mutex> lock(QueueMutex());
    S().queue.push_back(event);
}

void Input::BeginFrame() {
    InputState& s = S();
    // Age last frame's state: finished touches go, the rest stand still until moved.
    for (size_t i = 0; i < s.touches.size();) {
        TouchPhase p = s.touches[i].phase;
        if (p == TouchPhase::Ended || p == TouchPhase::Canceled) {
            s.touches.erase(s.touches.begin() + static_cast<long>(i));
            s.touchStart.erase(s.touchStart.begin() + static_cast<long>(i));
        } else {
            s.touches[i].phase = TouchPhase::Stationary;
            // The baseline for this frame's delta, so it must be taken before new events move the
            // touch.
            s.touchStart[i] = s.touches[i].position;
            ++i;
        }
    }
    s.down.fill(false);
    s.up.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.scroll = {};
    s.text.clear();
    s.mouseAtFrameStart = s.mouse;

    std::deque<InputEvent> pending;
    {
        std::lock_guard<std::mutex> lock(QueueMutex());
        // Swapping empties the shared queue in one step, so other threads can go on queueing while
        // the events are applied.
        pending.swap(s.queue);
    }
    while (!pending.empty()) {
        // Stops instead of skipping ahead, because later events may depend on this one.
        if (!Apply(pending.front())) break;
        pending.pop_front();
    }
    if (!pending.empty()) {
        std::lock_guard<std::mutex> lock(QueueMutex());
        // Goes in front of events queued in the meantime, keeping the order of arrival.
        s.queue.insert(s.queue.begin(), pending.begin(), pending.end());
    }

    float dt = Time::unscaledDeltaTime();
    for (size_t i = 0; i < s.touches.size(); ++i) {
        Touch& t = s.touches[i];
        // Covers all moves of the frame: from x = 100 through 110 to 130 the delta is 30. A touch
        // that has just begun reports zero.
        t.deltaPosition = t.phase == TouchPhase::Began ? Vector2{} : t.position - s.touchStart[i];
        t.deltaTime = dt;
        // A finger that moved and came back within the frame counts as standing still.
        if (t.phase == TouchPhase::Moved && t.deltaPosition.sqrMagnitude() == 0) t.phase = TouchPhase::Stationary;
    }
}

void Input::Reset() {
    // Locked because the assignment also replaces the queue, dropping events still waiting.
    std::lock_guard<std::mutex> lock(QueueMutex());
    S() = InputState{};
}

}  // namespace vb
