#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "ui/ViewModel.h"

namespace Pellow {

class GameController;
class NetworkService;
class ProfileService;
class SocialTabMenu;
class UIService;

// The social main tab: the friends and clans sub-tabs, and an offline panel over them whenever the
// game is not in online mode.
class SocialViewModel : public ViewModel {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnDestroy() override;
    // The tab bar switches its pages on without Show: becoming visible counts as a show.
    void OnEnable() override;

    void Show() override;
    void ShowOfflinePanel(bool show);
    void OnOnlineModeChanged(bool enabled);
    void OnReset();

    SocialTabMenu* TabMenu() const { return _tabMenu.get(); }
    vb::GameObject* OfflinePanel() const { return _offlinePanel.get(); }

private:
    void Refresh();

    UIService* _uiManager = nullptr;
    vb::Ref<GameController> _gameController;
    ProfileService* _profileService = nullptr;
    vb::Ref<SocialTabMenu> _tabMenu;
    vb::Ref<vb::GameObject> _offlinePanel;
    vb::Ref<NetworkService> _networkService;
    int _resetSubscription = 0;
    int _onlineSubscription = 0;
    bool _initiated = false;
};

}  // namespace Pellow
