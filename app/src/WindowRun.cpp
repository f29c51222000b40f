#include "app/src/WindowRun.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/src/EngineSetup.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

namespace Velbrook {

void HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            vb::Application::SetPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            vb::Application::SetPaused(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            vb::Application::SetFocused(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            vb::Application::SetFocused(true);
            break;
        default:
            break;
    }
}

void ApplyScreenSaver(bool neverSleep) {
    // The game says whether the screen may sleep; SDL's own default is not relied on.
    if (neverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

int RunWindow(const CommandLine& options) {
    if (!StartEngine(options, true)) {
        StopEngine();
        // Damaged data ends the run (the reason was shown); a window that cannot open falls back.
        return StartupRefused() ? 1 : 3;
    }
    std::string first = vb::SceneManager::GetSceneNameByBuildIndex(0);
    if (!first.empty()) vb::SceneManager::LoadSceneAsync(first);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool running = true;
    bool screenSaverApplied = false;
    bool neverSleep = false;
    for (int frame = 0; running && !vb::Engine::quitRequested(); ++frame) {
        if (options.frames >= 0 && frame >= options.frames) break;
        const auto frameStart = Clock::now();
        // Only the window's own events are taken here; input events stay queued for the input module.
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_SYSWMEVENT) > 0) {
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_WINDOWEVENT) HandleWindowEvent(e.window);
        }
        if (!screenSaverApplied || neverSleep != vb::Application::neverSleep()) {
            neverSleep = vb::Application::neverSleep();
            ApplyScreenSaver(neverSleep);
            screenSaverApplied = true;
        }
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // A stall (a dragged window, a debugger) must not become one huge step.
        vb::Engine::Step(std::clamp(dt, 0.0001f, 0.1f));
        // The frame cap: a frame that took less than the target rate's share waits out the rest.
        double wait = vb::Application::FrameWait(std::chrono::duration<double>(Clock::now() - frameStart).count());
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    StopEngine();
    return 0;
}

}  // namespace Velbrook
