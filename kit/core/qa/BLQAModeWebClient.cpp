/*
 * Sends one signed GET to the backend and reports the outcome through a completion callback. Both
 * fetch methods use the same address and token and differ only in the QA flag. MakeGetRequest
 * checks the address and the signing secret first, then sets the headers on the address's origin,
 * then sends. Failures found before sending and failures of the request itself reach the caller in
 * the same form, as false with a reason.
 */
#include "kit/core/qa/BLQAModeWebClient.h"

#include <exception>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/web/WebClient.h"
#include "kit/core/tools/KitEndpoints.h"
#include "kit/rest/BLAPIHelpers.h"
#include "kit/rest/BLSigningSecret.h"

namespace Brightloop {

std::string BLQAModeWebClient::remoteConfigUrl() {
    return KitEndpoints::BackendUrl() + "/v1/abtests/" + vb::Application::identifier() + "/";
}

void BLQAModeWebClient::MakeGetRequest(const std::string& url, const std::string& token, bool qa,
                                       Completion completion) {
    // Captures by reference, which holds because it is only called before this method returns. The
    // response handler below copies the completion instead, since it may run later.
    auto fail = [&](const std::string& why) {
        vb::Log::Error("[BL QA] Request failed: " + why);
        if (completion) completion(false, why);
    };
    try {
        // Checked first because the default headers are attached to an origin, and an address
        // without one has nowhere to put them.
        if (vb::WebClient::Origin(url).empty()) return fail("the kit's backend address is not set");
        if (!BLSigningSecret::Available()) {
            BLSigningSecret::ReportMissing();
            return fail(BLAPIHelpers::MissingSecretMessage());
        }
        // The authorization is computed from the token and this url, so the request must go to the
        // same url string. The QA flag is written as "0" too, because a "1" left by an earlier
        // request would otherwise remain as a default.
        BLAPIHelpers::Pairs headers = {
            {"Content-Type", "application/json"},
            {"User-Agent", vb::SystemInfo::deviceModel()},
            {"Authorization", BLAPIHelpers::HmacAuthorization(token, url)},
            {"x-device-id", token},
            {"x-app-build", vb::Application::version()},
            {"x-qa-mode", qa ? "1" : "0"},
        };
        // Defaults of the backend's origin: they stay for its later requests, and only for its.
        for (auto& [name, value] : headers) vb::WebClient::SetDefaultHeader(url, name, value);
        vb::Log::Info("[BL QA] GET Request sent : " + BLAPIHelpers::GetRequestText(url, headers));
        vb::WebRequest request;
        request.method = "GET";
        request.url = url;
        // 4 shifted left by 20 is 4,194,304 bytes.
        request.maxBodyBytes = 4u << 20;  // the variable lists of the QA back office
        vb::WebClient::Send(request, [completion](const vb::WebResult& result) {
            if (result.ok()) {
                if (completion) completion(true, result.body);
                return;
            }
            vb::Log::Error("[BL QA] Request error: " + result.message);
            if (completion) completion(false, result.message);
        });
    } catch (const std::exception& e) {
        // A standard exception thrown while preparing or sending the request becomes a failed
        // completion instead of reaching the caller.
        fail(e.what());
    }
}

void BLQAModeWebClient::FetchAllVariables(const std::string& token, Completion completion) {
    MakeGetRequest(remoteConfigUrl(), token, true, std::move(completion));
}

void BLQAModeWebClient::FetchLiveVariables(const std::string& token, Completion completion) {
    MakeGetRequest(remoteConfigUrl(), token, false, std::move(completion));
}

}  // namespace Brightloop
