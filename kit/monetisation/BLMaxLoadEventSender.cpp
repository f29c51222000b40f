/*
 * Turns each load result of the mediation SDK into a group of analytics events joined by one id.
 * Initialize subscribes to the load events of all five formats, and each result passes the Enabled
 * check, gets its group id from its own fields plus the time, and is sent as a main event followed
 * by its waterfall. Sending needs both the local flag and the remote integer, and once the flag is
 * cleared nothing here sets it again.
 */
#include "kit/monetisation/BLMaxLoadEventSender.h"

#include <openssl/evp.h>

#include <exception>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "hosted/MediationSdk.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/monetisation/BLAnalytics.h"
#include "kit/rest/BLAPIHelpers.h"
#include "kit/rest/BLSigningSecret.h"

namespace Brightloop {

VB_COMPONENT(BLMaxLoadEventSender);

using vb::hosted::AdFormat;
using vb::hosted::MediationError;
using vb::hosted::MediationSdk;

namespace {
// An unset value becomes an empty text, which keeps it apart from a real 0 or false. Booleans are
// tested first because std::to_string would turn them into "1" and "0".
template <class T> std::string Text(const std::optional<T>& v) {
    if (!v) return "";
    if constexpr (std::is_same_v<T, bool>) return *v ? "true" : "false";
    else if constexpr (std::is_floating_point_v<T>) return BLRemoteConfig::NumberText(*v);
    else return std::to_string(*v);
}

// Serves both the failed load itself and the error of a single network, so the two kinds of event
// carry the same five keys.
BLAnalytics::Fields ErrorFields(const MediationError& e) {
    return {{"code", Text(e.code)},
            {"message", e.message},
            {"adLoadFailureInfo", e.adLoadFailureInfo},
            {"mediatedNetworkErrorCode", Text(e.mediatedNetworkErrorCode)},
            {"mediatedNetworkErrorMessage", e.mediatedNetworkErrorMessage}};
}

// Joins the parts with colons, so "MaxLoad", "Wf", "Nw0", "Cr" and an id X give
// "MaxLoad:Wf:Nw0:Cr:X".
std::string Id(std::initializer_list<std::string> parts) {
    std::string id;
    for (const std::string& p : parts) id += (id.empty() ? "" : ":") + p;
    return id;
}

// This time goes into the text behind the group id, which sets equal results apart when they
// arrive in different seconds.
std::string Now() { return vb::DateTime::Now().ToString("yyyy-MM-dd HH:mm:ss"); }
}  // namespace

// Both ways of making the id give the same text for the same input within a build, so the caller
// makes it once per result and passes it on to every event of the group.
std::string BLMaxLoadEventSender::GroupId(const std::string& joined) {
    // The kit's keyed id when the build has its secret; otherwise a plain digest, which joins the
    // events as well (the id is not a signature).
    if (BLSigningSecret::Available()) {
        std::string id = BLAPIHelpers::CreateUniqueId({joined});
        // A keyed id of another length is dropped in favour of the digest below, so that the id
        // keeps its ten characters.
        if (id.size() == 10) return id;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(joined.data(), joined.size(), digest, &size, EVP_sha256(), nullptr);
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string id;
    // Uses the first ten of the 32 bytes SHA-256 gives and maps each to one of 62 characters: a
    // byte of 200 leaves 14 and becomes "O". The second bound keeps the loop within the bytes
    // actually written.
    for (unsigned int i = 0; i < 10 && i < size; ++i) id += alphabet[digest[i] % 62];
    return id;
}

// Reads the remote value again for each result, and only exactly 1 passes; 2 counts as off.
bool BLMaxLoadEventSender::Enabled() const {
    return _sending && BLRemoteConfig::GetIntValue(RC_SEND) == 1;
}

void BLMaxLoadEventSender::Initialize() {
    // BLMax calls this whenever it sets up its callbacks; without the guard a second call would
    // subscribe again and send every group twice.
    if (_initialized) return;
    _initialized = _sending = true;
    // The default of 0 keeps reporting off until the remote configuration says otherwise.
    BLRemoteConfig::AddDefaultValue(RC_SEND, BLRemoteValue(int32_t{0}));
    MediationSdk& sdk = MediationSdk::Instance();
    for (AdFormat f : {AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::Banner, AdFormat::MREC, AdFormat::AppOpen}) {
        sdk.Events(f).OnAdLoaded.Subscribe(this, [this](const std::string& id, const vb::hosted::MediationAdInfo& info) {
            SendAdLoadedEvent(id, info);
        });
        sdk.Events(f).OnAdLoadFailed.Subscribe(
            this, [this](const std::string& id, const vb::hosted::MediationErrorInfo& e) { SendAdLoadFailedEvent(id, e); });
    }
    // The success flag is ignored because only the value held at that moment matters. Anything
    // other than 1 ends sending for good, even if the remote value becomes 1 later, since
    // Initialize does its work only once.
    BLRemoteConfig::Callbacks().OnInitialized.Subscribe(this, [this](bool) {
        if (BLRemoteConfig::GetIntValue(RC_SEND) != 1) StopSendingEvents();
    });
}

void BLMaxLoadEventSender::StopSendingEvents() { _sending = false; }

void BLMaxLoadEventSender::SendWaterfall(const std::string& prefix, const std::string& uid,
                                         const vb::hosted::MediationWaterfall* waterfall) {
    // Sent even without a waterfall, with empty fields, so a group has at least its main event and
    // this one.
    BLAnalytics::NewHostedDesignEvent(Id({prefix, "Wf", uid}), {{"name", waterfall ? waterfall->name : ""},
                                                                {"testName", waterfall ? waterfall->testName : ""},
                                                                {"latency", waterfall ? Text(waterfall->latencyMillis) : ""}});
    if (!waterfall) return;
    // Each network adds three events numbered by its place in the list. Two networks give six,
    // which with the waterfall and main events makes 2 + 3 x 2 = 8.
    for (size_t n = 0; n < waterfall->networkResponses.size(); ++n) {
        const auto& r = waterfall->networkResponses[n];
        std::string nw = "Nw" + std::to_string(n);
        BLAnalytics::NewHostedDesignEvent(Id({prefix, "Wf", nw, uid}), {{"name", r.mediatedNetwork},
                                                                        {"adapterVersion", r.adapterVersion},
                                                                        {"sdkVersion", r.sdkVersion},
                                                                        {"adapterClassName", r.adapterClassName},
                                                                        {"adLoadState", Text(r.adLoadState)},
                                                                        {"isBidding", Text(r.isBidding)},
                                                                        {"latency", Text(r.latencyMillis)}});
        BLAnalytics::Fields credentials(r.credentials.begin(), r.credentials.end());
        BLAnalytics::NewHostedDesignEvent(Id({prefix, "Wf", nw, "Cr", uid}), credentials);
        // A network without an error still sends this event, filled from a default error, so the
        // count per network stays fixed.
        BLAnalytics::NewHostedDesignEvent(Id({prefix, "Wf", nw, "Er", uid}),
                                          r.error ? ErrorFields(*r.error) : ErrorFields(MediationError{}));
    }
}

void BLMaxLoadEventSender::SendAdLoadedEvent(const std::string& adUnitId, const vb::hosted::MediationAdInfo& info) {
    if (!Enabled()) return;
    // An exception from building or sending the events is logged here and does not travel back
    // into the SDK's event call.
    try {
        // Points into the caller's record, so it is valid only during this call; null means the
        // result came without a waterfall.
        const auto* wf = info.waterfall ? &*info.waterfall : nullptr;
        std::string uid = GroupId(info.placement + Text(info.revenue) + info.networkName + adUnitId + info.adFormat +
                                  info.networkPlacement + info.creativeId + info.revenuePrecision + info.dspName +
                                  (wf ? wf->name : "") + Now());
        BLAnalytics::NewHostedDesignEvent(Id({"MaxLoad", uid}), {{"placement", info.placement},
                                                                 {"revenue", Text(info.revenue)},
                                                                 {"networkName", info.networkName},
                                                                 {"adUnitId", adUnitId},
                                                                 {"adFormat", info.adFormat},
                                                                 {"networkPlacement", info.networkPlacement},
                                                                 {"creativeId", info.creativeId},
                                                                 {"precision", info.revenuePrecision},
                                                                 {"dspName", info.dspName}});
        SendWaterfall("MaxLoad", uid, wf);
    } catch (const std::exception& e) {
        vb::Log::Error(std::string("[MAX EVENT LOADER]") + e.what());
    }
}

// Follows the same path as a successful load under the prefix "MaxLoadError", with the error's
// fields in place of the ad's both in the id and in the main event.
void BLMaxLoadEventSender::SendAdLoadFailedEvent(const std::string& adUnitId, const vb::hosted::MediationErrorInfo& error) {
    if (!Enabled()) return;
    try {
        const auto* wf = error.waterfall ? &*error.waterfall : nullptr;
        std::string uid = GroupId(adUnitId + Text(error.code) + error.message + error.adLoadFailureInfo +
                                  Text(error.mediatedNetworkErrorCode) + error.mediatedNetworkErrorMessage +
                                  (wf ? wf->name : "") + Now());
        BLAnalytics::NewHostedDesignEvent(Id({"MaxLoadError", uid}), ErrorFields(error));
        SendWaterfall("MaxLoadError", uid, wf);
    } catch (const std::exception& e) {
        vb::Log::Error(std::string("[MAX EVENT LOADER]") + e.what());
    }
}

}  // namespace Brightloop
