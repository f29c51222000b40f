#pragma once
#include <functional>
#include <string>

namespace Brightloop {

// The QA console's requests to the kit's backend: one GET of this app's variables, signed by the kit's
// REST client with the tester's token as key id. The headers become defaults of the backend's origin
// only; no other address sees them. The request log names the headers but never their values.
class BLQAModeWebClient {
public:
    using Completion = std::function<void(bool success, const std::string& text)>;

    // The backend's base address, "/v1/abtests/", the application identifier and "/".
    static std::string remoteConfigUrl();

    // Completion: (true, body) or (false, why), on the main thread.
    static void MakeGetRequest(const std::string& url, const std::string& token, bool qa, Completion completion);
    // The backend's full list (qa) and the list it serves players (live).
    static void FetchAllVariables(const std::string& token, Completion completion);
    static void FetchLiveVariables(const std::string& token, Completion completion);
};

}  // namespace Brightloop
