#pragma once
#include <string>

#include "hosted/FakeGameBackend.h"

namespace Pellow::test {

// The in-memory backend as the screens' tests use it: installed while it lives, and every answer
// held until the test delivers it (success, or failure with a message). Functions answer success.
class FakeGameBackend : public vb::hosted::FakeGameBackend {
public:
    FakeGameBackend() {
        Install();
        HoldAnswers(true);
        unhandledFunction = Answer::Ok(R"({"Success":true})");
    }
    // Account calls fail as the client reports a refused sign-in, functions as a script error.
    bool Fail(const std::string& name, const std::string& message) {
        const bool account = name == "UnlinkAndroidDeviceID" || name == "LoginWithGoogleAccount";
        return vb::hosted::FakeGameBackend::Fail(
            name, message, account ? vb::hosted::BackendErrorCode::Unknown : vb::hosted::BackendErrorCode::CloudScriptError);
    }
};

}  // namespace Pellow::test
