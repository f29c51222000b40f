#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "online/social/PellowClan.h"
#include "ui/ViewModel.h"

namespace Pellow {

class ClanChatViewModel;
class ClansService;
class FindClansViewModel;
class GameController;
class MessagingService;
class NetworkService;
class ProfileService;
class UIService;
class ViewStack;

// The social tab's clans sub-tab: the player's clan chat, or the suggested clans for a player without
// one, on its own view stack. Offline it opens neither.
class ClansTabViewModel : public ViewModel {
public:
    void Serialize(vb::FieldIO& io) override;
    void Show() override;

    void OpenFindClans();
    void OpenClanChat(const PellowClanPtr& clan);

    FindClansViewModel* FindClans() const;
    ClanChatViewModel* ClanChat() const;
    ::Pellow::ViewStack* OwnStack() const { return _viewStack.get(); }

private:
    void EnsureInitiated();
    void TakeScreens();

    vb::Ref<::Pellow::ViewStack> _viewStack;
    std::vector<vb::Ref<ViewModel>> _viewModels;
    UIService* _uiManager = nullptr;
    GameController* _gameController = nullptr;
    ProfileService* _profileService = nullptr;
    MessagingService* _messagingService = nullptr;
    ClansService* _clanService = nullptr;
    NetworkService* _networkService = nullptr;
    bool _initiated = false;
};

}  // namespace Pellow
