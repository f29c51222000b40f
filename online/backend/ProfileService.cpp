#include "online/backend/ProfileService.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/StoredSettings.h"
#include "economy/EconomyService.h"
#include "foundation/services/Service.h"
#include "hosted/GameBackend.h"
#include "online/backend/NetworkService.h"

namespace Pellow {

VB_COMPONENT(ProfileService);

using ServiceLocator::Service;

void ProfileService::Awake() { Service<ProfileService>::Register(this); }

void ProfileService::OnDestroy() { Service<ProfileService>::Unregister(this, true); }

void ProfileService::Init() {
    _networkService = Service<NetworkService>::Get();
    // The holder is stored before its Init so that whatever Init reaches finds it here.
    _clientPlayerInfo = std::make_unique<::Pellow::ClientPlayerInfo>();
    _clientPlayerInfo->Init(Service<EconomyService>::Get());
    if (!vb::StoredSettings::HasKey(cFirstLaunchKey)) {
        vb::StoredSettings::SetString(cFirstLaunchKey, "false");
        _firstLaunch = true;
    } else {
        _firstLaunch = false;
    }
}

bool ProfileService::IsLoggedIn() const { return vb::hosted::GameBackend::Instance().IsLoggedIn(); }

vb::Routine ProfileService::RefreshCombinedInfo(std::function<void()> onSuccess, std::function<void()> onFailure) {
    // The backend client has no combined-info request; without a login there is nothing to refresh.
    if (IsLoggedIn()) {
        if (onSuccess) onSuccess();
    } else if (onFailure) {
        onFailure();
    }
    co_await vb::WaitForNextFrame();
}

}  // namespace Pellow
