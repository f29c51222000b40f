/*
 * Draws one window per frame with a tab for each registered option container and a last tab for
 * the log console. Widgets are immediate mode: each frame reads the current value through the
 * getter, shows it, and sends an edit back through the container's Set methods. Render also stores
 * the window's rectangle, which CapturesPointer uses for hit tests between frames.
 */
#include "engine/debug/DeveloperPanel.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/debug/DeveloperOptions.h"
#include "engine/debug/DeveloperTools.h"
#include "engine/debug/ImGuiLayer.h"
#include "engine/debug/LogConsole.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteBatch.h"

namespace vb {

// Constructor and destructor are defined here because the header only forward-declares ImGuiLayer
// and LogConsole, and unique_ptr needs the complete types to delete them.
DeveloperPanel::DeveloperPanel() : _imgui(std::make_unique<ImGuiLayer>()), _console(std::make_unique<LogConsole>()) {}
DeveloperPanel::~DeveloperPanel() = default;

DeveloperPanel* DeveloperPanel::Install() {
    if (!DeveloperTools::Allowed()) return nullptr;
    return &Engine::Module<DeveloperPanel>();
}

DeveloperPanel* DeveloperPanel::Get() { return Engine::GetModule<DeveloperPanel>(); }

bool DeveloperPanel::Show() {
    if (!DeveloperTools::Allowed()) {
        Log::Warning("[DeveloperPanel] Developer tools are not available in this build");
        _visible = false;
        return false;
    }
    _visible = true;
    return true;
}

bool DeveloperPanel::CapturesPointer(Vector2 p) const {
    if (!_visible) return false;
    // The window's place is known from the last frame; where the mouse was then is not asked, since a
    // touch may land anywhere in one frame.
    if (_imgui->holdsPointer()) return true;
    // Flips y, because the point counts from the bottom and the window from the top. On a screen
    // 1080 high, y = 1000 is 80 from the top, inside a window spanning 10 to 650.
    float fromTop = static_cast<float>(Screen::height()) - p.y;
    return p.x >= _windowX && p.x <= _windowX + _windowW && fromTop >= _windowY && fromTop <= _windowY + _windowH;
}

// Null and repeated containers are ignored, so one container never gets two tabs.
void DeveloperPanel::AddOptions(DeveloperOptions* options) {
    if (options && std::find(_options.begin(), _options.end(), options) == _options.end()) _options.push_back(options);
}

void DeveloperPanel::RemoveOptions(DeveloperOptions* options) { std::erase(_options, options); }

void DeveloperPanel::DrawOptions(DeveloperOptions& options) {
    for (const std::string& category : options.categories()) {
        if (!ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
        for (const DeveloperOptions::Option& o : options.options()) {
            if (o.category != category) continue;
            // ImGui derives a widget's identity from its label; the option's address keeps two
            // options with the same name apart.
            ImGui::PushID(&o);
            switch (o.kind) {
            case DeveloperOptions::Kind::Button:
                if (ImGui::Button(o.name.c_str())) options.Press(o.name);
                break;
            case DeveloperOptions::Kind::Int: {
                int v = o.getInt ? o.getInt() : 0;
                if (ImGui::InputInt(o.name.c_str(), &v)) options.SetInt(o.name, v);
                break;
            }
            case DeveloperOptions::Kind::Text: {
                char buffer[256];
                std::string v = o.getText ? o.getText() : "";
                // At most 255 bytes are shown and edited. strncpy writes no terminator when the
                // text fills its limit, so the last byte is set by hand.
                std::strncpy(buffer, v.c_str(), sizeof(buffer) - 1);
                buffer[sizeof(buffer) - 1] = 0;
                if (ImGui::InputText(o.name.c_str(), buffer, sizeof(buffer))) options.SetText(o.name, buffer);
                break;
            }
            case DeveloperOptions::Kind::Toggle: {
                bool v = o.getBool ? o.getBool() : false;
                if (ImGui::Checkbox(o.name.c_str(), &v)) options.SetBool(o.name, v);
                break;
            }
            }
            ImGui::PopID();
        }
    }
}

void DeveloperPanel::DrawConsole() {
    // The combo's index is cast straight to LogLevel, so the order of these labels must match the
    // enum's values.
    const char* levels[] = {"Info", "Warning", "Error"};
    int level = static_cast<int>(_consoleLevel);
    if (ImGui::Combo("Level", &level, levels, 3)) _consoleLevel = static_cast<LogLevel>(level);
    ImGui::SameLine();
    if (ImGui::Button("Clear")) _console->Clear();
    ImGui::BeginChild("lines");
    for (const LogEntry& e : _console->Entries(_consoleLevel)) {
        ImVec4 colour = e.level == LogLevel::Error     ? ImVec4(1, 0.4f, 0.4f, 1)
                        : e.level == LogLevel::Warning ? ImVec4(1, 0.85f, 0.3f, 1)
                                                       : ImVec4(0.9f, 0.9f, 0.9f, 1);
        // The text goes through "%s" so that percent signs in a log line are not read as format
        // codes.
        ImGui::TextColored(colour, "%s", e.text.c_str());
    }
    // Follows new lines only while the view is already at the bottom; a reader who has scrolled up
    // keeps their place.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
}

void DeveloperPanel::Render() {
    // Reset before the early return, so a hidden panel reports 0 quads.
    _lastQuads = 0;
    if (!_visible || !DeveloperTools::Allowed()) return;
    SpriteBatch& batch = SpriteBatch::Overlay();
    size_t before = batch.quadCount();
    _imgui->BeginFrame();
    // Applies only when ImGui has no stored place for the window, so later moves and resizes are
    // kept. These numbers match the header's starting rectangle, which serves hit tests before the
    // first frame.
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(520, 640), ImGuiCond_FirstUseEver);
    bool open = true;
    bool shown = ImGui::Begin("Developer", &open);
    ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    _windowX = at.x;
    _windowY = at.y;
    _windowW = size.x;
    _windowH = size.y;
    if (shown) {
        if (ImGui::BeginTabBar("tabs")) {
            for (DeveloperOptions* o : _options)
                if (ImGui::BeginTabItem(o->title().c_str())) {
                    DrawOptions(*o);
                    ImGui::EndTabItem();
                }
            if (ImGui::BeginTabItem("Console")) {
                DrawConsole();
                ImGui::EndTabItem();
            }
            ImGui::EndTabBar();
        }
    }
    // End must be called even when Begin returned false, while tab items and tab bars are ended
    // only if their Begin returned true.
    ImGui::End();
    // The close button clears open during Begin; the panel is still finished this frame and stays
    // hidden from the next one.
    if (!open) _visible = false;
    // Above every interface canvas.
    _imgui->EndFrame(batch, 1 << 30);
    _lastQuads = batch.quadCount() - before;
}

}  // namespace vb
