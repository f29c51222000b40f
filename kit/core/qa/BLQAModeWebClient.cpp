#include "kit/core/qa/BLQAModeWebClient.h"

#include <exception>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/web/WebClient.h"
#include "kit/core/tools/KitEndpoints.h"

namespace Brightloop {

namespace {
BLQAModeWebClient::Signer& SignerSlot() {
    static BLQAModeWebClient::Signer signer;
    return signer;
}
}  // namespace

std::string BLQAModeWebClient::remoteConfigUrl() {
    return KitEndpoints::BackendUrl() + "/v1/abtests/" + vb::Application::identifier() + "/";
}

void BLQAModeWebClient::SetSigner(Signer signer) { SignerSlot() = std::move(signer); }

std::optional<std::string> BLQAModeWebClient::Sign(const std::string& message) {
    if (!SignerSlot()) return std::nullopt;
    return SignerSlot()(message);
}

void BLQAModeWebClient::MakeGetRequest(const std::string& url, const std::string& token, bool qa,
                                       Completion completion) {
    auto fail = [&](const std::string& why) {
        vb::Log::Error("[BL QA] Request failed: " + why);
        if (completion) completion(false, why);
    };
    try {
        if (vb::WebClient::Origin(url).empty()) return fail("the kit's backend address is not set");
        std::optional<std::string> signature = Sign(url);
        if (!signature) return fail("requests to the kit's backend cannot be signed");
        std::vector<std::pair<std::string, std::string>> headers = {
            {"Content-Type", "application/json"},
            {"User-Agent", vb::SystemInfo::deviceModel()},
            {"Authorization", "HMAC " + token + " " + *signature},
            {"x-device-id", token},
            {"x-app-build", vb::Application::version()},
            {"x-qa-mode", qa ? "1" : "0"},
        };
        // Defaults of the backend's origin: they stay for its later requests, and only for its.
        std::string line = "curl " + url + " ";
        for (auto& [name, value] : headers) {
            vb::WebClient::SetDefaultHeader(url, name, value);
            line += "-H \"" + name + ": ***\" ";
        }
        vb::Log::Info("[BL QA] GET Request sent : " + line);
        vb::WebRequest request;
        request.method = "GET";
        request.url = url;
        vb::WebClient::Send(request, [completion](const vb::WebResult& result) {
            if (result.ok()) {
                if (completion) completion(true, result.body);
                return;
            }
            vb::Log::Error("[BL QA] Request error: " + result.message);
            if (completion) completion(false, result.message);
        });
    } catch (const std::exception& e) {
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
