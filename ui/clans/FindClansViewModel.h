#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "ui/ViewModel.h"

namespace vb {
class Button;
}

namespace Pellow {

class ClanScroller;
class ClansService;
class LoadingController;
class NetworkService;

// The clans sub-tab for a player without a clan: the suggested clans (asked for only in online mode),
// a refresh button and the button that opens the clan creation form.
class FindClansViewModel : public ViewModel {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnDestroy() override;

    void Show() override;
    void RefreshSuggestedClans();
    void OnCreateClanPressed();
    void OnRefreshSuggestClansButtonPressed();
    void OnOnlineModeChanged(bool enabled);

    ClanScroller* Scroller() const { return _clanScroller.get(); }
    vb::GameObject* LoadingSpinner() const { return _loadingClansSpinner.get(); }
    vb::GameObject* NoSuggestedClansArea() const { return _noSuggestedClansArea.get(); }
    vb::GameObject* SuggestedClansArea() const { return _suggestedClansArea.get(); }

private:
    vb::Ref<ClanScroller> _clanScroller;
    vb::Ref<vb::GameObject> _loadingClansSpinner;
    vb::Ref<vb::GameObject> _noSuggestedClansArea;
    vb::Ref<vb::GameObject> _suggestedClansArea;
    vb::Ref<vb::Button> _createClanButton;
    vb::Ref<vb::Button> _refreshButton;
    ClansService* _clansService = nullptr;
    LoadingController* _loadingController = nullptr;
    vb::Ref<NetworkService> _networkService;
    int _onlineSubscription = 0;
    bool _initiated = false;
};

}  // namespace Pellow
