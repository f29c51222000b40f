#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace vb {
class VerticalLayoutGroup;
}  // namespace vb

namespace Brightloop {

class UIDrag;
class BLQAModeAdsToggle;
class BLDebugConsoleBuilder;

// The QA console's draggable menu while the game runs: expand or collapse, advertisements on or off,
// the log and debug views, the game's own QA menu, pause and play, and home (back to the
// configuration screen). The pictures are icon names of the interface's icon font.
class BLQAModeFloatingMenu : public vb::Component {
public:
    static constexpr int ButtonsCount = 7;
    static constexpr float AnimationSeconds = 0.2f;
    // How far inside its parent's edges the menu stays after a drag.
    static constexpr float EdgeMargin = 40.0f;

    vb::Event<> RequestReturnToHomeScreen;
    vb::Ref<UIDrag> expandCollapseHandle, adsHandle, logsHandle, debugHandle, customMenuHandle, pausePlayHandle,
        homeHandle, bgHandle;
    vb::Ref<BLQAModeAdsToggle> adsToggle;
    std::string menuOpenedSprite = "close";
    std::string menuCollapsedSprite = "menu";
    std::string playSprite = "play";
    std::string pauseSprite = "pause";
    vb::Color disabledItemColor{0.5f, 0.5f, 0.5f, 0.5f};
    vb::Ref<BLDebugConsoleBuilder> debugConsoleBuilder;

    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void Awake() override;

    // Shows the menu and brings its look up to date; hiding only deactivates it.
    void Show();
    void Hide();
    void Refresh();
    void ToggleExpand();
    void TogglePause();
    void GoHome();
    void OnAdsToggled(bool isOn);
    // Keeps the menu inside its parent after a drag.
    void ClampInsideParent();
    // The menu's height for n rows.
    float HeightFor(int rows) const;

    bool isExpanded() const { return _isExpanded; }
    bool isPaused() const { return _isPaused; }

private:
    void SetHandleIcon(UIDrag* handle, const std::string& icon);

    bool _isExpanded = false;
    float _gameTimeScale = 1.0f;
    bool _isPaused = false;
    vb::Ref<vb::VerticalLayoutGroup> _layout;
};

}  // namespace Brightloop
