#include "app/src/WindowRun.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "app/src/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

namespace Velbrook {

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
    for (int frame = 0; running && !vb::Engine::quitRequested(); ++frame) {
        if (options.frames >= 0 && frame >= options.frames) break;
        // Only the window's own events are taken here; input events stay queued for the input module.
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_SYSWMEVENT) > 0)
            if (e.type == SDL_QUIT) running = false;
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // A stall (a dragged window, a debugger) must not become one huge step.
        vb::Engine::Step(std::clamp(dt, 0.0001f, 0.1f));
    }
    StopEngine();
    return 0;
}

}  // namespace Velbrook
