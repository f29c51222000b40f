/*
 * Drives the input layer headlessly and checks what game code would read from it. The main test
 * plays one sequence twice, first from an InputScript and then as SDL events pushed before each
 * Engine::Step, takes a snapshot after every step and compares the two runs frame by frame. Other
 * tests cover script errors, the mouse axes, the opening of web addresses, haptics and the
 * clipboard. Input, Browser and Haptics are reached through static calls, so the tests set the
 * script, launcher or device they need before they begin.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Browser.h"
#include "engine/input/Clipboard.h"
#include "engine/input/DesktopHaptics.h"
#include "engine/input/Haptics.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/render/Screen.h"
#include "tests/support/EngineFixture.h"

using namespace vb;

namespace {

// Everything a frame's readers can see.
struct FrameInput {
    // Holds its own copy of the touches, so a snapshot stays as it was while later frames run.
    std::vector<Touch> touches;
    bool held = false, down = false, up = false, escapeDown = false, escapeHeld = false;
    Vector3 mouse;
    // Covers each field above; a field added without a comparison here would let the two runs
    // differ unnoticed.
    bool operator==(const FrameInput& o) const {
        return touches == o.touches && held == o.held && down == o.down && up == o.up &&
               escapeDown == o.escapeDown && escapeHeld == o.escapeHeld && mouse == o.mouse;
    }
};

// The values fill FrameInput by position, so their order must match its declaration; two swapped
// bools would still compile.
FrameInput Snapshot() {
    return {Input::touches(), Input::GetMouseButton(0), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0),
            Input::GetKeyDown(KeyCode::Escape), Input::GetKey(KeyCode::Escape), Input::mousePosition()};
}

class InputTest : public test::EngineFixture {
protected:
    // The events subsystem is enough for SDL_PushEvent to work without a window. Clearing the
    // script keeps one left by an earlier test from playing into this one.
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::Reset();
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        Engine::Module<InputModule>().SetScript(nullptr);
    }
    void TearDown() override {
        Engine::Module<InputModule>().SetScript(nullptr);
        EngineFixture::TearDown();
        // Balances the SDL_Init in SetUp, as SDL counts the starts of each subsystem.
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
};

// Builds a left button event in window pixels, y down from the top. Device 0 marks a real mouse;
// SDL uses SDL_TOUCH_MOUSEID for mouse events it makes up from touches.
SDL_Event MouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event MouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}
// SDL gives finger positions as fractions of the window, not pixels: 0.5, 0.5 is its middle, which
// is 360, 640 in engine pixels on the 720 by 1280 screen used here.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

}  // namespace

// The same presses as a script and as window events: the frames must read identically. The SDL
// side works in window pixels from the top (1280 high), the script in engine pixels from the bottom.
TEST_F(InputTest, ScriptAndSdlEventsGiveTheSameStatesFrameByFrame) {
    const char* text = R"(
        # press, drag, release, a quick tap, the back key and a second finger
        frame 2 down 540 960
        frame 4 move 560 900
        frame 5 move 600 800
        t 0.125 up
        frame 10 tap 100 200
        frame 13 key escape
        frame 14 down 360 640 finger 1
        frame 16 up finger 1
    )";
    auto script = std::make_unique<InputScript>();
    std::string error;
    ASSERT_TRUE(script->Parse(text, error)) << error;
    Engine::Module<InputModule>().SetScript(std::move(script));
    // Keeps SDL events out of the first run, so the script is its only source of input.
    Engine::Module<InputModule>().SetReadSdlEvents(false);
    std::vector<FrameInput> scripted;
    // The first step after a reset is frame 0, so the index into the snapshots is also the frame
    // number written in the script.
    for (int f = 0; f < 20; ++f) {
        Engine::Step();
        scripted.push_back(Snapshot());
    }

    // Starts the frame count and input state over, so that frame f of the second run lines up with
    // frame f of the first. The window y values are 1280 minus the script's: 1280 - 960 = 320 for
    // the press.
    Engine::Reset();
    Engine::Module<InputModule>().SetScript(nullptr);
    Engine::Module<InputModule>().SetReadSdlEvents(true);
    // 0.125 s at 1/60 s per frame falls in frame 7 (its time is 8/60 after the frame's own time).
    std::map<int, std::vector<SDL_Event>> windowEvents{
        {2, {MouseButton(SDL_MOUSEBUTTONDOWN, 540, 320)}},
        {4, {MouseMove(560, 380)}},
        {5, {MouseMove(600, 480)}},
        {7, {MouseButton(SDL_MOUSEBUTTONUP, 600, 480)}},
        {10, {MouseButton(SDL_MOUSEBUTTONDOWN, 100, 1080), MouseButton(SDL_MOUSEBUTTONUP, 100, 1080)}},
        {13, {Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYUP, SDLK_ESCAPE)}},
        {14, {Finger(SDL_FINGERDOWN, 987654321, 0.5f, 0.5f)}},
        {16, {Finger(SDL_FINGERUP, 987654321, 0.5f, 0.5f)}},
    };
    std::vector<FrameInput> fromWindow;
    for (int f = 0; f < 20; ++f) {
        // Events are pushed before the step so that frame f itself reads them. Indexing the map
        // adds an empty list for a frame without events, and the loop then does nothing.
        for (SDL_Event& e : windowEvents[f]) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        Engine::Step();
        fromWindow.push_back(Snapshot());
    }

    for (int f = 0; f < 20; ++f) EXPECT_TRUE(scripted[f] == fromWindow[f]) << "frame " << f;

    // And the frames say what happened.
    ASSERT_EQ(scripted[2].touches.size(), 1u);
    EXPECT_EQ(scripted[2].touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(scripted[2].touches[0].position, Vector2(540, 960));
    EXPECT_TRUE(scripted[2].down);
    // No event arrives in frame 3, yet the finger is still down, so its touch is reported again
    // without movement.
    EXPECT_EQ(scripted[3].touches[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(scripted[4].touches[0].phase, TouchPhase::Moved);
    // The change since the frame before: 560 - 540 = 20 and 900 - 960 = -60, negative because the
    // pointer moves down while y counts up.
    EXPECT_EQ(scripted[4].touches[0].deltaPosition, Vector2(20, -60));
    EXPECT_EQ(scripted[7].touches[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(scripted[7].up);
    // An ended touch is shown for one frame only and is gone in the next.
    EXPECT_TRUE(scripted[8].touches.empty());
    EXPECT_FALSE(scripted[8].held);
    // A tap is a Began frame and an Ended frame.
    EXPECT_EQ(scripted[10].touches.at(0).phase, TouchPhase::Began);
    // Press and release arrive together in frame 10, but the release is held back to frame 11;
    // otherwise a reader polling once per frame could miss the tap.
    EXPECT_TRUE(scripted[10].down && !scripted[10].up);
    EXPECT_EQ(scripted[11].touches.at(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(scripted[11].up);
    // The key goes down and up within frame 13 and must still read as held there; the release
    // shows from frame 14.
    EXPECT_TRUE(scripted[13].escapeDown && scripted[13].escapeHeld);
    EXPECT_FALSE(scripted[14].escapeHeld);
    // The second finger is a touch of its own that leaves the mouse alone.
    ASSERT_EQ(scripted[14].touches.size(), 1u);
    EXPECT_EQ(scripted[14].touches[0].fingerId, 1);
    EXPECT_EQ(scripted[14].touches[0].position, Vector2(360, 640));
    EXPECT_FALSE(scripted[14].held);
    EXPECT_EQ(scripted[16].touches[0].phase, TouchPhase::Ended);
}

TEST(InputScriptTest, MalformedLinesAreReportedWithTheirNumber) {
    // Covers faults of form: a missing Y, an unknown word, a negative time. Finger 0 is refused as
    // well, so a script names its extra fingers from 1.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"frame 1 down 10", "line 1: expected X Y after 'down'"},
        {"\n\nframe x down 1 2", "line 3: expected a frame number"},
        {"frame 1 key nokey", "line 1: unknown key 'nokey'"},
        {"at 1 up", "line 1: expected 'frame' or 't'"},
        {"t -1 up", "line 1: expected a time in seconds"},
        {"frame 2 jump", "line 1: unknown action 'jump'"},
        {"frame 2 down 1 2 finger 0", "line 1: expected 'finger N'"},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
        EXPECT_TRUE(script.entries().empty());
    }
    InputScript ok;
    std::string error;
    // A '#' after an action starts a comment, and 'text' takes the rest of its line, spaces
    // included. An 'up' without coordinates carries no position, so the release happens where the
    // pointer already is.
    EXPECT_TRUE(ok.Parse("frame 1 keydown LeftShift # comment\nt 2 text hello world\nframe 3 up\n", error)) << error;
    ASSERT_EQ(ok.entries().size(), 3u);
    EXPECT_EQ(ok.entries()[1].events[0].text, "hello world");
    EXPECT_FALSE(ok.entries()[2].events[0].hasPosition);
}

TEST_F(InputTest, AxesReadMouseMovementAndWheel) {
    Engine::Module<InputModule>().SetReadSdlEvents(false);
    InputEvent move;
    move.type = InputEvent::Type::PointerMove;
    move.position = {100, 100};
    Input::QueueEvent(move);
    // The first move gets a frame of its own to set the starting point; the second is then
    // measured from it.
    Engine::Step();
    move.position = {130, 80};
    Input::QueueEvent(move);
    InputEvent wheel;
    wheel.type = InputEvent::Type::Scroll;
    wheel.scroll = {0, -2};
    Input::QueueEvent(wheel);
    Engine::Step();
    // Axes scale pixels by a tenth: the pointer went from 100, 100 to 130, 80, so 30 becomes 3 and
    // -20 becomes -2. The wheel's -2 becomes -0.2 in the same way.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), -0.2f);
    Engine::Step();
    // Axes hold the movement of one frame, so a frame without events brings them back to zero.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST(BrowserTest, OnlyWebAddressesAreOpenedAndTheAddressIsPassedUntouched) {
    std::vector<std::string> launched;
    // Stands in for the system's browser and records each address. It captures a local vector by
    // reference, so it has to be taken out again before the test returns.
    Browser::SetLauncher([&](const std::string& url) {
        launched.push_back(url);
        return true;
    });
    Browser::ClearHistory();
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://example.org/about?a=1&b=2", true},
        {"HTTP://example.org", true},
        {"http://example.org/;$(reboot)", true},  // harmless: never reaches a shell
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"https://", false},
        {"https://example.org/\nsecond line", false},
        {"https://example.org/a b", false},
        {"--help", false},
        {"", false},
    };
    LogCapture log;
    int allowed = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(Browser::OpenURL(c.url), c.allowed) << c.url;
        allowed += c.allowed;
    }
    // Stops the test here if the count is off, since the next line indexes the third address.
    // Three of the eleven cases are allowed, which leaves eight warnings to be logged.
    ASSERT_EQ(static_cast<int>(launched.size()), allowed);
    EXPECT_EQ(launched[2], "http://example.org/;$(reboot)");
    EXPECT_EQ(log.Count("Refused to open", LogLevel::Warning), static_cast<int>(std::size(cases)) - allowed);
    Browser::SetLauncher(nullptr);
}

TEST(HapticsTest, TheDesktopDeviceRecordsEachRequest) {
    // Setting no device brings in the desktop one, which the next line makes sure of before it is
    // used.
    Haptics::SetDevice(nullptr);
    ASSERT_NE(Haptics::desktop(), nullptr);
    Haptics::Play(HapticKind::Heavy);
    Haptics::Play(HapticKind::Selection);
    // Compares the whole list, so a call left over from earlier would fail as well. The device
    // records requests even though it reports haptics as unsupported.
    EXPECT_EQ(Haptics::desktop()->calls(), (std::vector<HapticKind>{HapticKind::Heavy, HapticKind::Selection}));
    EXPECT_FALSE(Haptics::device().supported());
}

// The accented letters take more than one byte in UTF-8 and have to come back unchanged.
TEST(ClipboardTest, HeadlessClipboardKeepsTheText) {
    Clipboard::SetText("PLAYER-1234 ünïcode");
    EXPECT_EQ(Clipboard::GetText(), "PLAYER-1234 ünïcode");
}
