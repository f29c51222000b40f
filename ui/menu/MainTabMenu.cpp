/*
 * Builds the tab bar from the feature states and keeps bar, pages and focus indicator in step.
 * Start waits for the scenes, then Init picks the buttons to show, sorts them and gives each live
 * one a page for its screen. Later a press on another tab or a page change goes to SetTabActive,
 * which moves the indicator and swaps the raised button. The position in _liveTabButtons is also
 * the page number, so that list and the pages must keep the same order. A game reset goes back to
 * the default tab, or leaves that to the next Show.
 */
#include "ui/menu/MainTabMenu.h"

#include <algorithm>

#include "economy/shop/StoreManager.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ScrollSnap.h"
#include "foundation/loading/LoadingController.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "ui/UIService.h"
#include "ui/UISounds.h"
#include "ui/ViewModel.h"
#include "ui/menu/MainMenuTabButton.h"

namespace Pellow {

VB_COMPONENT(MainTabMenu);

using ServiceLocator::Service;
using State = TDFeatureState::FeatureState;

void MainTabMenu::Serialize(vb::FieldIO& io) {
    io("_defaultTab", _defaultTab);
    io("_container", _container);
    io("_background", _background);
    io("_menuLayoutGroup", _menuLayoutGroup);
    io("_scrollSnap", _scrollSnap);
    io("_tabFocusIndicator", _tabFocusIndicator);
    io("_pageTemplate", _pageTemplate);
    io("_allTabButtons", _allTabButtons);
    io("_spacer", _spacer);
}

// Assigns the same parts that Serialize reads, for a bar made in code. It has to come before Init,
// which reads the button list once.
void MainTabMenu::SetParts(vb::RectTransform* container, vb::RectTransform* background,
                           vb::HorizontalLayoutGroup* layout, vb::ScrollSnap* snap, vb::RectTransform* focus,
                           vb::RectTransform* pageTemplate, std::vector<MainMenuTabButton*> buttons) {
    _container = container;
    _background = background;
    _menuLayoutGroup = layout;
    _scrollSnap = snap;
    _tabFocusIndicator = focus;
    _pageTemplate = pageTemplate;
    _allTabButtons.clear();
    for (MainMenuTabButton* b : buttons) _allTabButtons.emplace_back(b);
}

void MainTabMenu::Start() {
    // The listener is added before Init has run; OnSelectionChange ignores page changes until
    // then.
    if (_scrollSnap) _scrollSnap->onPageChanged.AddListener([this](int page) { OnSelectionChange(page); });
    vb::StartRoutine(this, WaitForScenes());
}

vb::Routine MainTabMenu::WaitForScenes() {
    // Init needs the services and the screens, so it waits until the loading controller reports
    // every scene loaded. While there is no such controller the wait goes on.
    co_await vb::WaitUntil([] {
        auto* loading = Service<LoadingController>::Get();
        return loading && loading->AllScenesLoaded();
    });
    Init();
}

void MainTabMenu::OnDestroy() {
    // A subscription number of 0 means none was made, as when the bar is destroyed before Init.
    if (_gameController && _resetSubscription) _gameController->OnResetGame.Unsubscribe(_resetSubscription);
}

vb::RectTransform* MainTabMenu::LayoutGroupRect() const {
    return _menuLayoutGroup ? _menuLayoutGroup->GetComponent<vb::RectTransform>() : nullptr;
}

vb::RectTransform* MainTabMenu::CanvasRect() const {
    // The UI service's canvas comes first; before Init has fetched that service, or without its
    // canvas, the nearest parent canvas is used.
    if (_uiManager && _uiManager->CanvasRectTransform()) return _uiManager->CanvasRectTransform();
    vb::Canvas* canvas = GetComponentInParent<vb::Canvas>(true);
    return canvas ? canvas->GetComponent<vb::RectTransform>() : nullptr;
}

vb::Vector2 MainTabMenu::CanvasSize() const {
    vb::RectTransform* r = CanvasRect();
    // With no canvas at all, a portrait size of 1080 by 1920 keeps the page arithmetic from
    // working with zeros.
    return r ? vb::Vector2(r->rect().width, r->rect().height) : vb::Vector2(1080, 1920);
}

// Empty references are left out, so a position in the result equals the page number only while
// none is empty.
std::vector<MainMenuTabButton*> MainTabMenu::LiveTabButtons() const {
    std::vector<MainMenuTabButton*> out;
    for (auto& b : _liveTabButtons)
        if (b) out.push_back(b.get());
    return out;
}

std::vector<MainMenuTabButton*> MainTabMenu::VisableButtons() const {
    std::vector<MainMenuTabButton*> out;
    for (auto& b : _visableButtons)
        if (b) out.push_back(b.get());
    return out;
}

void MainTabMenu::Init() {
    // A second run would build the pages again, so only the first one counts.
    if (_initiated) return;
    _gameController = Service<GameController>::Get();
    if (_gameController && !_resetSubscription)
        _resetSubscription = _gameController->OnResetGame.Subscribe(this, [this] { OnReset(); });
    _uiManager = Service<UIService>::Get();
    _visableButtons.clear();
    _liveTabButtons.clear();

    for (auto& ref : _allTabButtons) {
        MainMenuTabButton* button = ref.get();
        if (!button) continue;
        std::optional<TDFeatureState> found =
            _uiManager ? _uiManager->GetFeatureStateForMenuType(button->MenuType()) : std::nullopt;
        // A tab type without a feature state gets a default-made one and then passes the same test
        // as the rest.
        TDFeatureState state = found.value_or(TDFeatureState{});
        // A Live tab gets a button and a page. A locked, disabled or coming-soon one gets a button
        // only, with a null screen. NotImplimented tabs, and those not meant for the tab menu,
        // lose their button and their screen is switched off.
        if (state.State != State::NotImplimented && state.ShowInTabMenu) {
            ViewModel* screen = nullptr;
            if (state.State == State::Live) {
                screen = _uiManager->GetViewModelFromType(button->MenuType());
                _liveTabButtons.emplace_back(button);
            }
            _visableButtons.emplace_back(button);
            button->Init([this](MainMenuTabButton* b) { OnPressed(b); }, screen, state,
                         MainMenuTabButton::Mode::ShowText);
        } else {
            button->gameObject()->SetActive(false);
            if (ViewModel* screen = _uiManager ? _uiManager->GetViewModelFromType(button->MenuType()) : nullptr)
                screen->gameObject()->SetActive(false);
        }
    }
    auto byOrder = [](const vb::Ref<MainMenuTabButton>& a, const vb::Ref<MainMenuTabButton>& b) {
        return a->FeatureState().OrderInTabMenu < b->FeatureState().OrderInTabMenu;
    };
    // The stable sort keeps the serialized order for equal numbers: A, B and C with orders 2, 1
    // and 1 become B, C, A.
    std::stable_sort(_visableButtons.begin(), _visableButtons.end(), byOrder);
    // The sibling index sets the place in the row, so the visible order follows the sorted list.
    for (size_t i = 0; i < _visableButtons.size(); ++i)
        _visableButtons[i]->transform()->SetSiblingIndex(static_cast<int>(i));
    std::stable_sort(_liveTabButtons.begin(), _liveTabButtons.end(), byOrder);
    // Searched only after sorting, since the index counts live tabs in their final order and
    // doubles as the page number.
    for (size_t i = 0; i < _liveTabButtons.size(); ++i)
        if (_liveTabButtons[i]->MenuType() == _defaultTab) _defaultTabIndex = static_cast<int>(i);

    // Without a live tab there is no page to show: the bar stays empty.
    if (_liveTabButtons.empty()) {
        vb::Log::Error("[MainTabMenu] No tab is live: the tab bar has no pages and shows nothing");
        // The index -1 makes SetTabActive and GoToDefaultTab return at once, and setting
        // _initiated still marks the setup as finished.
        _defaultTabIndex = -1;
        if (_background) _backgroundInitialPosition = _background->sizeDelta();
        _initiated = true;
        return;
    }

    // The pages must exist and the row have its full width before GoToDefaultTab can move the view
    // to one of them.
    MoveMenusToHorizontalLayout();
    SetCorrectSizeForLayoutGroup();
    if (_defaultTabIndex < 0) {
        vb::Log::Error("NEEDS FIX: The defualt tab is set to " + vb::EnumToString(_defaultTab) +
                       " but it could not be located in the tabs being shown in game");
        // The first live tab stands in for a default tab that is hidden, locked or absent.
        _defaultTabIndex = 0;
    }
    GoToDefaultTab();
    if (_tabFocusIndicator && _activeTab)
        if (vb::RectTransform* r = _activeTab->RectTransform())
            _tabFocusIndicator->SetAnchoredPosition({r->anchoredPosition().x, _tabFocusIndicator->anchoredPosition().y});
    if (_background) _backgroundInitialPosition = _background->sizeDelta();
    _initiated = true;
}

// Makes one page for each live tab, in list order, and moves the tab's screen into it. Buttons
// without a page are not in this list.
void MainTabMenu::MoveMenusToHorizontalLayout() {
    vb::RectTransform* group = LayoutGroupRect();
    if (!group) return;
    const vb::Vector2 size = CanvasSize();
    const float spacer = static_cast<float>(_spacer);
    // Each page is one canvas width plus the spacer: 1080 wide, a spacer of 20 and three live tabs
    // give 1100 * 3 = 3300.
    group->SetSizeDelta({(size.x + spacer) * static_cast<float>(_liveTabButtons.size()), size.y});
    for (auto& button : _liveTabButtons) {
        ViewModel* screen = button->MenuViewModel();
        if (screen) screen->gameObject()->SetActive(true);
        vb::GameObject* page = nullptr;
        if (_pageTemplate) {
            page = vb::Instantiate(_pageTemplate->gameObject(), group->transform());
            // A copy takes over the template's active state, and a template is often kept
            // inactive.
            page->SetActive(true);
        } else {
            page = vb::GameObject::Create("Page");
            page->transform()->SetParent(group->transform(), false);
            page->AddComponent<vb::RectTransform>();
        }
        page->SetName(std::string("Page ") + vb::EnumToString(button->MenuType()));
        auto* pageRect = page->GetComponent<vb::RectTransform>();
        // The page includes the spacer while the screen inside it is only as wide as the canvas,
        // which leaves the gap between neighbours.
        pageRect->SetSizeDelta({size.x + spacer, size.y});
        if (!button->ShowBackground())
            if (auto* image = page->GetComponent<vb::Image>()) image->SetEnabled(false);
        // The page is kept even without a screen, or the later pages would no longer match their
        // tab's index.
        if (!screen) continue;
        screen->transform()->SetParent(page->transform(), true);
        if (auto* r = screen->GetComponent<vb::RectTransform>()) {
            // Anchored to the page's middle in width and stretched over its height. The zero
            // offsets below then pin the top and bottom edges to the page, replacing the height
            // just given by the size delta.
            r->SetAnchors({0.5f, 0}, {0.5f, 1});
            r->SetSizeDelta({size.x, size.y});
            r->SetOffsetMin({r->offsetMin().x, 0});
            r->SetOffsetMax({r->offsetMax().x, 0});
            r->SetAnchoredPosition({0, 0});
        }
        // Moving to a new parent may leave another scale behind, so it is set back to one.
        screen->transform()->SetLocalScale(vb::Vector3::one());
    }
}

// Gives the row its width again for the current canvas and pins its top and bottom edges to its
// anchors. ShowDefaultTab repeats this after a reset.
void MainTabMenu::SetCorrectSizeForLayoutGroup() {
    vb::RectTransform* group = LayoutGroupRect();
    if (!group) return;
    const vb::Vector2 size = CanvasSize();
    group->SetSizeDelta({(size.x + static_cast<float>(_spacer)) * static_cast<float>(_liveTabButtons.size()), size.y});
    group->SetOffsetMax({group->offsetMax().x, 0});
    group->SetOffsetMin({group->offsetMin().x, 0});
}

// Sets the first tab without animating the view. Unlike SetTabActive it neither moves the
// indicator nor shows the screen.
void MainTabMenu::GoToDefaultTab() {
    if (_defaultTabIndex < 0 || _defaultTabIndex >= static_cast<int>(_liveTabButtons.size())) return;
    if (_scrollSnap) {
        // The view may start only later (it is built hidden): it must start on this page too.
        _scrollSnap->SetStartPage(_defaultTabIndex);
        _scrollSnap->GoToPage(_defaultTabIndex, false);
    }
    _activeTab = _liveTabButtons[_defaultTabIndex];
    _activeTab->SetActiveTab(true);
}

void MainTabMenu::SetTabActive(int index) {
    if (index < 0 || index >= static_cast<int>(_liveTabButtons.size())) return;
    MainMenuTabButton* button = _liveTabButtons[index].get();
    if (_tabFocusIndicator && button->RectTransform()) {
        vb::RectTransform* focus = _tabFocusIndicator.get();
        vb::RectTransform* target = button->RectTransform();
        const float x0 = focus->anchoredPosition().x;
        // The getter and the setter share this progress value; the shared pointer keeps it alive
        // after this method returns.
        auto t = std::make_shared<float>(0.0f);
        vb::Tween::To<float>([t] { return *t; },
                             [t, focus, target, x0](float v) {
                                 *t = v;
                                 // OutBack runs past 1 before it settles; the clamp stops the
                                 // indicator at the tab instead of beyond it.
                                 float k = std::clamp(v, 0.0f, 1.0f);
                                 // The target is read at every step because the buttons change
                                 // width meanwhile. From 100 to a tab at 300, a progress of 0.5
                                 // gives 100 + 200 * 0.5 = 200.
                                 float x = x0 + (target->anchoredPosition().x - x0) * k;
                                 focus->SetAnchoredPosition({x, focus->anchoredPosition().y});
                                 focus->SetSizeDelta({target->rect().width - 8.0f, focus->sizeDelta().y});
                             },
                             1.0f, cFocusSeconds)
            ->SetEase(vb::Ease::OutBack)
            .SetTarget(focus);
    }
    // The old tab drops before the new one rises. When both are the same button, it is lowered and
    // raised again, ending active.
    if (_activeTab) _activeTab->SetActiveTab(false);
    button->SetActiveTab(true);
    _activeTab = button;
    // The qualified name makes this a non-virtual call: the base class's Show runs and an override
    // in the screen's class does not.
    if (ViewModel* screen = button->MenuViewModel()) screen->ViewModel::Show();
    onDefaultTab = index == _defaultTabIndex;
}

void MainTabMenu::OnSelectionChange(int) {
    if (!_initiated || !_scrollSnap) return;
    // The page is read from the view itself, not from the event's argument.
    SetTabActive(_scrollSnap->currentPage());
}

void MainTabMenu::OnPressed(MainMenuTabButton* button) {
    // Pressing the tab that is already active does nothing, not even the click sound.
    if (!button || button == _activeTab.get()) return;
    UISounds::Play("GenericClick");
    int index = -1;
    // The live tab is found by its screen; the resulting index is also the page to scroll to.
    for (size_t i = 0; i < _liveTabButtons.size(); ++i)
        if (_liveTabButtons[i]->MenuViewModel() == button->MenuViewModel()) index = static_cast<int>(i);
    if (index < 0) return;
    if (_scrollSnap) _scrollSnap->GoToPage(index);
    SetTabActive(index);
}

void MainTabMenu::OnReset() {
    if (!_initiated || _liveTabButtons.empty()) return;
    // A restart straight into the level keeps the bar hidden: switching pages then would only wake
    // pages nobody sees (the equipment preview fetches its texture). The next showing of the bar
    // goes back to the default tab instead.
    if (!_container || !_container->gameObject()->activeSelf()) {
        _defaultTabPending = true;
        return;
    }
    ShowDefaultTab();
}

void MainTabMenu::ShowDefaultTab() {
    // Cleared first, so the later Show calls leave the player's chosen tab alone.
    _defaultTabPending = false;
    // The bar and the view are switched on before the tab is set, so the page change happens on
    // visible objects.
    if (_container) _container->gameObject()->SetActive(true);
    if (_scrollSnap) _scrollSnap->gameObject()->SetActive(true);
    SetTabActive(_defaultTabIndex);
    SetCorrectSizeForLayoutGroup();
}

void MainTabMenu::Show() {
    if (_container) _container->gameObject()->SetActive(true);
    // A reset that came while the bar was hidden is made up for here, before the view is snapped
    // to its page below.
    if (_defaultTabPending && _initiated && !_liveTabButtons.empty()) ShowDefaultTab();
    // The shop's button, while the maker's "UseStore" allows it.
    if (StoreManager* shop = StoreManager::Instance(); shop && shop->ShopBtn) shop->ShopBtn->SetActive(shop->Values().StoreBtn);
    if (_scrollSnap) {
        _scrollSnap->gameObject()->SetActive(true);
        // The pages were laid out while hidden: snap the view back onto the page it stands for.
        vb::Canvas::ForceUpdateCanvases();
        // There are no pages before Init has run or when no tab is live. Otherwise the jump is
        // made without animation.
        if (_scrollSnap->pageCount() > 0) _scrollSnap->GoToPage(_scrollSnap->currentPage(), false);
    }
    // The row is laid out only once shown: the indicator goes under the active tab as it now stands.
    if (_tabFocusIndicator && _activeTab && !vb::Tween::IsTweening(_tabFocusIndicator.get()))
        if (vb::RectTransform* r = _activeTab->RectTransform()) {
            _tabFocusIndicator->SetAnchoredPosition({r->anchoredPosition().x, _tabFocusIndicator->anchoredPosition().y});
            _tabFocusIndicator->SetSizeDelta({r->rect().width - 8.0f, _tabFocusIndicator->sizeDelta().y});
        }
}

void MainTabMenu::Hide() {
    // Hiding the container is also what OnReset looks at to decide whether to put off the return
    // to the default tab.
    if (_container) _container->gameObject()->SetActive(false);
    if (_scrollSnap) _scrollSnap->gameObject()->SetActive(false);
}

}  // namespace Pellow
