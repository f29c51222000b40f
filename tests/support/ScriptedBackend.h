#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "hosted/GameBackend.h"

namespace vb::test {

// A logged-in backend whose function replies the test scripts; every other request fails as
// unavailable, so that each still answers through one callback.
class ScriptedBackend : public vb::hosted::GameBackend {
public:
    std::function<void(const std::string&, std::function<void(const FunctionResult&)>, OnError)> onFunction;
    std::vector<std::string> calls;

    bool loggedIn = true;

    bool IsLoggedIn() const override { return loggedIn; }
    void GetTitleData(std::function<void(const std::map<std::string, std::string>&)>, OnError onFailure) override {
        Unavailable(onFailure);
    }
    void GetEntityProfile(const std::string&, const std::string&, std::function<void(const vb::hosted::EntityProfile&)>,
                          OnError onFailure) override {
        Unavailable(onFailure);
    }
    void SetObject(const std::string&, const std::string&, const vb::hosted::EntityObject&, std::function<void()>,
                   OnError onFailure) override {
        Unavailable(onFailure);
    }
    void ExecuteFunction(const std::string&, const std::string& name, const std::string& parameters,
                         std::function<void(const FunctionResult&)> onSuccess, OnError onFailure) override {
        calls.push_back(name + " " + parameters);
        if (!onFunction) return Unavailable(onFailure);
        onFunction(name, std::move(onSuccess), std::move(onFailure));
    }
    void GetUserInventory(std::function<void(const std::vector<vb::hosted::ItemInstance>&)>,
                          OnError onFailure) override {
        Unavailable(onFailure);
    }
    void UnlockContainerItem(const std::string&, std::function<void(const std::vector<vb::hosted::ItemInstance>&)>,
                             OnError onFailure) override {
        Unavailable(onFailure);
    }

    static void Unavailable(const OnError& onFailure) {
        vb::hosted::BackendError error;
        error.Error = vb::hosted::BackendErrorCode::ServiceUnavailable;
        error.ErrorMessage = "not scripted";
        if (onFailure) onFailure(error);
    }
};

}  // namespace vb::test
