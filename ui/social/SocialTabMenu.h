#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/social/SocialTabs.h"

namespace vb {
class RectTransform;
}

namespace Pellow {

class SocialTabButton;
class UIService;
class ViewModel;

// The social tab's sub-tab menu: places the friends and clans screens into its container and switches
// between them with its buttons.
class SocialTabMenu : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;

    void Show();
    void Init();
    void OnTabPressed(SocialTabButton* button);

    SocialTabButton* ActiveTab() const { return _activeTab.get(); }
    std::vector<SocialTabButton*> TabButtons() const;
    bool Initiated() const { return _initiated; }

private:
    static void KeepInside(ViewModel* screen);

    SocialTabs _defaultTab = SocialTabs::Friends;
    vb::Ref<vb::RectTransform> _menuContainer;
    std::vector<vb::Ref<SocialTabButton>> _tabButtons;
    UIService* _uiManager = nullptr;
    bool _initiated = false;
    vb::Ref<SocialTabButton> _activeTab;
};

}  // namespace Pellow
