#include "app/src/EngineSetup.h"

#include <memory>

#include "engine/web/WebClient.h"
#include "hosted/HttpGameBackend.h"
#include "app/src/StartupCheck.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/audio/AudioModule.h"
#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/debug/DeveloperPanel.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/storage/StoredSettings.h"
#include "engine/text/Localization.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRenderer.h"
#include "foundation/config/MonetizationConfig.h"
#include "hosted/HouseAdvertySdk.h"
#include "hosted/HouseAnzuSdk.h"
#include "hosted/HouseGadsmeSdk.h"
#include "hosted/HouseImmersiveAdsSdk.h"
#include "hosted/HouseMediationSdk.h"
#include "kit/analytics/BLFirebaseDependencyChecker.h"
#include "kit/monetisation/BLUserConsent.h"
#include "liveops/MP_MurrowObject.h"

namespace Velbrook {

namespace {
bool g_refused = false;

// A player without a terminal sees why the game does not start.
void ShowRefusal(const std::vector<std::string>& problems) {
    std::string text = "The game's data is damaged, so the game cannot start:\n\n";
    size_t shown = 0;
    for (const std::string& p : problems) {
        if (++shown > 12) {
            text += "... and " + std::to_string(problems.size() - 12) + " more (see the log)\n";
            break;
        }
        text += p + "\n";
    }
    text += "\nReinstalling the game restores its data.";
    // The message window needs the video subsystem, which the renderer has not started yet.
    bool started = SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Velbrook cannot start", text.c_str(), nullptr) != 0)
        vb::Log::Warning(std::string("The reason could not be shown in a window: ") + SDL_GetError());
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
}  // namespace

bool StartupRefused() { return g_refused; }

bool StartEngine(const CommandLine& options, bool window) {
    g_refused = false;
    vb::Application::Options app;
    app.dataDir = options.dataDir;
    app.saveDir = options.saveDir;
    app.headless = !window;
    app.developer = options.developer;
    app.absoluteURL = options.url;
    vb::Application::Configure(app);
    std::filesystem::path save = vb::Application::persistentDataPath();
    if (!vb::StoredSettings::Open(save / "settings.db"))
        vb::Log::Warning("Stored settings could not be opened in " + save.string() +
                         "; this run keeps them in memory: progress will not be kept");
    vb::Localization::Load(vb::Application::dataPath() + "/localization");
    vb::Random::InitState(options.seed);

    // Play cannot go without its data: damaged configuration, font, prefabs or start-up scenes end the
    // start-up here, named.
    std::vector<std::string> logged;
    int listener = vb::Log::AddListener([&logged](const vb::LogEntry& e) {
        if (e.level == vb::LogLevel::Error) logged.push_back(e.text);
    });
    std::vector<std::string> broken = StartupProblems();
    vb::Log::RemoveListener(listener);
    if (!broken.empty()) {
        // Loading logged most of them already; the rest are logged here, once.
        for (const std::string& p : broken)
            if (std::find(logged.begin(), logged.end(), p) == logged.end()) vb::Log::Error(p);
        vb::Log::Error("The game's data is damaged (" + std::to_string(broken.size()) +
                       " problem(s) above); the game cannot start");
        if (window) ShowRefusal(broken);
        g_refused = true;
        return false;
    }

    if (!options.backend.empty()) {
        // The game server for this run; offline (the default) nothing is ever sent anywhere.
        // Kept to the end of the process: replies and the exit may still reach it.
        auto* server = new vb::hosted::HttpGameBackend(options.backend);
        vb::hosted::GameBackend::SetInstance(server);
        vb::Log::Info("Playing online with the game server at " + vb::WebClient::Origin(options.backend));
    }

    // Headless frames outrun the wall clock: the interstitial pacing's cooldown follows the engine's
    // time there, so a run paces as it would be played. A window keeps the local clock.
    Pellow::MP_MurrowObject::SetClock(window ? nullptr : Pellow::MP_MurrowObject::EngineTimeClock());

    if (options.houseAds) {
        // The house network for this run, with adverts and banners switched on.
        static vb::hosted::HouseMediationSdk house;
        house.Install();
        // In-game surfaces too: every in-game network fills them with placeholders.
        static vb::hosted::HouseImmersiveAdsSdk houseImmersive;
        static vb::hosted::HouseAdvertySdk houseAdverty;
        static vb::hosted::HouseGadsmeSdk houseGadsme;
        static vb::hosted::HouseAnzuSdk houseAnzu;
        houseImmersive.Install();
        houseAdverty.Install();
        houseGadsme.Install();
        houseAnzu.Install();
        if (auto* ads = vb::AssetDatabase::Load<Pellow::MonetizationConfig>("MonetizationConfig"))
            ads->ShowAds = ads->ShowBannerAds = true;
        vb::Log::Info("Adverts come from the house network");
    }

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
    } else {
        // Nothing is drawn, but touches and layout still use the asked-for screen.
        vb::Screen::SetSize(options.width, options.height);
    }
    return true;
}

void StopEngine() {
    vb::Engine::SendApplicationQuit();
    vb::StoredSettings::Save();
    vb::Engine::Reset();
    vb::Renderer::Shutdown();
}

}  // namespace Velbrook
