#include "liveops/AnalyticsPlatformPlayfab.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "hosted/GameBackend.h"
#include "kit/monetisation/BLUserConsent.h"

namespace Pellow {

VB_COMPONENT(AnalyticsPlatformPlayfab);

using ServiceLocator::Service;

bool AnalyticsPlatformPlayfab::AnalyticsAllowed() { return Brightloop::BLUserConsent::GdprStatus().AnalyticsAccepted; }

void AnalyticsPlatformPlayfab::Init(AnalyticsConfig* analyticsConfig) {
    AnalyticsPlatform::Init(analyticsConfig);
    _gameController = Service<GameController>::Get();
    // Returning here skips the subscription, so a device that becomes reachable later is not
    // logged in unless Init runs again. The subscription id below is zero while there is none,
    // which keeps a second Init from subscribing twice.
    if (!_deviceReachable) return;
    // The device's identity goes to the backend only once the player's consent allows analytics.
    if (!_consentSubscription)
        _consentSubscription = Brightloop::BLUserConsent::OnComplete().Subscribe(this, [this] { OnConsentComplete(); });
}

void AnalyticsPlatformPlayfab::OnDestroy() {
    if (_consentSubscription) Brightloop::BLUserConsent::OnComplete().Unsubscribe(std::exchange(_consentSubscription, 0));
}

void AnalyticsPlatformPlayfab::OnConsentComplete() {
    // Refused consent leaves the flag unset, so a later acceptance can still log in. Once a login
    // is asked for the flag stays set, even if the login fails, and this object does not ask
    // again.
    if (_loginRequested || !AnalyticsAllowed()) return;
    _loginRequested = true;
    // The reply may come after this component is destroyed, so the callback holds a Ref and checks
    // it before use.
    vb::Ref<AnalyticsPlatformPlayfab> self(this);
    vb::hosted::GameBackend::Instance().LoginWithAndroidDeviceID(
        vb::SystemInfo::deviceUniqueIdentifier(), true,
        [self] {
            if (self) self->OnLoginSuccess();
        },
        [](const vb::hosted::BackendError& error) {
            vb::Log::Error("Error logging into playfab: " + error.GenerateErrorReport());
        });
}

void AnalyticsPlatformPlayfab::OnLoginSuccess() {
    vb::Log::Info("Congratulations, you made your first successful API call!");
    // The device's name is not made the player's display name: it often holds the owner's name.
    UpdateStatisitics();
}

// Only the ASCII capitals are lowered, by their offset: 'L' is 11 after 'A' and becomes 'l', 11
// after 'a'. Other characters stay as they are.
std::string AnalyticsPlatformPlayfab::EventName(const std::string& eventName) {
    std::string name = eventName;
    for (char& c : name) {
        if (c == ' ') c = '_';
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

// Only spaces go and the case is kept, so two keys that differ just in spaces become one.
std::string AnalyticsPlatformPlayfab::PlayfabStyleKey(const std::string& key) {
    std::string out;
    for (char c : key)
        if (c != ' ') out += c;
    return out;
}

namespace {
// Shared by the error line that TrackEvent logs and by its check for that line coming back; the
// two must stay the same text for the check to work.
const std::string cTrackErrorPrefix = "Error tracking event into playfab: ";

// std::visit picks the overload by the type held, so numbers and booleans stay JSON numbers and
// booleans instead of becoming text.
nlohmann::json ToJson(const AnalyticsValue& value) {
    struct Visitor {
        nlohmann::json operator()(int v) const { return v; }
        nlohmann::json operator()(float v) const { return v; }
        nlohmann::json operator()(bool v) const { return v; }
        nlohmann::json operator()(const std::string& v) const { return v; }
        nlohmann::json operator()(const AnalyticsEnum& v) const { return v.value; }
    };
    return std::visit(Visitor{}, value);
}
}  // namespace

std::string AnalyticsPlatformPlayfab::EventBody(const AnalyticsProperties* properties) const {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    if (properties) {
        for (auto& [key, value] : _superProperties) body[PlayfabStyleKey(key)] = ToJson(value);
        for (auto& [key, value] : *properties) body[PlayfabStyleKey(key)] = ToJson(value);
    }
    // A text that is not UTF-8 (a log line naming a file, say) is written with replacement characters
    // rather than failing the event.
    return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsPlatformPlayfab::TrackEvent(const std::string& eventName, const AnalyticsProperties* properties) {
    vb::hosted::GameBackend& backend = vb::hosted::GameBackend::Instance();
    // A login made elsewhere lets events through too, but never against the player's consent.
    if (!backend.IsLoggedIn() || !AnalyticsAllowed()) return;
    // A failed write is logged as an error, which comes back as an error event: that one is not
    // written, or an unreachable backend would be asked for ever.
    if (eventName == "ConsoleError" && properties)
        if (const AnalyticsValue* line = FindAnalyticsProperty(*properties, "Log String"))
            if (AnalyticsText(*line).starts_with(cTrackErrorPrefix)) return;
    backend.WritePlayerEvent(EventName(eventName), EventBody(properties), nullptr,
                             [](const vb::hosted::BackendError& error) {
                                 vb::Log::Error(cTrackErrorPrefix + error.GenerateErrorReport());
                             });
    // Sent without waiting for the reply to the write above, so a failed write does not hold the
    // statistics back.
    UpdateStatisitics();
}

void AnalyticsPlatformPlayfab::UpdateStatisitics() {
    // The controller may not have existed at Init, so it is looked up again while the reference is
    // empty.
    if (!_gameController) _gameController = Service<GameController>::Get();
    vb::hosted::GameBackend& backend = vb::hosted::GameBackend::Instance();
    GameController* game = _gameController.get();
    if (!backend.IsLoggedIn() || !game || !AnalyticsAllowed()) return;
    backend.UpdatePlayerStatistics({{"level", game->Level()},
                                    {"collectables", game->Collectables()},
                                    {"level_attempts", game->LevelAttempts()},
                                    {"total_fails", game->TotalFails()}},
                                   [] { vb::Log::Info("User statistics updated"); },
                                   [](const vb::hosted::BackendError& error) { vb::Log::Error(error.GenerateErrorReport()); });
}

}  // namespace Pellow
