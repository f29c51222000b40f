/*
 * Carries clan requests to the backend and keeps the local player's clan and chat channel in step
 * with the answers. Creating, joining and leaving go through CallClanFunction, and the local state
 * changes only once a reply reports success. Creating and joining then share AdoptClan, which gets
 * the clan through the cache and hands it to SetClanForLocalPlayer; leaving ends in
 * ClearLocalClan. The remaining operations call the backend's group interface directly and only
 * report the outcome, leaving the local clan as it was.
 */
#include "online/social/ClansService.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "foundation/errors/PellowServerResponse.h"
#include "foundation/online/BackendFunction.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "online/messaging/MessagingService.h"

namespace Pellow {

VB_COMPONENT(ClansService);

using ServiceLocator::Service;
using vb::hosted::BackendError;
using vb::hosted::GameBackend;

namespace {
constexpr const char* cGroupType = "group";
constexpr const char* cPlayerType = "title_player_account";

// The direct group calls report a BackendError, so they need the logged-out failure in that form;
// CallClanFunction builds a PellowError with the same message instead.
BackendError NotLoggedIn() { return {vb::hosted::BackendErrorCode::Unknown, cMustBeLoggedIn}; }
}  // namespace

// Both helpers get a pointer back to this service. The cache asks it for the backend at each
// fetch, not once here, so a later UseBackend also redirects the cache's fetches.
ClansService::ClansService()
    : _suggestedClans(std::make_unique<::Pellow::SuggestedClans>(this)),
      _clanCache(std::make_unique<::Pellow::ClanCache>(this)) {}

ClansService::~ClansService() = default;

void ClansService::Awake() { Service<ClansService>::Register(this); }

void ClansService::OnDestroy() { Service<ClansService>::Unregister(this); }

GameBackend& ClansService::Backend() const { return _backend ? *_backend : GameBackend::Instance(); }

// A player set with UsePlayerInfo wins over the profile service's. The result is null when neither
// is there, so callers must test it.
ClientPlayerInfo* ClansService::PlayerInfo() const {
    if (_playerInfo) return _playerInfo;
    auto* profiles = Service<ProfileService>::Get();
    return profiles ? profiles->ClientPlayerInfo() : nullptr;
}

PellowClanPtr ClansService::CurrentClan() const {
    ClientPlayerInfo* info = PlayerInfo();
    return info ? info->Clan() : nullptr;
}

// The common path of the three clan functions. onReply means only that the backend answered: the
// reply may still carry a refusal, so each handler must test Success itself. onFailure from here
// covers being logged out and a failed call; the latter is passed on even if the service has gone,
// because that callback does not depend on it.
void ClansService::CallClanFunction(const std::string& functionName, const vb::Json& arguments,
                                    std::function<void(const PellowServerResponse&)> onReply,
                                    std::function<void(const PellowError&)> onFailure) {
    GameBackend& backend = Backend();
    if (!backend.IsLoggedIn()) {
        if (onFailure) onFailure(PellowError(PellowErrorCode::Unknown, cMustBeLoggedIn));
        return;
    }
    vb::Ref<ClansService> self(this);
    backend.ExecuteFunction(
        ClientPlayerInfo::TitlePlayerID(), functionName, arguments.dump(),
        [self, onReply, onFailure](const GameBackend::FunctionResult& result) {
            if (result.ResultTooLarge)
                vb::Log::Error("The " + result.FunctionName + " function's result exceeded the backend's size limit");
            PellowServerResponse reply = PellowServerResponse::FromReply(result.Result, result.ResultTooLarge);
            // Tested before the reply is handed on, so the handlers given by CreateClan, JoinClan
            // and LeaveClan can use their own self without a test. Once the service is gone,
            // neither of the caller's callbacks runs for a reply.
            if (!self) return;  // the game is ending
            // The caller acts first and the two log lines follow, so whatever the callback logs at
            // once appears above them.
            if (onReply) onReply(reply);
            vb::Log::Error("The " + result.FunctionName + " function took " +
                           std::to_string(result.ExecutionTimeMilliseconds) + " to complete");
            if (!result.ResultTooLarge) vb::Log::Error("Result: " + result.Result);
        },
        [onFailure](const BackendError& error) {
            vb::Log::Error("Opps Something went wrong: " + error.GenerateErrorReport());
            if (onFailure) onFailure(PellowError(error));
        });
}

void ClansService::CreateClan(const std::string& name, const std::string& description, const std::string& badgeId,
                              ClanType type, int requiredLevel, std::function<void()> onSuccess,
                              std::function<void(const PellowError&)> onFailure) {
    // The fallback region, sent when there is no player or the player has no profile yet. Both
    // codes are replaced together, so a default is never mixed with a profile's value.
    int continent = PellowProfile::cContinentNA, country = PellowProfile::cCountryUS;
    if (ClientPlayerInfo* info = PlayerInfo())
        if (PellowProfile* own = info->Profile()) {
            continent = own->ContinentCode();
            country = own->CountryCode();
        }
    // The function receives the region codes as names but the clan type as its number, so
    // ClanType::Private goes out as 2. Renumbering that enum would change what is sent.
    vb::Json arguments = {{"clanName", name},
                          {"description", description},
                          {"badgeID", badgeId},
                          {"continentCode", SuggestedClans::ContinentCodeName(continent)},
                          {"countryCode", SuggestedClans::CountryCodeName(country)},
                          {"language", vb::Localization::CurrentLanguageCode()},
                          {"clanType", static_cast<int>(type)},
                          {"requiredLevel", requiredLevel}};
    vb::Log::Info("[Network] ClanCreated");
    vb::Ref<ClansService> self(this);
    CallClanFunction(
        "ClanCreated", arguments,
        [self, onSuccess, onFailure](const PellowServerResponse& reply) {
            if (!reply.Success) {
                if (onFailure) onFailure(reply.Error);
                return;
            }
            // The reply's data is the new clan's id: the creator is its first member.
            if (reply.Data.empty()) {
                // The backend did make the clan, so this counts as a success, but with no id there
                // is nothing to fetch and the local player's clan stays as it was.
                vb::Log::Error("Created a clan but the reply names no clan id");
                if (onSuccess) onSuccess();
                return;
            }
            // onSuccess is handed on, not called here: it must wait until the clan has been
            // fetched and made the player's. The same holds in JoinClan.
            self->AdoptClan(reply.Data, "Created clan", onSuccess, onFailure);
        },
        onFailure);
}

// The reply to a join is used only for its success or error; the clan adopted is the one named by
// the caller's id, which the handler therefore keeps a copy of.
void ClansService::JoinClan(const std::string& clanId, std::function<void()> onSuccess,
                            std::function<void(const PellowError&)> onFailure) {
    vb::Ref<ClansService> self(this);
    CallClanFunction(
        "JoinClan", {{"clanID", clanId}},
        [self, clanId, onSuccess, onFailure](const PellowServerResponse& reply) {
            if (!reply.Success) {
                if (onFailure) onFailure(reply.Error);
                return;
            }
            self->AdoptClan(clanId, "Joined clan", onSuccess, onFailure);
        },
        onFailure);
}

void ClansService::AdoptClan(const std::string& clanId, const std::string& context, std::function<void()> onSuccess,
                             std::function<void(const PellowError&)> onFailure) {
    vb::Ref<ClansService> self(this);
    // A clan already in the cache is taken without a fetch, and then onSuccess runs before this
    // call returns. Otherwise both callbacks wait for the backend's answer.
    _clanCache->GetClanFromCache(
        clanId,
        [self, onSuccess](const PellowClanPtr& clan) {
            // Done before onSuccess, so that the callback finds the new clan through CurrentClan.
            // The fetch can outlast the service, hence the test here.
            if (self) self->SetClanForLocalPlayer(clan);
            if (onSuccess) onSuccess();
        },
        [context, onFailure](const PellowError&) {
            vb::Log::Error(context + " but then failed to get the clan from the cache");
            // The fetch's own error is not passed on. The caller gets a plain Unknown, and the log
            // line with its context tells which step had succeeded before.
            if (onFailure) onFailure(PellowError(PellowErrorCode::Unknown));
        });
}

// The clan is looked up now and its id goes into the request. A missing player gives no clan
// either and fails in the same way, without a call to the backend.
void ClansService::LeaveClan(std::function<void()> onSuccess, std::function<void(const PellowError&)> onFailure) {
    PellowClanPtr clan = CurrentClan();
    if (!clan) {
        if (onFailure) onFailure(PellowError(PellowErrorCode::Unknown, "The player is not in a clan"));
        return;
    }
    vb::Ref<ClansService> self(this);
    CallClanFunction(
        "LeaveClan", {{"clanID", clan->ClanID()}},
        [self, onSuccess, onFailure](const PellowServerResponse& reply) {
            if (!reply.Success) {
                if (onFailure) onFailure(reply.Error);
                return;
            }
            // Cleared before onSuccess, so that the callback already sees a player without a clan.
            // A refused request returns above and leaves both the clan and its chat channel in
            // place.
            self->ClearLocalClan();
            if (onSuccess) onSuccess();
        },
        onFailure);
}

// A null clan is ignored, not taken as leaving; ClearLocalClan is the way to do that. The channel
// id is set before the refresh, so that the refresh comes after the change it has to pick up.
void ClansService::SetClanForLocalPlayer(const PellowClanPtr& clan) {
    if (!clan) return;
    if (ClientPlayerInfo* info = PlayerInfo()) info->SetClan(clan);
    // A player of a tool's own (UsePlayerInfo) has no part in the game's messaging.
    if (auto* messaging = Service<MessagingService>::Get(); messaging && !_playerInfo) {
        messaging->SetClanChannelID(clan->ChannelID());
        messaging->RefreshChannels();
    }
}

void ClansService::ClearLocalClan() {
    if (ClientPlayerInfo* info = PlayerInfo()) info->LeftClan();
    // Nothing more of the left clan's chat reaches the player.
    if (auto* messaging = Service<MessagingService>::Get(); messaging && !_playerInfo) {
        messaging->SetClanChannelID(std::nullopt);
        messaging->RefreshChannels();
    }
}

// Adds the local player through the backend's group call instead of the JoinClan function. Success
// changes nothing locally: CurrentClan and the chat channel stay as they were, unlike after
// JoinClan.
void ClansService::AddMemberToClan(const std::string& clanId, std::function<void()> onSuccess,
                                   std::function<void(const BackendError&)> onFailure) {
    GameBackend& backend = Backend();
    if (!backend.IsLoggedIn()) {
        if (onFailure) onFailure(NotLoggedIn());
        return;
    }
    backend.AddMembers(
        {clanId, cGroupType}, {{ClientPlayerInfo::TitlePlayerID(), cPlayerType}},
        [clanId, onSuccess] {
            vb::Log::Error("Joined clan success = " + clanId);
            if (onSuccess) onSuccess();
        },
        [onFailure](const BackendError& error) {
            vb::Log::Error(error.GenerateErrorReport());
            if (onFailure) onFailure(error);
        });
}

// Sends an application only. As success means that it was delivered, not that the player was let
// in, no clan is adopted here.
void ClansService::ApplyToClan(const std::string& clanId, std::function<void()> onSuccess,
                               std::function<void(const BackendError&)> onFailure) {
    GameBackend& backend = Backend();
    if (!backend.IsLoggedIn()) {
        if (onFailure) onFailure(NotLoggedIn());
        return;
    }
    backend.ApplyToGroup(
        {clanId, cGroupType},
        [clanId, onSuccess] {
            vb::Log::Error("Applied to clan = " + clanId);
            if (onSuccess) onSuccess();
        },
        [onFailure](const BackendError& error) {
            vb::Log::Error(error.GenerateErrorReport());
            if (onFailure) onFailure(error);
        });
}

// The clan id serves here as the id of the shared group data, without the entity type that the
// group calls above pair with it.
void ClansService::GetClanGroupData(const std::string& clanId,
                                    std::function<void(const vb::hosted::SharedGroupData&)> onSuccess,
                                    std::function<void(const BackendError&)> onFailure) {
    GameBackend& backend = Backend();
    if (!backend.IsLoggedIn()) {
        if (onFailure) onFailure(NotLoggedIn());
        return;
    }
    backend.GetSharedGroupData(
        clanId, true,
        [onSuccess](const vb::hosted::SharedGroupData& data) {
            vb::Log::Error("Got clan result, members = " + std::to_string(data.Members.size()));
            if (onSuccess) onSuccess(data);
        },
        [onFailure](const BackendError& error) {
            vb::Log::Error(error.GenerateErrorReport());
            if (onFailure) onFailure(error);
        });
}

// Works for whichever entity the caller names, not just the local player, and hands the backend's
// list on unchanged. The caller must give both the id and the type in the key.
void ClansService::GetGroupMemberships(const EntityKey& entity,
                                       std::function<void(const std::vector<GroupMembership>&)> onSuccess,
                                       std::function<void(const BackendError&)> onFailure) {
    GameBackend& backend = Backend();
    if (!backend.IsLoggedIn()) {
        if (onFailure) onFailure(NotLoggedIn());
        return;
    }
    backend.ListMembership(
        entity,
        [onSuccess](const std::vector<GroupMembership>& groups) {
            if (onSuccess) onSuccess(groups);
        },
        [onFailure](const BackendError& error) {
            vb::Log::Error(error.GenerateErrorReport());
            if (onFailure) onFailure(error);
        });
}

}  // namespace Pellow
