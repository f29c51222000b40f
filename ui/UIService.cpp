/*
 * Builds and hands out the shared interface pieces: the overlay with its popup, cover, praise
 * texts and spinner, plus the currency display, toasts and tab bar. The accessors can be called
 * before Start, because those for overlay parts run EnsureOverlay, which looks in the scene first
 * and instantiates the prefab if a part is missing. Popups go through one shared dialog that is
 * set up again for each message. Transitions are two coroutines joined by a flag: the in-routine
 * clears it once the cover's duration has passed, and the out-routine waits for that before it
 * uncovers.
 */
#include "ui/UIService.h"

#include "ui/currency/CurrencyDisplay.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "foundation/services/Service.h"
#include "liveops/MonetizationService.h"
#include "ui/GenericPopup.h"
#include "ui/IncentiveTextManager.h"
#include "ui/TransitionScreen.h"
#include "ui/UISounds.h"
#include "foundation/titledata/TitleDataService.h"
#include "ui/equipment/EquipmentViewModel.h"
#include "ui/menu/EventsViewModel.h"
#include "ui/menu/MainMenuViewModel.h"
#include "ui/menu/MainTabMenu.h"
#include "ui/menu/StoreViewModel.h"
#include "ui/screens/SettingsViewModel.h"
#include "ui/clans/ClansTabViewModel.h"
#include "ui/social/FriendsTabViewModel.h"
#include "ui/social/SocialViewModel.h"
#include "ui/widgets/NotificationService.h"

namespace Pellow {

VB_COMPONENT(UIService);

using ServiceLocator::Service;

// Registers before anything else so that lookups through the locator find this object from here
// on. Without a monetization service the banner handlers are simply not subscribed.
void UIService::Awake() {
    Service<UIService>::Register(this);
    _monetizationService = Service<MonetizationService>::Get();
    if (auto* m = _monetizationService.get()) {
        m->OnBannerAdDisplayed.Subscribe(this, [this] { OnBannerAdDisplayed(); });
        m->OnBannerAdClosed.Subscribe(this, [this] { OnBannerAdClosed(); });
    }
    // Screens are laid out for a portrait phone: the root canvas scales a 1080 x 1920 page.
    if (GetComponent<vb::Canvas>()) {
        if (!GetComponent<vb::RectTransform>()) gameObject()->AddComponent<vb::RectTransform>();
        // Only a missing scaler is added and configured; one already on the object keeps its own
        // settings. The match of 0.5 weighs width and height equally.
        if (!GetComponent<vb::CanvasScaler>()) {
            auto* scaler = gameObject()->AddComponent<vb::CanvasScaler>();
            scaler->SetUiScaleMode(vb::CanvasScaler::ScaleMode::ScaleWithScreenSize);
            scaler->SetReferenceResolution({1080, 1920});
            scaler->SetMatchWidthOrHeight(0.5f);
        }
    }
}

void UIService::Start() {
    // Comes first because it may be what finds the spinner that is switched off further down.
    EnsureOverlay();
    // The coin counters sit over every screen, under the overlay; the wallet binds to them once
    // loading ends.
    if (auto* display = GetComponentInChildren<::Pellow::CurrencyDisplay>(true))
        PlaceUnderOverlay(display->transform());
    else if (vb::GameObject* made = vb::SceneFile::InstantiatePrefab("CurrencyDisplay", transform()))
        PlaceUnderOverlay(made->transform());
    else
        vb::Log::Error("[UIService] The currency display prefab 'CurrencyDisplay' could not be loaded");
    if (_spinnerHolder) _spinnerHolder->SetActive(false);
    // The feedback toasts draw over the screens, under the overlay.
    if (!GetComponentInChildren<NotificationService>(true)) {
        vb::GameObject* notifications = NotificationService::Create(transform());
        PlaceUnderOverlay(notifications->transform());
    }
    // The tab bar sits just below the view stack, so that every screen of the stack draws over it.
    if (!MainTabMenu() && ViewStack() && ViewStack()->transform()->parent())
        if (vb::GameObject* bar = vb::SceneFile::InstantiatePrefab("MainTabMenu", ViewStack()->transform()->parent())) {
            // Taking the stack's own sibling index puts the bar directly before it, and so behind
            // it when drawn.
            bar->transform()->SetSiblingIndex(ViewStack()->transform()->GetSiblingIndex());
            _mainTabMenu = bar->GetComponent<::Pellow::MainTabMenu>();
        }
}

void UIService::OnDestroy() { Service<UIService>::Unregister(this, true); }

void UIService::Serialize(vb::FieldIO& io) {
    io("_viewStack", _viewStack);
    io("_mainTabMenu", _mainTabMenu);
    io("_incentiveTextManager", _incentiveTextManager);
    io("_genericPopup", _genericPopup);
    io("_transitionScreen", _transitionScreen);
    io("_spinnerHolder", _spinnerHolder);
}

void UIService::EnsureOverlay() const {
    if (_overlayChecked) return;
    // Set before the work, so the search and the prefab load happen at most once, even if the load
    // fails or an accessor is called again while the prefab is being created.
    _overlayChecked = true;
    // The type needs its full ::Pellow:: name here and below, because inside this class the plain
    // name finds the accessor method of the same name.
    if (!_incentiveTextManager) _incentiveTextManager = GetComponentInChildren<::Pellow::IncentiveTextManager>(true);
    if (!_genericPopup) _genericPopup = GetComponentInChildren<::Pellow::GenericPopup>(true);
    if (!_transitionScreen) _transitionScreen = GetComponentInChildren<::Pellow::TransitionScreen>(true);
    // With all three parts already in the scene no overlay is created, and the spinner is then
    // whatever was serialized, possibly none.
    if (_genericPopup && _transitionScreen && _incentiveTextManager) return;
    vb::GameObject* overlay = vb::SceneFile::InstantiatePrefab("UIOverlay", transform());
    if (!overlay) {
        vb::Log::Error("[UIService] The interface overlay prefab 'UIOverlay' could not be loaded");
        return;
    }
    // Fills only the gaps: a part found in the scene is kept in preference to the prefab's copy.
    if (!_incentiveTextManager) _incentiveTextManager = overlay->GetComponentInChildren<::Pellow::IncentiveTextManager>(true);
    if (!_genericPopup) _genericPopup = overlay->GetComponentInChildren<::Pellow::GenericPopup>(true);
    if (!_transitionScreen) _transitionScreen = overlay->GetComponentInChildren<::Pellow::TransitionScreen>(true);
    if (!_spinnerHolder)
        if (vb::Transform* s = overlay->transform()->Find("Spinner")) _spinnerHolder = s->gameObject();
}

// Compares the two ancestors that are direct children of this root, since sibling order means
// something only under one parent. With the overlay at index 2 and the child's branch at 4, the
// branch moves to 2 and the overlay ends up at 3; a branch already before the overlay is not
// moved.
void UIService::PlaceUnderOverlay(vb::Transform* child) const {
    EnsureOverlay();
    if (!child || !_transitionScreen) return;
    // The overlay's own object: the cover's ancestor that is a child of the interface root.
    vb::Transform* overlay = _transitionScreen->transform();
    while (overlay && overlay->parent() != transform()) overlay = overlay->parent();
    // Only for what lies below the root beside the overlay; a part of the overlay stays where it is.
    vb::Transform* top = child;
    while (top && top->parent() != transform()) top = top->parent();
    // Either climb ends in null when the object does not lie below this root, and then nothing is
    // moved.
    if (!overlay || !top || top == overlay) return;
    if (top->GetSiblingIndex() > overlay->GetSiblingIndex()) top->SetSiblingIndex(overlay->GetSiblingIndex());
}

CurrencyDisplay* UIService::CurrencyDisplay() const {
    return GetComponentInChildren<::Pellow::CurrencyDisplay>(true);
}

// The serialized reference wins; otherwise the hierarchy is searched on every call, as the result
// is not stored. Callers must expect null.
ViewStack* UIService::ViewStack() const {
    if (_viewStack) return _viewStack.get();
    return GetComponentInChildren<::Pellow::ViewStack>(true);
}

GenericPopup* UIService::GenericPopup() const {
    EnsureOverlay();
    return _genericPopup.get();
}

TransitionScreen* UIService::TransitionScreen() const {
    EnsureOverlay();
    return _transitionScreen.get();
}

IncentiveTextManager* UIService::IncentiveTextManager() const {
    EnsureOverlay();
    return _incentiveTextManager.get();
}

vb::Canvas* UIService::Canvas() const { return GetComponent<vb::Canvas>(); }
vb::RectTransform* UIService::CanvasRectTransform() const { return GetComponent<vb::RectTransform>(); }
float UIService::UIScale() const { return transform()->localScale().x; }

MainTabMenu* UIService::MainTabMenu() const {
    if (_mainTabMenu) return _mainTabMenu.get();
    return GetComponentInChildren<::Pellow::MainTabMenu>(true);
}

// Gives nullopt, after logging, for a value outside the six cases, so callers have to tell "no
// such feature" from a real state.
std::optional<TDFeatureState> UIService::GetFeatureStateForMenuType(MainTabMenuType type) const {
    const TDMajorFeatures& f = TitleDataService::PellowTitleData().Features.MajorFeatures;
    switch (type) {
        case MainTabMenuType::Store: return f.Store;
        case MainTabMenuType::Play: return f.Play;
        case MainTabMenuType::Social: return f.Social;
        case MainTabMenuType::Equipment: return f.Equipment;
        case MainTabMenuType::Events: return f.Events;
        case MainTabMenuType::Settings: return f.Settings;
    }
    vb::Log::Error("No type set up for MainTabMenu '" + std::to_string(static_cast<int>(type)) +
                   "', cant see if menu is disabled");
    return std::nullopt;
}

ViewModel* UIService::GetViewModelFromType(MainTabMenuType type) const {
    ::Pellow::ViewStack* stack = ViewStack();
    if (!stack) return nullptr;
    switch (type) {
        case MainTabMenuType::Store: return stack->GetViewModel<StoreViewModel>();
        case MainTabMenuType::Play: return stack->GetViewModel<MainMenuViewModel>();
        case MainTabMenuType::Events: return stack->GetViewModel<EventsViewModel>();
        case MainTabMenuType::Settings: return stack->GetViewModel<SettingsViewModel>();
        case MainTabMenuType::Equipment: return stack->GetViewModel<EquipmentViewModel>();
        case MainTabMenuType::Social: return stack->GetViewModel<SocialViewModel>();
    }
    vb::Log::Error("No type set up for MainTabMenu '" + std::to_string(static_cast<int>(type)) + "'");
    return nullptr;
}

// The stack is checked inside each case, so an unknown tab is logged even when there is no stack;
// GetViewModelFromType returns null silently in that situation.
ViewModel* UIService::GetViewModelFromSocialType(SocialTabs type) const {
    ::Pellow::ViewStack* stack = ViewStack();
    switch (type) {
        case SocialTabs::Friends: return stack ? stack->GetViewModel<FriendsTabViewModel>() : nullptr;
        case SocialTabs::Clans: return stack ? stack->GetViewModel<ClansTabViewModel>() : nullptr;
    }
    vb::Log::Error("No type set up for MainTabMenu '" + vb::EnumToString(type) + "'");
    return nullptr;
}

void UIService::OnBannerAdDisplayed() {
    ::Pellow::MainTabMenu* bar = MainTabMenu();
    vb::RectTransform* background = bar ? bar->Background() : nullptr;
    if (!background) return;
    float height = _monetizationService ? _monetizationService->GetBannerAdHeight() : 0.0f;
    // The height starts from the bar's initial value and not its current one, so repeated banner
    // displays do not add up: an initial 200 with a banner of 150 gives 350 each time. The width
    // stays as it is.
    background->SetSizeDelta({background->sizeDelta().x, bar->BackgroundInitialPosition().y + height});
}

void UIService::OnBannerAdClosed() {
    ::Pellow::MainTabMenu* bar = MainTabMenu();
    vb::RectTransform* background = bar ? bar->Background() : nullptr;
    if (background) background->SetSizeDelta(bar->BackgroundInitialPosition());
}

void UIService::ShowSpinner() {
    EnsureOverlay();
    if (_spinnerHolder) _spinnerHolder->SetActive(true);
}

void UIService::HideSpinner() {
    EnsureOverlay();
    if (_spinnerHolder) _spinnerHolder->SetActive(false);
}

// Does not create the overlay, so asking is free of side effects and gives false while no spinner
// is known.
bool UIService::SpinnerShown() const { return _spinnerHolder && _spinnerHolder->activeSelf(); }

void UIService::ShowShared(const std::string& title, const std::string& body, std::function<void()> afterOK,
                           const char* sound, std::function<void()> onClose) {
    // Recorded before the popup is looked up, so the list also holds requests that could not be
    // shown.
    _shownPopups.push_back({title, body});
    vb::Log::Info("[UIService] Popup: '" + title + "' / '" + body + "'");
    ::Pellow::GenericPopup* popup = GenericPopup();
    if (!popup) {
        vb::Log::Error("[UIService] No shared popup to show '" + title + "'");
        return;
    }
    // Reset has to precede the other calls, as it would wipe the texts and switch OK off again. It
    // leaves Close alone, which is why a close callback is set every time, an empty one if none
    // was given.
    popup->Reset();
    popup->SetText(title, body);
    popup->ShowCloseButton(onClose ? std::move(onClose) : std::function<void()>([] {}));
    vb::Ref<::Pellow::GenericPopup> ref(popup);
    popup->ShowOKButton(vb::Localization::Get("ok"), [ref, afterOK] {
        // Hides before running afterOK, so that a callback which opens the next message on this
        // same dialog does not have it closed straight away. The qualified call runs Popup's own
        // Hide without virtual dispatch.
        if (ref) ref->Popup::Hide();
        if (afterOK) afterOK();
    });
    popup->Show();
    // Last among its siblings, the dialog draws over the rest of them.
    popup->transform()->SetAsLastSibling();
    UISounds::Play(sound);
}

void UIService::ShowErrorPopup(const std::string& title, const std::string& body) {
    // With no callback, OK just closes the dialog.
    ShowShared(title, body, nullptr, "GenericError");
}

void UIService::ShowConfirmationPopup(const std::string& title, const std::string& body,
                                      std::function<void()> callback, std::function<void()> onClose) {
    ShowShared(title, body, std::move(callback), "GenericSuccess", std::move(onClose));
}

void UIService::TransitionIn(TransitionType type, std::function<void()> onCovered) {
    if (type == TransitionType::Scene) {
        // The type is replaced before the cover sees it, so the matching out-clip is the Screen
        // one too.
        vb::Log::Error("Using Scene transition which has not been designed & implemented yet, switching to screen");
        type = TransitionType::Screen;
    }
    // Raised before the wait begins, so a TransitionOut called right after this one holds back
    // until the screen is covered.
    _transitionScreenActive = true;
    ::Pellow::TransitionScreen* screen = TransitionScreen();
    if (screen) screen->TransitionIn(type);
    if (vb::IsRunning(_transitionInRoutine)) return;
    // The wait equals the in-clip's length, by default 0.35 seconds for Screen and 0.5 for
    // FadeToBlack. Without a cover it is 0 and onCovered still runs.
    float seconds = screen ? screen->InDuration(type) : 0.0f;
    _transitionInRoutine = vb::StartRoutine(this, TransitionInWait(seconds, std::move(onCovered)));
}

// Takes the callback by value so that the coroutine keeps its own copy across the wait.
vb::Routine UIService::TransitionInWait(float seconds, std::function<void()> onCovered) {
    co_await vb::WaitForSeconds(seconds);
    // Flag and handle are cleared before the callback, so onCovered may itself start another
    // TransitionIn and get a full wait of its own.
    _transitionScreenActive = false;
    _transitionInRoutine = {};
    if (onCovered) onCovered();
}

void UIService::TransitionOut() {
    // Repeated calls during the wait collapse into one out-clip.
    if (vb::IsRunning(_transitionOutRoutine)) return;
    _transitionOutRoutine = vb::StartRoutine(this, TransitionOutWait());
}

vb::Routine UIService::TransitionOutWait() {
    // With no cover coming in the condition is already false, and the out-clip follows without
    // waiting for one.
    co_await vb::WaitWhile([this] { return _transitionScreenActive; });
    if (::Pellow::TransitionScreen* screen = TransitionScreen()) screen->TransitionOut();
    _transitionOutRoutine = {};
}

}  // namespace Pellow
