#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Log.h"
#include "engine/math/Vector2.h"

namespace vb {

class DeveloperOptions;
class ImGuiLayer;
class LogConsole;

// The developer options panel and the log console, drawn with Dear ImGui over everything (Render
// phase, after the interface pass and before the Renderer presents). It exists only where
// DeveloperTools::Allowed(): Install() gives nothing otherwise, and Show() refuses, so a release
// build run by a player cannot open it.
class DeveloperPanel : public EngineModule {
public:
    DeveloperPanel();
    ~DeveloperPanel() override;

    // The panel, added on first use; nothing (and no module) when developer tools are not allowed.
    static DeveloperPanel* Install();
    // The installed panel, if any.
    static DeveloperPanel* Get();

    int Order() const override { return 950; }
    void Render() override;
    void OnEngineReset() override {}

    // False (and a warning) when developer tools are not allowed.
    bool Show();
    void Hide() { _visible = false; }
    bool Toggle() { return _visible ? (Hide(), false) : Show(); }
    bool visible() const { return _visible; }
    // Whether a touch at this screen point (pixels, origin bottom-left) belongs to the open panel:
    // over its window, or while ImGui holds the pointer (an item in use, an open combo). The interface and
    // the game then never see that touch.
    bool CapturesPointer(Vector2 screenPoint) const;

    // Containers listed by the panel (not owned; remove before destroying one).
    void AddOptions(DeveloperOptions* options);
    void RemoveOptions(DeveloperOptions* options);
    LogConsole& console() { return *_console; }
    // The console's level filter.
    void SetConsoleLevel(LogLevel level) { _consoleLevel = level; }
    // Quads the last frame drew (tests).
    size_t lastQuadCount() const { return _lastQuads; }

private:
    void DrawOptions(DeveloperOptions& options);
    void DrawConsole();

    std::unique_ptr<ImGuiLayer> _imgui;
    std::unique_ptr<LogConsole> _console;
    std::vector<DeveloperOptions*> _options;
    bool _visible = false;
    LogLevel _consoleLevel = LogLevel::Info;
    size_t _lastQuads = 0;
    // The window's last rectangle in ImGui's pixels (origin top-left); before the first frame the
    // place and size it opens with.
    float _windowX = 10, _windowY = 10, _windowW = 520, _windowH = 640;
};

}  // namespace vb
