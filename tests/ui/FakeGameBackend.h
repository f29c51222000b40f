#pragma once
#include <functional>
#include <string>
#include <vector>

#include "hosted/OfflineGameBackend.h"

namespace Pellow::test {

// A backend for the screens' tests: logged in or not, every call recorded, and the answers of the
// account calls held until the test delivers them (success, or failure with a message).
class FakeGameBackend : public vb::hosted::OfflineGameBackend {
public:
    FakeGameBackend() { vb::hosted::GameBackend::SetInstance(this); }
    ~FakeGameBackend() override { vb::hosted::GameBackend::SetInstance(nullptr); }

    bool IsLoggedIn() const override { return loggedIn; }
    void ExecuteFunction(const std::string&, const std::string& functionName, const std::string& parameters,
                         std::function<void(const FunctionResult&)> onSuccess, OnError onFailure) override {
        calls.push_back(functionName + " " + parameters);
        Hold(functionName, [onSuccess, functionName] { if (onSuccess) onSuccess({functionName, R"({"Success":true})", 0}); },
             [onFailure](const std::string& m) { if (onFailure) onFailure({vb::hosted::BackendErrorCode::CloudScriptError, m}); });
    }
    void UnlinkAndroidDeviceID(std::function<void()> onSuccess, OnError onFailure) override {
        calls.push_back("UnlinkAndroidDeviceID");
        Hold("UnlinkAndroidDeviceID", [onSuccess] { if (onSuccess) onSuccess(); },
             [onFailure](const std::string& m) { if (onFailure) onFailure({vb::hosted::BackendErrorCode::Unknown, m}); });
    }
    void LoginWithGoogleAccount(const std::string&, std::function<void()> onSuccess, OnError onFailure) override {
        calls.push_back("LoginWithGoogleAccount");
        Hold("LoginWithGoogleAccount", [onSuccess] { if (onSuccess) onSuccess(); },
             [onFailure](const std::string& m) { if (onFailure) onFailure({vb::hosted::BackendErrorCode::Unknown, m}); });
    }

    // Answers the oldest held call of that name; false when none is held.
    bool Succeed(const std::string& name) { return Answer(name, true, ""); }
    bool Fail(const std::string& name, const std::string& message) { return Answer(name, false, message); }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }

    bool loggedIn = true;
    std::vector<std::string> calls;

private:
    struct Held {
        std::string name;
        std::function<void()> success;
        std::function<void(const std::string&)> failure;
    };
    void Hold(const std::string& name, std::function<void()> s, std::function<void(const std::string&)> f) {
        _held.push_back({name, std::move(s), std::move(f)});
    }
    bool Answer(const std::string& name, bool ok, const std::string& message) {
        for (auto it = _held.begin(); it != _held.end(); ++it) {
            if (it->name != name) continue;
            Held h = std::move(*it);
            _held.erase(it);
            if (ok) h.success();
            else h.failure(message);
            return true;
        }
        return false;
    }
    std::vector<Held> _held;
};

}  // namespace Pellow::test
