#include "app/src/WindowRun.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/src/EngineSetup.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/StoredSettings.h"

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
    if (!vb::StoredSettings::IsPersistent() || vb::StoredSettings::IsReadOnly()) {
        // The player must know before playing that nothing of this session will be kept.
        std::string folder = vb::Application::persistentDataPath();
        // Short lines: the box does not wrap.
        std::string text = vb::StoredSettings::IsReadOnly()
                               ? "The save folder\n" + folder +
                                     "\ncannot be written (it is read-only, or the disk is full).\n\n"
                                     "Your saved progress is loaded,\nbut progress will not be kept from this session."
                               : "The save folder\n" + folder + "\ncannot be used.\n\nYou can play, but progress will not be kept.";
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Velbrook: progress will not be kept", text.c_str(), nullptr) != 0)
            vb::Log::Warning("The notice that progress will not be kept could not be shown: " + std::string(SDL_GetError()));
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
