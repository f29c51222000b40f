/*
 * Holds what the tab bar needs to know about one button: its tab type, feature state, screen and
 * parts. The parts and the tab type come from serialized data, while the state, screen and
 * callback arrive through Init. The bar reads them back through the getters to sort the buttons
 * and build the pages, and drives the look through SetActiveTab.
 */
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "foundation/titledata/TDFeatureState.h"
#include "ui/menu/MainTabMenuType.h"

namespace vb {
class Button;
class CanvasGroup;
class Image;
class LayoutElement;
class RectTransform;
class Text;
}  // namespace vb

namespace Pellow {

class GreyscaleEffect;
class ViewModel;

// One button of the tab bar: its tab, its look by the tab's feature state, and the raise of its upper
// part while it is the active tab.
class MainMenuTabButton : public vb::Component {
public:
    // IconOnly shows the label only while the tab is active; ShowText keeps it visible.
    enum class Mode { IconOnly = 0, ShowText = 1 };

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    // The screen may be null: the bar passes one only for a live tab. The mode given here replaces
    // the serialized one.
    void Init(std::function<void(MainMenuTabButton*)> onPressed, ViewModel* screen, const TDFeatureState& state,
              Mode mode);
    void SetActiveTab(bool active);
    void OnPressed();
    void ShakeIcon();

    MainTabMenuType MenuType() const { return _menuType; }
    void SetMenuType(MainTabMenuType type) { _menuType = type; }
    bool ShowBackground() const { return _showBackground; }
    const TDFeatureState& FeatureState() const { return _featureState; }
    ViewModel* MenuViewModel() const { return _menuViewModel.get(); }
    bool ActiveTab() const { return _activeTab; }
    // Looked up on the button's own object at each call, not stored.
    vb::RectTransform* RectTransform() const;
    vb::RectTransform* Container() const { return _container.get(); }
    vb::RectTransform* Icon() const { return _icon.get(); }
    vb::RectTransform* LockedIcon() const { return _lockedIcon.get(); }
    vb::Text* Label() const { return _text.get(); }
    vb::Text* ComingSoonText() const { return _comingSoonText.get(); }
    vb::CanvasGroup* CanvasGroup() const { return _canvasGroup.get(); }
    GreyscaleEffect* Greyscale() const { return _greyscaleEffect.get(); }
    vb::Image* HighlightImage() const { return _highlightImage.get(); }
    vb::Vector3 IconInitialAnchoredPosition() const { return _iconInitialAnchoredPosition; }

private:
    MainTabMenuType _menuType = MainTabMenuType::Play;
    // How far the container rises while the tab is active; it drops back to 0.
    float _selectedYMovement = 15.0f;
    bool _showBackground = true;
    vb::Ref<vb::RectTransform> _lockedIcon;
    vb::Ref<vb::RectTransform> _container;
    vb::Ref<vb::RectTransform> _icon;
    vb::Ref<vb::Image> _highlightImage;
    vb::Ref<vb::Text> _text;
    // The label's own term (the tab's name), kept while a lock shows "locked" instead.
    std::string _tabTerm;
    vb::Ref<vb::Text> _comingSoonText;
    vb::Ref<GreyscaleEffect> _greyscaleEffect;
    vb::Ref<vb::CanvasGroup> _canvasGroup;
    vb::Ref<vb::Button> _button;
    TDFeatureState _featureState;
    vb::Ref<ViewModel> _menuViewModel;
    // Changed only by SetActiveTab, which compares against it to detect a real change.
    bool _activeTab = false;
    // Not serialized: null until Init finds it, and the width animation is skipped without it.
    vb::LayoutElement* _layoutElement = nullptr;
    Mode _mode = Mode::ShowText;
    // The x and y that ShakeIcon starts from; z is set to 0.
    vb::Vector3 _iconInitialAnchoredPosition;
    std::function<void(MainMenuTabButton*)> _onPressedCallback;
};

// A new Mode value needs an entry here to have a name.
VB_ENUM_NAMES(MainMenuTabButton::Mode, {MainMenuTabButton::Mode::IconOnly, "IconOnly"},
              {MainMenuTabButton::Mode::ShowText, "ShowText"})

}  // namespace Pellow
