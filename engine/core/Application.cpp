/*
 * Keeps the program's settings and run state in one shared static that the methods here read and
 * write. Configure fills it from the start options, then hands the data folder to the asset
 * database and the scene manager before it reloads the layers. The pause and focus setters store
 * the new state first, then raise their event, then tell the engine, so a listener that asks back
 * already sees the new value.
 */
#include "engine/core/Application.h"

#include <cstdlib>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

#ifndef VB_VERSION
#define VB_VERSION "0.1.0"
#endif

namespace vb {

namespace {
struct AppState {
    std::string dataPath = VB_SOURCE_DATA_DIR;
    std::string persistentPath;
    bool headless = true;
    bool developer = false;
    int targetFrameRate = -1;
    bool neverSleep = false;
    bool paused = false;
    bool focused = true;
    bool quitting = false;
    std::vector<std::string> urls;
    std::string absoluteURL;
};
// Built on first use, so it is ready even when a static initialiser in another file asks for it.
AppState& A() {
    static AppState a;
    return a;
}

// An empty variable counts as unset. With neither variable set the result is
// ./.local/share/velbrook, relative to the working directory.
std::string DefaultSaveDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/velbrook";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/velbrook";
}
}  // namespace

// An empty dataDir keeps the folder already set, while an empty saveDir goes back to the default.
// Setting the asset root drops every loaded asset, so asset pointers taken before this call are no
// longer valid.
void Application::Configure(const Options& options) {
    AppState& a = A();
    if (!options.dataDir.empty()) a.dataPath = options.dataDir;
    a.persistentPath = options.saveDir.empty() ? DefaultSaveDir() : options.saveDir;
    a.headless = options.headless;
    a.developer = options.developer;
    a.absoluteURL = options.absoluteURL;
    AssetDatabase::SetDataRoot(a.dataPath);
    SceneManager::SetDataRoot(a.dataPath);
    Layers::Reload();
}

const std::string& Application::dataPath() { return A().dataPath; }

const std::string& Application::persistentDataPath() {
    // Fills in the default for callers that come before Configure.
    if (A().persistentPath.empty()) A().persistentPath = DefaultSaveDir();
    return A().persistentPath;
}

std::string Application::version() { return VB_VERSION; }
bool Application::isHeadless() { return A().headless; }
bool Application::isDeveloper() { return A().developer; }

bool Application::isDebugBuild() {
#ifdef VB_DEVELOPER_TOOLS
    return true;
#else
    return false;
#endif
}

int Application::targetFrameRate() { return A().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { A().targetFrameRate = fps; }
double Application::FrameWait(double elapsed) {
    int fps = A().targetFrameRate;
    if (fps <= 0) return 0.0;
    double wait = 1.0 / fps - elapsed;
    return wait > 0 ? wait : 0.0;
}
bool Application::neverSleep() { return A().neverSleep; }
void Application::SetNeverSleep(bool neverSleep) { A().neverSleep = neverSleep; }

Event<bool>& Application::pauseChanged() {
    static Event<bool> e;
    return e;
}
bool Application::isPaused() { return A().paused; }
void Application::SetPaused(bool paused) {
    if (A().paused == paused) return;
    A().paused = paused;
    Log::Info(paused ? "Application paused" : "Application resumed");
    pauseChanged().Invoke(paused);
    Engine::SendApplicationPause(paused);
}

Event<bool>& Application::focusChanged() {
    static Event<bool> e;
    return e;
}
bool Application::isFocused() { return A().focused; }
void Application::SetFocused(bool focused) {
    if (A().focused == focused) return;
    A().focused = focused;
    focusChanged().Invoke(focused);
    Engine::SendApplicationFocus(focused);
}

void Application::OpenURL(const std::string& url) {
    A().urls.push_back(url);
    Log::Info("Open URL: " + url);
}

const std::vector<std::string>& Application::openedUrls() { return A().urls; }

void Application::Quit() {
    // Set before the engine is asked, so code that the request runs already sees isQuitting() as
    // true.
    A().quitting = true;
    Engine::RequestQuit();
}

bool Application::isQuitting() { return A().quitting; }

const std::string& Application::absoluteURL() { return A().absoluteURL; }

Event<const std::string&>& Application::deepLinkActivated() {
    static Event<const std::string&> event;
    return event;
}

}  // namespace vb
