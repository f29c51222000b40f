#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "ui/menu/MainTabMenuType.h"

namespace vb {
class GameObject;
class HorizontalLayoutGroup;
class RectTransform;
class ScrollSnap;
}  // namespace vb

namespace Pellow {

class GameController;
class MainMenuTabButton;
class UIService;

// The tab bar between levels: one button per shown tab, in title-data order, and one snapping page
// per live tab holding that tab's screen. Built once after every scene has loaded; hidden while a
// level is played.
class MainTabMenu : public vb::Component {
public:
    static constexpr float cFocusSeconds = 0.6f;

    void Serialize(vb::FieldIO& io) override;
    void Start() override;
    void OnDestroy() override;

    // Builds the bar and its pages; runs once.
    void Init();
    // Raises the live tab at the index and shows its screen (nothing without live tabs).
    void SetTabActive(int index);
    void GoToDefaultTab();
    void OnSelectionChange(int page);
    void OnPressed(MainMenuTabButton* button);
    void OnReset();
    // The default tab chosen and the bar laid out (what a reset does while the bar is shown).
    void ShowDefaultTab();
    void Show();
    void Hide();
    void MoveMenusToHorizontalLayout();
    void SetCorrectSizeForLayoutGroup();

    vb::RectTransform* Background() const { return _background.get(); }
    vb::RectTransform* Container() const { return _container.get(); }
    vb::RectTransform* TabFocusIndicator() const { return _tabFocusIndicator.get(); }
    vb::RectTransform* LayoutGroupRect() const;
    vb::ScrollSnap* ScrollSnap() const { return _scrollSnap.get(); }
    const std::vector<vb::Ref<MainMenuTabButton>>& AllTabButtons() const { return _allTabButtons; }
    MainMenuTabButton* ActiveTab() const { return _activeTab.get(); }
    std::vector<MainMenuTabButton*> LiveTabButtons() const;
    std::vector<MainMenuTabButton*> VisableButtons() const;
    vb::Vector2 BackgroundInitialPosition() const { return _backgroundInitialPosition; }
    int DefaultTabIndex() const { return _defaultTabIndex; }
    bool initiated() const { return _initiated; }
    bool onDefaultTab = false;

    void SetDefaultTab(MainTabMenuType tab) { _defaultTab = tab; }
    // The pieces the bar is built from, for a bar made in code.
    void SetParts(vb::RectTransform* container, vb::RectTransform* background, vb::HorizontalLayoutGroup* layout,
                  vb::ScrollSnap* snap, vb::RectTransform* focus, vb::RectTransform* pageTemplate,
                  std::vector<MainMenuTabButton*> buttons);

private:
    vb::Routine WaitForScenes();
    vb::RectTransform* CanvasRect() const;
    vb::Vector2 CanvasSize() const;

    MainTabMenuType _defaultTab = MainTabMenuType::Play;
    vb::Ref<vb::RectTransform> _container;
    vb::Ref<vb::RectTransform> _background;
    vb::Ref<vb::HorizontalLayoutGroup> _menuLayoutGroup;
    vb::Ref<vb::ScrollSnap> _scrollSnap;
    vb::Ref<vb::RectTransform> _tabFocusIndicator;
    vb::Ref<vb::RectTransform> _pageTemplate;
    std::vector<vb::Ref<MainMenuTabButton>> _allTabButtons;
    vb::Ref<MainMenuTabButton> _activeTab;
    vb::Ref<GameController> _gameController;
    vb::Ref<UIService> _uiManager;
    std::vector<vb::Ref<MainMenuTabButton>> _visableButtons;
    std::vector<vb::Ref<MainMenuTabButton>> _liveTabButtons;
    int _defaultTabIndex = -1;
    int _spacer = 100;
    bool _initiated = false;
    // A reset came while the bar was hidden: the default tab is chosen when it shows.
    bool _defaultTabPending = false;
    int _resetSubscription = 0;
    vb::Vector2 _backgroundInitialPosition{0, 0};
};

}  // namespace Pellow
