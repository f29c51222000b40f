/*
 * Lets a test answer backend function calls itself. ExecuteFunction records each call, then hands
 * the name and both callbacks to onFunction, or fails through Unavailable when no script is set.
 */
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "hosted/OfflineGameBackend.h"

namespace vb::test {

// A logged-in backend whose function replies the test scripts; every other request is refused as
// the offline backend refuses it.
class ScriptedBackend : public vb::hosted::OfflineGameBackend {
public:
    // Gets the function name without its parameters, and may keep the callbacks to reply later.
    std::function<void(const std::string&, std::function<void(const FunctionResult&)>, OnError)> onFunction;
    std::vector<std::string> calls;
    bool loggedIn = true;

    bool IsLoggedIn() const override { return loggedIn; }
    void ExecuteFunction(const std::string&, const std::string& name, const std::string& parameters,
                         std::function<void(const FunctionResult&)> onSuccess, OnError onFailure) override {
        // Recorded before the script check, so refused calls are listed too.
        calls.push_back(name + " " + parameters);
        if (!onFunction) return Unavailable(onFailure);
        onFunction(name, std::move(onSuccess), std::move(onFailure));
    }

    static void Unavailable(const OnError& onFailure) {
        vb::hosted::BackendError error;
        error.Error = vb::hosted::BackendErrorCode::ServiceUnavailable;
        error.ErrorMessage = "not scripted";
        // Callers may pass an empty callback, and calling that would throw.
        if (onFailure) onFailure(error);
    }
};

}  // namespace vb::test
