/*
 * Turns SDL's window events into InputEvents and drives the input step of a frame. BeginFrame
 * drains SDL's queue through QueueSdlEvent, then lets the attached script add its own events, and
 * calls Input::BeginFrame last, so what both sources queued is there when the frame's state is
 * updated. The helpers translate keys, buttons, coordinates and finger ids into the engine's
 * terms; an event with no counterpart is dropped before it reaches Input.
 */
#include "engine/input/InputModule.h"

#include <SDL.h>

#include <algorithm>
#include <map>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace vb {

namespace {

// The three ranges are mapped by offset, which works only while KeyCode lists letters, digits and
// function keys in the same unbroken order as SDL: SDLK_c is SDLK_a + 2, so it becomes A + 2,
// which is C.
KeyCode FromSdlKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    // None makes QueueSdlEvent drop the key.
    default: return KeyCode::None;
    }
}

// Extra buttons, such as the side ones, give -1 and the caller ignores them.
int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

// SDL counts window pixels from the top; the engine from the bottom.
Vector2 FromWindow(float x, float y) { return {x, static_cast<float>(Screen::height()) - y}; }

// SDL's finger ids are large numbers; touches get small ones from 1 up (0 is the mouse).
int FingerSlot(SDL_FingerID id, bool release) {
    // Kept between calls so that a finger's motion and up events find the slot its down event
    // received.
    static std::map<SDL_FingerID, int> slots;
    auto it = slots.find(id);
    if (it == slots.end()) {
        // Takes the lowest free number: with slots 1 and 3 in use, a new finger gets 2.
        int slot = 1;
        while (std::any_of(slots.begin(), slots.end(), [&](const auto& kv) { return kv.second == slot; })) ++slot;
        it = slots.emplace(id, slot).first;
    }
    int slot = it->second;
    // The slot is copied out first because erasing invalidates the iterator. The number is then
    // free for the next finger.
    if (release) slots.erase(it);
    return slot;
}

}  // namespace

void InputModule::QueueSdlEvent(const SDL_Event& ev) {
    InputEvent e;
    switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (ev.button.which == SDL_TOUCH_MOUSEID) return;  // SDL's copy of a finger
        int b = MouseButton(ev.button.button);
        if (b < 0) return;
        e.type = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
        e.button = b;
        // Only the left button doubles as a touch; right and middle carry -1.
        e.pointerId = b == 0 ? 0 : -1;
        e.position = FromWindow(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
        break;
    }
    case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
        // Pointer id 0 and the mouse flag stay at their defaults, so a motion also moves touch 0.
        e.type = InputEvent::Type::PointerMove;
        e.position = FromWindow(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
        break;
    case SDL_MOUSEWHEEL: {
        e.type = InputEvent::Type::Scroll;
        // With flipped ("natural") scrolling SDL reports the opposite sign; undoing it keeps y up
        // meaning away from the user.
        float sign = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        e.scroll = {sign * static_cast<float>(ev.wheel.x), sign * static_cast<float>(ev.wheel.y)};
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        e.type = ev.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                 : ev.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                           : InputEvent::Type::PointerMove;
        e.mouse = false;
        e.pointerId = FingerSlot(ev.tfinger.fingerId, ev.type == SDL_FINGERUP);
        // SDL gives finger positions as fractions of the window, so they are scaled to pixels
        // before the flip: x 0.5 in a window 1080 wide becomes 540.
        e.position = FromWindow(ev.tfinger.x * static_cast<float>(Screen::width()),
                                ev.tfinger.y * static_cast<float>(Screen::height()));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeats are dropped, so a held key counts as one press.
        if (ev.key.repeat) return;
        e.type = ev.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.key = FromSdlKey(ev.key.keysym.sym);
        if (e.key == KeyCode::None) return;
        break;
    case SDL_TEXTINPUT:
        e.type = InputEvent::Type::Text;
        e.text = ev.text.text;
        break;
    default:
        return;
    }
    Input::QueueEvent(e);
}

void InputModule::BeginFrame() {
    // Without SDL's event subsystem, as in a headless run, only the script and directly queued
    // events feed Input.
    if (_readSdl && SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_PumpEvents();
        SDL_Event events[64];
        int n;
        // Only the input range: window and quit events stay for the window loop.
        while ((n = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_KEYDOWN, SDL_MULTIGESTURE)) > 0)
            for (int i = 0; i < n; ++i) QueueSdlEvent(events[i]);
    }
    // Must run before Input::BeginFrame, or entries due in this frame would be applied one frame
    // late.
    if (_script) _script->Feed(Time::frameCount(), Time::unscaledTime());
    Input::BeginFrame();
}

// The script stays attached and plays again from its first entry.
void InputModule::OnEngineReset() {
    Input::Reset();
    if (_script) _script->Rewind();
}

// Replacing the script destroys the old one, so a pointer obtained earlier from script() must not
// be kept across this call.
void InputModule::SetScript(std::unique_ptr<InputScript> script) { _script = std::move(script); }

}  // namespace vb
