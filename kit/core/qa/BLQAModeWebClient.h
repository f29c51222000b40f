#pragma once
#include <functional>
#include <optional>
#include <string>

namespace Brightloop {

// The QA console's requests to the kit's backend: one signed GET of this app's variables, with the
// tester's token as key id. The headers become defaults of the backend's origin only; no other
// address sees them. The request log names the headers but never their values.
class BLQAModeWebClient {
public:
    using Completion = std::function<void(bool success, const std::string& text)>;
    // The signature of a message; nothing when requests cannot be signed (no secret).
    using Signer = std::function<std::optional<std::string>(const std::string& message)>;

    // The backend's base address, "/v1/abtests/", the application identifier and "/".
    static std::string remoteConfigUrl();

    // Completion: (true, body) or (false, why), on the main thread.
    static void MakeGetRequest(const std::string& url, const std::string& token, bool qa, Completion completion);
    // The backend's full list (qa) and the list it serves players (live).
    static void FetchAllVariables(const std::string& token, Completion completion);
    static void FetchLiveVariables(const std::string& token, Completion completion);

    // How requests are signed (the kit's signed REST client unless replaced; nothing restores it).
    static void SetSigner(Signer signer);
    static std::optional<std::string> Sign(const std::string& message);
};

}  // namespace Brightloop
