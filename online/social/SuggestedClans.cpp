#include "online/social/SuggestedClans.h"

#include <cctype>

#include "engine/core/FieldIO.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "foundation/errors/PellowServerResponse.h"
#include "foundation/online/BackendFunction.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "foundation/utils/JsonMembers.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "online/social/ClansService.h"

namespace Pellow {

namespace {
// The member (matched without case) as text; false for a kind that cannot be text.
bool TextMember(const vb::Json& object, const char* key, std::string& out) {
    const vb::Json* v = MemberIgnoringCase(object, key);
    if (!v || v->is_null()) return true;
    if (v->is_string()) out = v->get<std::string>();
    else if (v->is_number()) out = v->dump();
    else return false;
    return true;
}
}  // namespace

// The game keeps no location (every profile is in North America, the US): the profile's numbers are
// its defaults, and any other number is sent as the default too.
std::string SuggestedClans::ContinentCodeName(int code) {
    (void)code;
    return "NA";
}

std::string SuggestedClans::CountryCodeName(int code) {
    (void)code;
    return "US";
}

std::optional<std::vector<PellowClanPtr>> SuggestedClans::ProcessClanJSON(const std::string& json) {
    vb::Json doc;
    std::string error;
    if (json.empty() || !vb::JsonFile::Parse(json, doc, error) || !doc.is_array()) return std::nullopt;
    std::vector<PellowClanPtr> clans;
    for (const vb::Json& element : doc) {
        if (!element.is_object()) return std::nullopt;
        ClanResultDTO dto;
        if (!TextMember(element, "ID", dto.ID) || !TextMember(element, "ClanId", dto.ClanId) ||
            !TextMember(element, "Name", dto.Name) || !TextMember(element, "Description", dto.Description) ||
            !TextMember(element, "BadgeID", dto.BadgeID) || !TextMember(element, "MemberCount", dto.MemberCount))
            return std::nullopt;
        clans.push_back(std::make_shared<PellowClan>(dto));
    }
    return clans;
}

void SuggestedClans::GetSuggestedClans(std::function<void(const std::vector<PellowClanPtr>&)> onSuccess,
                                       std::function<void(const PellowError&)> onFailure) {
    static constexpr const char* cFunction = "GetSuggestedClans";
    vb::hosted::GameBackend& backend = _clansService ? _clansService->Backend() : vb::hosted::GameBackend::Instance();
    vb::Log::Info(std::string("[Network] ") + cFunction);
    if (!backend.IsLoggedIn()) {
        if (onFailure) onFailure(PellowError(PellowErrorCode::Unknown, cMustBeLoggedIn));
        return;
    }
    int continent = PellowProfile::cContinentNA, country = PellowProfile::cCountryUS;
    if (auto* profiles = ServiceLocator::Service<ProfileService>::Get())
        if (auto* info = profiles->ClientPlayerInfo())
            if (auto* own = info->Profile()) {
                continent = own->ContinentCode();
                country = own->CountryCode();
            }
    vb::Json arguments = {{"continentCode", ContinentCodeName(continent)},
                          {"countryCode", CountryCodeName(country)},
                          {"language", vb::Localization::CurrentLanguageCode()}};
    backend.ExecuteFunction(
        ClientPlayerInfo::TitlePlayerID(), cFunction, arguments.dump(),
        [onSuccess, onFailure](const vb::hosted::GameBackend::FunctionResult& result) {
            PellowServerResponse reply = PellowServerResponse::FromReply(result.Result, result.ResultTooLarge);
            if (!reply.Success) {
                vb::Log::Error("response ERROR = " + reply.Error.ToString());
                if (onFailure) onFailure(reply.Error);
                return;
            }
            auto clans = ProcessClanJSON(reply.Data);
            if (!clans) {
                vb::Log::Error("response ERROR = the suggested clans are not a list of clans");
                if (onFailure)
                    onFailure(PellowError(PellowErrorCode::NoSuggestedClansFound, "The suggested clans could not be read"));
                return;
            }
            if (onSuccess) onSuccess(*clans);
        },
        [onFailure](const vb::hosted::BackendError& error) {
            vb::Log::Error("Opps Something went wrong: " + error.GenerateErrorReport());
            if (onFailure) onFailure(PellowError(error));
        });
}

}  // namespace Pellow
