/*
 * Puts the clan service on the fake backend for the clan screen tests. SetUp answers
 * GetSuggestedClans from the suggestions array at the time of the call, so clans that Suggest adds
 * after SetUp are still in the reply. ShowClansTab fills tab, which stays null until then, so it
 * must run before a test reads tab.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "foundation/config/ClanConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "online/social/ClansService.h"
#include "tests/ui/social/SocialScreensFixture.h"
#include "ui/chat/ClanChatViewModel.h"
#include "ui/clans/ClanCreateViewModel.h"
#include "ui/clans/ClanViewModel.h"
#include "ui/clans/ClansTabViewModel.h"
#include "ui/clans/FindClansViewModel.h"

namespace Pellow::test {

// The main menu's screens with the clan service on the fake backend, which suggests the clans given
// to Suggest and keeps the groups a join or a creation fetches.
class ClanScreensFixture : public SocialScreensFixture {
protected:
    void SetUp() override {
        SocialScreensFixture::SetUp();
        clans = vb::GameObject::Create("Clans")->AddComponent<ClansService>();
        vb::Engine::Step();
        backend.functions["GetSuggestedClans"] = [this](const std::string&) {
            return vb::hosted::FakeGameBackend::Answer::Ok(Reply(true, suggestions.dump()));
        };
    }

    // A reply of the game's functions.
    static std::string Reply(bool success, const std::string& data, const std::string& message = "", int code = 0) {
        // The data is text, so a list of clans travels as dumped JSON inside the JSON reply. The
        // error fields are left out when the message is empty or the code is zero.
        vb::Json j = {{"success", success}, {"data", data}};
        if (!message.empty()) j["errorMessage"] = message;
        if (code) j["pellowErrorCode"] = code;
        return j.dump();
    }
    void Suggest(const std::string& id, const std::string& name, const std::string& description,
                 const std::string& members, const std::string& badge = "badge_default") {
        // The clan is stored twice under one id: as a row of the suggestions and as a group of the
        // backend. With the row alone, a join would have no group to fetch. The member count is
        // text so that a test can pass something that is not a number.
        suggestions.push_back({{"ID", "s-" + id}, {"ClanId", id}, {"Name", name}, {"Description", description},
                               {"BadgeID", badge}, {"MemberCount", members}});
        vb::hosted::GroupRecord group;
        group.Group = {id, "group"};
        group.GroupName = name;
        backend.groups[id] = group;
    }
    ClansTabViewModel* ShowClansTab() {
        tab = stack->GetViewModel<ClansTabViewModel>();
        EXPECT_NE(tab, nullptr);
        // EXPECT does not stop the test, so a missing tab comes back as null and the caller has to
        // check it.
        if (!tab) return nullptr;
        tab->Show();
        vb::Engine::StepFrames(2);
        return tab;
    }
    int FunctionCalls(const std::string& name) const { return backend.Count(name); }
    ClanConfig* Limits() const { return ConfigFinder::Instance()->ClanConfig(); }

    ClansService* clans = nullptr;
    ClansTabViewModel* tab = nullptr;
    vb::Json suggestions = vb::Json::array();
};

}  // namespace Pellow::test
