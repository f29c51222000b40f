#include "app/src/EngineSetup.h"

#include <filesystem>
#include <memory>

#include "engine/audio/AudioModule.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/debug/DeveloperPanel.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/render/Renderer.h"
#include "engine/storage/StoredSettings.h"
#include "engine/text/Localization.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRenderer.h"

namespace Velbrook {

bool StartEngine(const CommandLine& options, bool window) {
    vb::Application::Options app;
    app.dataDir = options.dataDir;
    app.saveDir = options.saveDir;
    app.headless = !window;
    app.developer = options.developer;
    vb::Application::Configure(app);
    std::filesystem::path save = vb::Application::persistentDataPath();
    if (!vb::StoredSettings::Open(save / "settings.db"))
        vb::Log::Warning("Stored settings could not be opened in " + save.string() +
                         "; this run keeps them in memory: progress will not be kept");
    vb::Localization::Load(vb::Application::dataPath() + "/localization");
    vb::Random::InitState(options.seed);

    // Modules are installed here, in their order, rather than on first use in the middle of a frame.
    auto& input = vb::Engine::Module<vb::InputModule>();
    input.SetReadSdlEvents(window);
    if (!options.input.empty()) {
        auto script = std::make_unique<vb::InputScript>();
        std::string error;
        if (!script->Load(options.input, error))
            vb::Log::Error(error);
        else
            input.SetScript(std::move(script));
    }
    vb::Engine::Module<vb::EventSystem>();
    vb::Engine::Module<vb::UIRenderer>();
    vb::Engine::Module<vb::AudioModule>().SetUseDevice(window);
    vb::Engine::Module<vb::Renderer>();
    vb::DeveloperPanel::Install();

    if (window || !options.screenshot.empty()) {
        vb::RendererOptions r;
        r.backend = vb::BackendKind::OpenGL;
        r.width = options.width;
        r.height = options.height;
        r.visibleWindow = window;
        r.vsync = window;
        if (!vb::Renderer::Initialize(r)) return false;
    }
    return true;
}

void StopEngine() {
    vb::StoredSettings::Save();
    vb::Engine::Reset();
    vb::Renderer::Shutdown();
}

}  // namespace Velbrook
