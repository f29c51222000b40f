/*
 * Declares the debug menu component and the name-and-panel pair it builds pages from. The
 * configured pairs in menus are the input; Start fills pool with live copies, and the paging
 * methods work on pool alone.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace vb {
class GameObject;
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace vb

namespace Brightloop {

class BLDebugConsole;

// One module's debug panel in the testers' menu.
struct DebugElement {
    std::string moduleName;
    // In menus this is the panel to copy; in pool it is the copy on display.
    vb::Ref<vb::GameObject> debugPanel;

    DebugElement() = default;
    DebugElement(std::string name, vb::GameObject* panel);
    void Serialize(vb::FieldIO& io) {
        io("moduleName", moduleName);
        io("debugPanel", debugPanel);
    }
};

// The testers' debug menu: the console, and one page per module panel with previous and next.
class BLDebugConsoleBuilder : public vb::Component {
public:
    vb::Ref<vb::GameObject> container;
    vb::Ref<vb::RectTransform> menuButtons;
    vb::Ref<vb::Text> moduleNameText;
    vb::Ref<vb::Button> previousButton, nextButton, uiToggleButton, hideDebugMenu;
    std::vector<DebugElement> menus;
    // Built at run time and not serialized.
    std::vector<DebugElement> pool;
    vb::Sprite spriteOpenIcon, spriteCloseIcon;
    vb::Ref<BLDebugConsole> console;
    vb::Ref<vb::GameObject> debugMenuLayout;
    vb::Ref<vb::GameObject> logWindow;
    // Changed by ToggleDebugMenu, which applies it to the layout and the icon.
    bool IsOpen = false;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Start() override;

    void ToggleDebugMenu();
    void ToggleLogsUI();
    void ShowPrevious();
    void ShowNext();
    int currentIndex() const { return _currentIndex; }

private:
    void ShowCurrent();

    // Looked up once in Awake; stays empty when there is no toggle button.
    vb::Ref<vb::Image> _uiToggleButtonImage;
    // Index into pool, not menus; paging keeps it within range.
    int _currentIndex = 0;
};

}  // namespace Brightloop
