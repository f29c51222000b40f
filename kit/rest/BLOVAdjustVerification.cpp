/*
 * Reports one attribution event to the backend as a signed JSON POST. SendEvent asks for the
 * Adjust id, and in its answer checks for a backend address and a signing secret, fills a Post,
 * signs its text and sends it. A failed check ends in Fail, a sent request in the reply handler.
 * On both ways the caller's callback runs first and SendAnalytics then records the outcome.
 */
#include "kit/rest/BLOVAdjustVerification.h"

#include <chrono>
#include <memory>
#include <optional>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/web/WebClient.h"
#include "hosted/DeferredAnswers.h"
#include "kit/attribution/BLAdjust.h"
#include "kit/attribution/BLAdjustSettings.h"
#include "kit/core/BLLTVMeasurement.h"
#include "kit/core/BLPlaytimeMeasurement.h"
#include "kit/core/tools/KitEndpoints.h"
#include "kit/monetisation/BLAnalytics.h"
#include "kit/rest/BLAPIHelpers.h"
#include "kit/rest/BLSigningSecret.h"

namespace Brightloop {

namespace {
// The limit counts bytes: a 300-byte answer keeps its first 256, a shorter one passes unchanged.
std::string Cut(const std::string& text) {
    return text.size() > BLOVAdjustVerification::kMaxAnswerText ? text.substr(0, BLOVAdjustVerification::kMaxAnswerText)
                                                                 : text;
}

std::string BaseUrl() {
    std::string base = KitEndpoints::BackendUrl();
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

void Fail(std::function<void(bool)> callback, const std::string& message) {
    // Shared ownership keeps the result alive after Fail returns, until the posted lambda has
    // handed it to SendAnalytics.
    auto result = std::make_shared<vb::WebResult>();
    // Any kind but Http sends SendAnalytics to its last branch, which reports the message without
    // an answer body.
    result->error = vb::WebErrorKind::Network;
    result->message = message;
    vb::hosted::DeferredAnswers::Post([callback = std::move(callback), result] {
        if (callback) callback(false);
        BLOVAdjustVerification::SendAnalytics(result.get());
    });
}
}  // namespace

std::string BLOVAdjustVerification::Post::ToString() const {
    vb::Json j = vb::Json::object();
    j["playtime"] = playtime;
    j["ltv"] = ltv;
    j["appToken"] = appToken;
    j["eventToken"] = eventToken;
    j["adid"] = adid;
    j["idfa"] = idfa;
    j["eventTime"] = eventTime;
    return j.dump();
}

void BLOVAdjustVerification::ClearRequest() {
    const std::string base = BaseUrl();
    if (base.empty()) return;
    for (const auto& [name, value] : vb::WebClient::DefaultHeaders(base)) vb::WebClient::RemoveDefaultHeader(base, name);
}

void BLOVAdjustVerification::PrintRequest(const vb::WebRequest& request) {
    vb::Log::Info("POST Request sent : " + BLAPIHelpers::PostRequestText(request.url, request.headers));
}

void BLOVAdjustVerification::SendAnalytics(const vb::WebResult* error) {
    if (!error) {
        BLAnalytics::NewDesignEvent(BLAnalytics::CreateEventId({"cpe_post_request", "success"}), 0.0f);
        vb::Log::Info("POST Request succeeded !");
        return;
    }
    // Only this branch adds the backend's answer to the event id and the log line, cut to size
    // first.
    if (error->error == vb::WebErrorKind::Http) {
        const std::string body = Cut(error->body);
        BLAnalytics::NewDesignEvent(BLAnalytics::CreateEventId({"cpe_post_request", "failure", error->message, body}),
                                    0.0f);
        vb::Log::Error("POST Request failed : " + error->message + ":" + body);
        return;
    }
    BLAnalytics::NewDesignEvent(BLAnalytics::CreateEventId({"cpe_post_request", "failure", error->message}), 0.0f);
    vb::Log::Error("POST Request failed : " + error->message);
}

void BLOVAdjustVerification::SendEvent(const std::string& eventToken, std::function<void(bool)> callback) {
    // The device id comes through the module's getter: one answer, "" when the SDK stays silent, and
    // nothing when the module has not started (written as "").
    BLAdjust::GetAdjustId([eventToken, callback](const std::optional<std::string>& adid) {
        // Runs before the request is built, so default headers set earlier for this address do not
        // join the ones given below.
        ClearRequest();
        const std::string base = BaseUrl();
        if (base.empty()) {
            Fail(callback, "no backend address");
            return;
        }
        if (!BLSigningSecret::Available()) {
            // Leaves one log line per process however often events are tried, while the callback
            // and the failure event still come for each try.
            BLSigningSecret::ReportMissing();
            Fail(callback, BLAPIHelpers::MissingSecretMessage());
            return;
        }
        Post post;
        int seconds = BLPlaytimeMeasurement::Instance()->StoreTime();
        // A negative play time is sent as zero: -5 gives "0", 90 gives "90".
        post.playtime = std::to_string(seconds < 0 ? 0 : seconds);
        post.ltv = BLLTVMeasurement::GetLtv();
        if (post.ltv.empty()) post.ltv = "0";
        BLAdjustSettings* settings = BLAdjustSettings::settings();
        post.appToken = settings ? settings->Token() : std::string();
        post.eventToken = eventToken;
        post.adid = adid.value_or("");
        post.idfa = vb::SystemInfo::deviceUniqueIdentifier();
        // Whole seconds since the Unix epoch, as text like the other members.
        post.eventTime = std::to_string(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());

        vb::WebRequest request;
        request.method = "POST";
        request.url = base + PATH;
        // The body must be set before the headers, because the token is computed from this exact
        // text. Changing the body afterwards would leave a signature that no longer matches it.
        request.body = post.ToString();
        request.headers = {{"Content-Type", "application/json"},
                           {"Authorization", "HMAC " + BLAPIHelpers::GetBitString() + " " +
                                                 BLAPIHelpers::CreateToken(request.body)}};
        // 64 shifted left by 10 is 65,536 bytes, the bound set for the answer's body.
        request.maxBodyBytes = 64u << 10;
        PrintRequest(request);
        vb::WebClient::Send(request, [callback](const vb::WebResult& result) {
            if (result.ok()) {
                if (callback) callback(true);
                SendAnalytics(nullptr);
            } else {
                if (callback) callback(false);
                SendAnalytics(&result);
            }
        });
    });
}

}  // namespace Brightloop
