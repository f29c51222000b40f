/*
 * Gives the social and referral tests a ready set of services whose surroundings they can script.
 * SetUp installs the fakes first, then creates the components and initialises the profile. A test
 * sets the fakes' fields, starts an action, and reads back the recorded calls, popups and
 * restarts.
 */
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "economy/EconomyService.h"
#include "engine/core/Log.h"
#include "foundation/loading/ReloadGameReason.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "hosted/FakeGameBackend.h"
#include "hosted/FakeGameServices.h"
#include "hosted/FakeSocialNetworkKit.h"
#include "online/backend/AccountReclaim.h"
#include "online/backend/FacebookManager.h"
#include "online/backend/GoogleManager.h"
#include "online/backend/ProfileService.h"
#include "online/backend/ReferralManager.h"
#include "tests/ui/ScreenFixture.h"

namespace Pellow::test {

// The services object of the loading scene (profile with the local player's records, the social,
// game-services and referral components) under the interface root, on an in-memory backend that
// answers at once, a scripted social kit and game services; restarts are recorded, not run.
class SocialFixture : public ScreenFixture {
protected:
    // A fixed, recognisable value, so that a test can search the log for it.
    static constexpr const char* cToken = "EAAGtoken1234567890secret";

    void SetUp() override {
        ScreenFixture::SetUp();
        backend.Install();
        // Any backend function without its own entry in functions succeeds; a test that needs
        // another reply has to script it.
        backend.unhandledFunction = vb::hosted::FakeGameBackend::Answer::Ok(R"({"success": true})");
        kit.Install();
        services.Install();
        // Installed before the components exist, so a restart asked for during start-up is
        // recorded too.
        SetGameRestart([this](ReloadGameReason reason) { restarts.push_back(reason); });
        vb::GameObject* object = vb::GameObject::Create("Services");
        object->AddComponent<EconomyService>();
        profile = object->AddComponent<ProfileService>();
        facebook = object->AddComponent<FacebookManager>();
        google = object->AddComponent<GoogleManager>();
        referral = object->AddComponent<ReferralManager>();
        profile->Init();
        vb::Engine::Step();
    }
    void TearDown() override {
        // The callback captures this fixture, so it is removed before the fixture goes away.
        SetGameRestart(nullptr);
        ScreenFixture::TearDown();
    }

    GenericPopup& Popup() { return *ui->GenericPopup(); }
    // Looks at the newest popup only, and is false when none has been shown.
    bool AskedToReclaim() const {
        return !ui->shownConfirmationPopups().empty() &&
               ui->shownConfirmationPopups().back().title == vb::Localization::Get("warning") &&
               ui->shownConfirmationPopups().back().body == vb::Localization::Get("reclaim-account-body");
    }
    // The token is passed along whatever the outcome, so an Error answer carries cToken unless the
    // test gives another.
    void SignInAnswers(vb::hosted::SocialLoginResult::Outcome outcome, std::string token = cToken) {
        kit.loginResult = {outcome, token, outcome == vb::hosted::SocialLoginResult::Outcome::Error ? "denied" : "", ""};
    }

    vb::hosted::FakeGameBackend backend;
    vb::hosted::FakeSocialNetworkKit kit;
    vb::hosted::FakeGameServices services;
    std::vector<ReloadGameReason> restarts;
    // Borrowed pointers to components of the services object, filled in by SetUp; the fixture does
    // not delete them.
    ProfileService* profile = nullptr;
    FacebookManager* facebook = nullptr;
    GoogleManager* google = nullptr;
    ReferralManager* referral = nullptr;
};

}  // namespace Pellow::test
