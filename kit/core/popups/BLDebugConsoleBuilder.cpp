/*
 * Runs a debug menu that shows one page at a time. Awake starts the console and wires the open and
 * close buttons; Start then copies each configured panel into the pool, hides the copies and shows
 * the first. The previous and next buttons move an index through the pool, hiding the old page
 * before ShowCurrent shows the new one.
 */
#include "kit/core/popups/BLDebugConsoleBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/core/popups/BLDebugConsole.h"

namespace Brightloop {

VB_COMPONENT(BLDebugConsoleBuilder);

DebugElement::DebugElement(std::string name, vb::GameObject* panel) : moduleName(std::move(name)), debugPanel(panel) {}

void BLDebugConsoleBuilder::Serialize(vb::FieldIO& io) {
    io("container", container);
    io("menuButtons", menuButtons);
    io("moduleNameText", moduleNameText);
    io("previousButton", previousButton);
    io("nextButton", nextButton);
    io("menus", menus);
    io("spriteOpenIcon", spriteOpenIcon);
    io("spriteCloseIcon", spriteCloseIcon);
    io("uiToggleButton", uiToggleButton);
    io("hideDebugMenu", hideDebugMenu);
    io("console", console);
    io("debugMenuLayout", debugMenuLayout);
    io("logWindow", logWindow);
}

void BLDebugConsoleBuilder::Awake() {
    if (container) container->SetActive(true);
    // The console starts listening here, so it gathers log lines while the menu is still closed.
    if (console) console->Init();
    if (uiToggleButton) {
        _uiToggleButtonImage = uiToggleButton->gameObject()->GetComponent<vb::Image>();
        uiToggleButton->onClick.AddListener([this] { ToggleDebugMenu(); });
    }
    // Both buttons flip the same state, so either one can open or close the menu.
    if (hideDebugMenu) hideDebugMenu->onClick.AddListener([this] { ToggleDebugMenu(); });
}

void BLDebugConsoleBuilder::Start() {
    if (previousButton) previousButton->onClick.AddListener([this] { ShowPrevious(); });
    if (nextButton) nextButton->onClick.AddListener([this] { ShowNext(); });
    for (DebugElement& entry : menus) {
        vb::GameObject* panel = entry.debugPanel.get();
        // An entry without a panel gets no page, so the pool can be shorter than menus and its
        // indexes can differ.
        if (!panel) continue;
        // Pages are copies, placed under menuButtons or, without it, under this object; showing
        // and hiding never touches the configured panels.
        vb::GameObject* copy = vb::Instantiate(panel, menuButtons ? menuButtons->transform() : transform());
        pool.emplace_back(entry.moduleName, copy);
        copy->SetActive(false);
    }
    // ShowCurrent indexes the pool unchecked, so it must not be called while the pool is empty.
    if (!pool.empty()) ShowCurrent();
}

void BLDebugConsoleBuilder::ShowCurrent() {
    DebugElement& entry = pool[static_cast<size_t>(_currentIndex)];
    if (moduleNameText) moduleNameText->SetText(entry.moduleName);
    if (entry.debugPanel) entry.debugPanel->SetActive(true);
}

void BLDebugConsoleBuilder::ToggleDebugMenu() {
    IsOpen = !IsOpen;
    // The icon shows what the next press does: close while open, open while closed.
    if (vb::Image* image = _uiToggleButtonImage.get()) image->SetSprite(IsOpen ? spriteCloseIcon : spriteOpenIcon);
    if (debugMenuLayout) debugMenuLayout->SetActive(IsOpen);
}

void BLDebugConsoleBuilder::ToggleLogsUI() {
    // Flips the window's own active state, independently of IsOpen.
    if (vb::GameObject* window = logWindow.get()) window->SetActive(!window->activeSelf());
}

void BLDebugConsoleBuilder::ShowPrevious() {
    if (pool.empty()) return;
    if (pool[static_cast<size_t>(_currentIndex)].debugPanel) pool[static_cast<size_t>(_currentIndex)].debugPanel->SetActive(false);
    // Wraps at the start: with three pages, 0 goes to 2.
    _currentIndex = _currentIndex == 0 ? static_cast<int>(pool.size()) - 1 : _currentIndex - 1;
    ShowCurrent();
}

void BLDebugConsoleBuilder::ShowNext() {
    if (pool.empty()) return;
    if (pool[static_cast<size_t>(_currentIndex)].debugPanel) pool[static_cast<size_t>(_currentIndex)].debugPanel->SetActive(false);
    // Wraps at the end: with three pages, 2 goes to 0. A single page stays at 0 and is shown
    // again.
    _currentIndex = _currentIndex + 1 >= static_cast<int>(pool.size()) ? 0 : _currentIndex + 1;
    ShowCurrent();
}

}  // namespace Brightloop
