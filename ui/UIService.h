#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/titledata/TDFeatureState.h"
#include "ui/TransitionType.h"
#include "ui/menu/MainTabMenuType.h"
#include "ui/social/SocialTabs.h"
#include "ui/ViewStack.h"

namespace vb {
class Canvas;
class GameObject;
class RectTransform;
}  // namespace vb

namespace Pellow {

class CurrencyDisplay;

class GenericPopup;
class IncentiveTextManager;
class MainTabMenu;
class NotificationService;
class MonetizationService;
class TransitionScreen;

// The interface root: the one view stack, the shared popup, the busy spinner, the incentive texts and
// the transition cover. Registered as a service while it lives. Parts not set in the scene come from
// the "UIOverlay" prefab, laid over the view stack.
class UIService : public vb::Component {
public:
    struct ConfirmationPopup {
        std::string title;
        std::string body;
    };

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Serialize(vb::FieldIO& io) override;

    // The view stack set in the scene, else the first one below this object.
    ::Pellow::ViewStack* ViewStack() const;
    // The soft and hard currency counters over the screens.
    ::Pellow::CurrencyDisplay* CurrencyDisplay() const;
    ::Pellow::GenericPopup* GenericPopup() const;
    ::Pellow::TransitionScreen* TransitionScreen() const;
    // The in-level praise texts: the one set in the scene, else the first one below this object.
    ::Pellow::IncentiveTextManager* IncentiveTextManager() const;
    vb::Canvas* Canvas() const;
    vb::RectTransform* CanvasRectTransform() const;
    // Moves a child of the interface root (the counters, a coin burst) to just below the overlay, so
    // it draws over the screens and under the popups, the praise texts and the transition cover.
    void PlaceUnderOverlay(vb::Transform* child) const;
    float UIScale() const;
    // The tab bar: the one set in the scene, else the first one below this object.
    ::Pellow::MainTabMenu* MainTabMenu() const;

    // The title data's feature state of a main tab; nothing (logged) for a value outside the tabs.
    std::optional<TDFeatureState> GetFeatureStateForMenuType(MainTabMenuType type) const;
    // The screen of a main tab from the root stack; nothing when the stack has none.
    ViewModel* GetViewModelFromType(MainTabMenuType type) const;
    // The screen of a social sub-tab from the root stack; nothing (logged for a value outside the tabs).
    ViewModel* GetViewModelFromSocialType(SocialTabs type) const;
    // The tab bar's background grows by the banner's height while a banner shows.
    void OnBannerAdDisplayed();
    void OnBannerAdClosed();

    // Spinner on or off; one hide hides it however many shows came before.
    void ShowSpinner();
    void HideSpinner();
    bool SpinnerShown() const;

    // The shared popup with the texts and an OK button that closes it.
    void ShowErrorPopup(const std::string& title, const std::string& body);
    // The same; OK closes it and then runs the callback (Close runs onClose, when given).
    void ShowConfirmationPopup(const std::string& title, const std::string& body,
                               std::function<void()> callback = nullptr, std::function<void()> onClose = nullptr);

    // Covers the screen and runs `onCovered` once the in-clip has run its length. While a cover is
    // waiting no second wait starts: the clip restarts but the later callback never runs.
    void TransitionIn(TransitionType type, std::function<void()> onCovered);
    // Plays the out-clip once no cover is waiting (at once when none is).
    void TransitionOut();
    // True from a TransitionIn until its in-clip has run its length.
    bool TransitionScreenActive() const { return _transitionScreenActive; }

    // The popups shown, oldest first.
    const std::vector<ConfirmationPopup>& shownConfirmationPopups() const { return _shownPopups; }

private:
    void EnsureOverlay() const;
    void ShowShared(const std::string& title, const std::string& body, std::function<void()> afterOK,
                    const char* sound, std::function<void()> onClose = nullptr);
    vb::Routine TransitionInWait(float seconds, std::function<void()> onCovered);
    vb::Routine TransitionOutWait();

    vb::Ref<::Pellow::ViewStack> _viewStack;
    vb::Ref<::Pellow::MainTabMenu> _mainTabMenu;
    mutable vb::Ref<::Pellow::IncentiveTextManager> _incentiveTextManager;
    mutable vb::Ref<::Pellow::GenericPopup> _genericPopup;
    mutable vb::Ref<::Pellow::TransitionScreen> _transitionScreen;
    mutable vb::Ref<vb::GameObject> _spinnerHolder;
    mutable bool _overlayChecked = false;
    vb::Ref<MonetizationService> _monetizationService;
    bool _transitionScreenActive = false;
    vb::RoutineHandle _transitionInRoutine;
    vb::RoutineHandle _transitionOutRoutine;
    std::vector<ConfirmationPopup> _shownPopups;
};

}  // namespace Pellow
