#include "app/src/WindowRun.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "app/src/EngineSetup.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/StoredSettings.h"

namespace Velbrook {

int RunWindow(const CommandLine& options) {
    if (!StartEngine(options, true)) {
        StopEngine();
        return 3;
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
