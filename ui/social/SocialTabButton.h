/*
 * Declares a button that pairs a sub-tab type with a screen and keeps the two states its look
 * depends on. The type, colours and widget refs are serialized, while the screen, callback and
 * cached components arrive through Init, so Init must run before a press can have an effect.
 */
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "ui/social/SocialTabs.h"

namespace vb {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace vb

namespace Pellow {

class GreyscaleEffect;
class UIService;
class ViewModel;

// One button of the social tab's sub-tab menu: its sub-tab screen, the selected look while active and
// a greyed look while disabled.
class SocialTabButton : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Start() override;

    void Init(std::function<void(SocialTabButton*)> onPressed, ViewModel* screen, bool disabled);
    void SetDisabledState(bool disabled);
    void SetActiveState(bool active);
    void HideViewModels();
    void OnPressed();

    SocialTabs MenuType() const { return _menuType; }
    ViewModel* MenuViewModel() const { return _menuViewModel.get(); }
    bool ActiveTab() const { return _activeTab; }
    bool Locked() const { return _disabled; }
    vb::RectTransform* RectTransform() const { return _rectTransform; }
    vb::CanvasGroup* CanvasGroup() const { return _canvasGroup; }
    vb::Image* ButtonImage() const { return _buttonImage.get(); }
    const vb::Color& SelectedColor() const { return _selectedColor; }
    const vb::Color& UnselectedColor() const { return _unselectedColor; }

private:
    SocialTabs _menuType = SocialTabs::Clans;
    // HideViewModels works on this serialized list; the screen given to Init is kept apart in
    // _menuViewModel and is not hidden by it.
    std::vector<vb::Ref<ViewModel>> _viewmodels;
    vb::Color _selectedColor{0, 0, 1, 1};
    vb::Color _unselectedColor{1, 1, 1, 1};
    vb::Ref<vb::RectTransform> _container;
    vb::Ref<GreyscaleEffect> _greyscaleEffect;
    vb::Ref<vb::Image> _buttonImage;
    vb::Ref<ViewModel> _menuViewModel;
    bool _activeTab = false;
    bool _disabled = false;
    // Plain pointers to components on this button's own object, null until Init and also
    // afterwards if the object lacks them.
    vb::RectTransform* _rectTransform = nullptr;
    vb::CanvasGroup* _canvasGroup = nullptr;
    // Empty until Init; OnPressed returns early while it is.
    std::function<void(SocialTabButton*)> _onPressedCallback;
    UIService* _uiManager = nullptr;
};

}  // namespace Pellow
