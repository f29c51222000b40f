#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "app/src/WindowRun.h"
#include "engine/core/Application.h"

namespace Velbrook {
namespace {

SDL_WindowEvent Event(Uint8 kind) {
    SDL_WindowEvent e{};
    e.type = SDL_WINDOWEVENT;
    e.event = kind;
    return e;
}

// A minimised window pauses the program and a restored one resumes it; the focus is passed on.
TEST(WindowEventsTest, MinimisingPausesAndRestoringResumes) {
    vb::Application::SetPaused(false);
    vb::Application::SetFocused(true);
    std::vector<bool> pauses, focus;
    int p = vb::Application::pauseChanged().Subscribe([&](bool paused) { pauses.push_back(paused); });
    int f = vb::Application::focusChanged().Subscribe([&](bool focused) { focus.push_back(focused); });
    HandleWindowEvent(Event(SDL_WINDOWEVENT_FOCUS_LOST));
    HandleWindowEvent(Event(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(vb::Application::isPaused());
    HandleWindowEvent(Event(SDL_WINDOWEVENT_MOVED));  // nothing to do with pausing
    EXPECT_TRUE(vb::Application::isPaused());
    HandleWindowEvent(Event(SDL_WINDOWEVENT_RESTORED));
    HandleWindowEvent(Event(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(vb::Application::isPaused());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    vb::Application::pauseChanged().Unsubscribe(p);
    vb::Application::focusChanged().Unsubscribe(f);
}

// The game's never-sleep switch turns the screen saver off, whatever SDL's own default is.
TEST(WindowEventsTest, NeverSleepTurnsTheScreenSaverOff) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_EnableScreenSaver();
    ApplyScreenSaver(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    ApplyScreenSaver(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace Velbrook
