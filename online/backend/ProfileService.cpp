/*
 * Logs the player in to the backend and spreads the returned account data over the local records,
 * friends and wallet. Init must run before a login, because it builds the player record that
 * ProcessCombinedInfoResult fills; without that record a payload is dropped. Login and later
 * refreshes share that one method, so both update the same places. Requests answer through
 * callbacks, and the routines wait frame by frame on a flag those callbacks set.
 */
#include "online/backend/ProfileService.h"

#include <memory>

#include "economy/EconomyService.h"
#include "economy/wallet/CurrencyService.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/inventory/ClientInventory.h"
#include "foundation/online/BackendFunction.h"
#include "foundation/services/Service.h"
#include "hosted/GameBackend.h"
#include "online/backend/DeviceId.h"
#include "online/backend/FacebookManager.h"
#include "online/backend/GoogleManager.h"
#include "online/backend/ReferralManager.h"
#include "online/backend/NetworkService.h"

namespace Pellow {

VB_COMPONENT(ProfileService);

using ServiceLocator::Service;
using vb::hosted::GameBackend;

namespace {
// {KEY: {"Value": text, ...}} as the backend keeps user data, to KEY -> text.
std::map<std::string, std::string> UserDataValues(const vb::Json& map) {
    std::map<std::string, std::string> values;
    if (!map.is_object()) return values;
    for (auto it = map.begin(); it != map.end(); ++it) {
        // Both the wrapped and the plain form are read: {"A": {"Value": "1"}, "B": "2", "C": 3}
        // gives A = "1" and B = "2", and C is skipped.
        if (it->is_object() && it->contains("Value") && (*it)["Value"].is_string())
            values[it.key()] = (*it)["Value"].get<std::string>();
        else if (it->is_string())
            values[it.key()] = it->get<std::string>();
    }
    return values;
}
}  // namespace

void ProfileService::Awake() {
    Service<ProfileService>::Register(this);
    _profileCache.Init(this);
    _clientPlayerFriends.Init(this);
}

void ProfileService::OnDestroy() { Service<ProfileService>::Unregister(this, true); }

void ProfileService::Init() {
    _networkService = Service<NetworkService>::Get();
    // The holder is stored before its Init so that whatever Init reaches finds it here.
    _clientPlayerInfo = std::make_unique<::Pellow::ClientPlayerInfo>();
    _clientPlayerInfo->Init(Service<EconomyService>::Get());
    // The presence of the key is what counts, not its text. The first run finds none, writes it
    // and reports a first launch; later runs find it and report false.
    if (!vb::StoredSettings::HasKey(cFirstLaunchKey)) {
        vb::StoredSettings::SetString(cFirstLaunchKey, "false");
        _firstLaunch = true;
    } else {
        _firstLaunch = false;
    }
}

::Pellow::ReferralManager* ProfileService::ReferalManager() const { return Service<::Pellow::ReferralManager>::Get(); }
::Pellow::FacebookManager* ProfileService::FacebookManager() const { return Service<::Pellow::FacebookManager>::Get(); }
::Pellow::GoogleManager* ProfileService::GoogleManager() const { return Service<::Pellow::GoogleManager>::Get(); }

// Asks the backend client each time, so no local copy can fall out of step with it.
bool ProfileService::IsLoggedIn() const { return GameBackend::Instance().IsLoggedIn(); }

vb::Routine ProfileService::LoginWithPlayfab() {
    // A second caller returns at once and does not wait for the login already running.
    if (_isLoggingIn) co_return;
    vb::Log::Info("[Network] PlayfabRequest: Logging in to playfab..");
    // Doubles as the guard above and as the signal the wait loop watches, so both the success and
    // the failure path must clear it.
    _isLoggingIn = true;
    // The answer may come after the component is destroyed, so the callbacks hold a Ref and test
    // it before touching any member.
    vb::Ref<ProfileService> self(this);
    GameBackend::Instance().LoginWithDevice(
        DeviceId::Get(), true,
        [self](const vb::hosted::LoginResult& result) {
            if (self) self->OnLoginSuccess(result);
        },
        [self](const vb::hosted::BackendError& error) {
            vb::Log::Error("Error logging into playfab: " + error.GenerateErrorReport());
            if (self) self->_isLoggingIn = false;
        });
    while (_isLoggingIn) co_await vb::WaitForNextFrame();
}

void ProfileService::OnLoginSuccess(const vb::hosted::LoginResult& result) {
    _newPlayfabAccount = result.NewlyCreated;
    vb::Log::Info(std::string("[Network] Logged in as ") + (result.NewlyCreated ? "a new" : "an existing") + " user");
    // Empty ids are passed as no value, which keeps "not supplied" distinct from an id with no
    // characters.
    ClientPlayerInfo::SetPlayerIDsFromRemote(
        result.PlayFabId.empty() ? std::nullopt : std::optional<std::string>(result.PlayFabId),
        result.EntityId.empty() ? std::nullopt : std::optional<std::string>(result.EntityId));
    if (!result.NewlyCreated) {
        // The payload has to be processed first, since the InitizedRemotely mark checked next is
        // read from the read-only record it refreshes.
        ProcessCombinedInfoResult(result.InfoResultPayload);
        ReadOnlyPlayerData* record =
            _clientPlayerInfo ? _clientPlayerInfo->ClientReadOnlyPlayerData().Data() : nullptr;
        if (record && record->InitizedRemotely) {
            _isLoggingIn = false;
            return;
        }
    }
    // Reached by new accounts and by existing ones whose record is not marked as initialized. The
    // login counts as finished once the request is made; its reply is not awaited and, with null
    // callbacks, not reported.
    NewPlayerInitializeRemote(nullptr, nullptr);
    _isLoggingIn = false;
}

void ProfileService::ProcessCombinedInfoResult(const vb::Json& payload) {
    // Each section below is optional, and one that is absent or of the wrong type does not stop
    // the others.
    if (!payload.is_object() || !_clientPlayerInfo) return;
    if (auto a = payload.find("AccountInfo"); a != payload.end() && a->is_object()) _clientPlayerInfo->SetUserAccountInfo(*a);
    if (auto p = payload.find("PlayerProfile"); p != payload.end() && p->is_object())
        _clientPlayerInfo->SetPlayerProfileModel(*p);
    // Without this section the player data is left as it is, unlike the read-only data below,
    // which is told of the absence through a null pointer.
    if (auto u = payload.find("UserData"); u != payload.end()) {
        const auto values = UserDataValues(*u);
        _clientPlayerInfo->ClientPlayerData().RefreshUsingRemoteData(&values);
    }
    {
        auto r = payload.find("UserReadOnlyData");
        const auto values = r != payload.end() ? UserDataValues(*r) : std::map<std::string, std::string>{};
        _clientPlayerInfo->ClientReadOnlyPlayerData().RefreshUsingRemoteData(r != payload.end() ? &values : nullptr);
        // Friends get the same values as the read-only record, or an empty map when the payload
        // has no such section.
        _clientPlayerFriends.ProcessReadOnlyData(values);
    }
    if (auto inv = payload.find("UserInventory"); inv != payload.end() && inv->is_array()) {
        std::vector<vb::hosted::ItemInstance> items;
        for (const vb::Json& j : *inv) {
            vb::hosted::ItemInstance item;
            // An item that can't be read is left out and the rest still go through.
            if (vb::RecordFromJson(j, item)) items.push_back(std::move(item));
        }
        _clientPlayerInfo->ClientInventory().PassThroughRemoteData(items);
    }
    // Only whole numbers are taken: {"A": 50, "B": "7"} hands the wallet just A = 50. The wallet
    // is skipped when no currency service is registered.
    if (auto c = payload.find("UserVirtualCurrency"); c != payload.end() && c->is_object()) {
        std::map<std::string, int> currency;
        for (auto it = c->begin(); it != c->end(); ++it)
            if (it->is_number_integer()) currency[it.key()] = it->get<int>();
        if (auto* wallet = Service<CurrencyService>::Get()) wallet->Refresh(currency);
    }
}

vb::Routine ProfileService::RefreshCombinedInfo(std::function<void()> onSuccess,
                                                std::function<void(const vb::hosted::BackendError&)> onFailure) {
    vb::Log::Info("[Network] PlayfabRequest: GetPlayerCombinedInfoRequest");
    // Shared because the backend's callbacks keep using it independently of this routine. Either
    // answer sets it, which ends the wait below.
    auto done = std::make_shared<bool>(false);
    vb::Ref<ProfileService> self(this);
    GameBackend::Instance().GetPlayerCombinedInfo(
        [self, done, onSuccess](const vb::Json& payload) {
            *done = true;
            // If the service is gone the data is dropped, but the caller still hears of the
            // success.
            if (self) self->ProcessCombinedInfoResult(payload);
            if (onSuccess) onSuccess();
        },
        [done, onFailure](const vb::hosted::BackendError& error) {
            *done = true;
            vb::Log::Error(error.GenerateErrorReport());
            if (onFailure) onFailure(error);
        });
    while (!*done) co_await vb::WaitForNextFrame();
}

void ProfileService::RefreshPotentialMissedData(std::function<void()> onComplete) {
    // Counts the two answers still due. It is 2 before either request starts, so one answering
    // immediately only brings it to 1, and the second brings it to 0 and runs onComplete.
    auto left = std::make_shared<int>(2);
    auto one = [left, onComplete] {
        if (--*left == 0 && onComplete) onComplete();
    };
    // Failures count as answers too, so onComplete means both requests have ended, not that both
    // succeeded. NetworkService relies on this to finish going online.
    vb::StartRoutine(this, RefreshCombinedInfo(one, [one](const vb::hosted::BackendError&) { one(); }));
    _clientPlayerFriends.Refresh(false, one, [one](vb::hosted::BackendErrorCode) { one(); });
}

void ProfileService::NewPlayerInitializeRemote(std::function<void()> onSuccess,
                                               std::function<void(const PellowError&)> onFailure) {
    vb::Log::Info("[Network] AzureRequest: NewPlayerInitialize");
    CallBackendFunction(
        "NewPlayerInitialize", vb::Json::object(),
        [onSuccess](const std::string&) {
            if (onSuccess) onSuccess();
        },
        onFailure);
}

void ProfileService::ReportPlayer(const std::string& userComment, const std::string& playerID,
                                  const std::string& reason, std::function<void()> onSuccess,
                                  std::function<void(vb::hosted::BackendErrorCode)> onFailure) {
    vb::Log::Info("[Network] PlayfabRequest: ReportPlayerClientRequest");
    // Refused without sending anything when not logged in; the caller hears Unknown.
    if (!IsLoggedIn()) {
        if (onFailure) onFailure(vb::hosted::BackendErrorCode::Unknown);
        return;
    }
    // The backend takes the player id before the comment, the reverse of this method's own order.
    // Both are strings, so a swap would still compile.
    GameBackend::Instance().ReportPlayer(playerID, userComment, reason, onSuccess,
                                         [onFailure](const vb::hosted::BackendError& error) {
                                             vb::Log::Error(error.GenerateErrorReport());
                                             if (onFailure) onFailure(error.Error);
                                         });
}

void ProfileService::BlockPlayer(const std::string& playerID, std::function<void()> onSuccess,
                                 std::function<void(const PellowError&)> onFailure) {
    vb::Log::Info("[Network] PlayfabRequest: ExecuteCloudScriptRequest(BlockPlayer)");
    // The reply's text is ignored; success alone is passed on, and a failure goes to the caller's
    // callback unchanged.
    CallBackendFunction(
        "BlockPlayer", vb::Json{{"friendPlayFabId", playerID}},
        [onSuccess](const std::string&) {
            if (onSuccess) onSuccess();
        },
        onFailure);
}

}  // namespace Pellow
