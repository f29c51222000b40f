/*
 * Runs the profile service through start-up and the device login, with settings kept in memory.
 * Start builds the wallet and the profile service and calls Init; LogIn then steps the engine
 * until the login routine ends. The login tests install and script a fake backend before Start,
 * then judge the outcome by the service's flags, the wallet, the stored player ids and the number
 * of requests the backend counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/wallet/CurrencyService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/records/ReadOnlyPlayerData.h"
#include "hosted/FakeGameBackend.h"
#include "online/backend/ProfileService.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using vb::hosted::FakeGameBackend;

class ProfileServiceTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The values outlive Engine::Reset, which is how the first-launch test imitates a restart
        // on the same save.
        vb::StoredSettings::UseInMemory();
    }
    // The profile service and the wallet, as the loading scene holds them, initialised as at start-up.
    ProfileService* Start() {
        auto* go = vb::GameObject::Create("Services");
        // Reassigned by every Start, so a test that resets the engine reads the wallet of the
        // newest services object.
        _wallet = go->AddComponent<CurrencyService>();
        auto* profile = go->AddComponent<ProfileService>();
        vb::Engine::Step();
        profile->Init();
        return profile;
    }
    // Runs the device login to its end.
    static void LogIn(ProfileService* profile) {
        vb::StartRoutine(profile, profile->LoginWithPlayfab());
        // The i == 0 clause forces one frame even if the routine has not yet raised its flag. The
        // limit of ten frames lets a login that never ends fail in the expectations instead of
        // hanging the run.
        for (int i = 0; i < 10 && (profile->IsLoggingIn() || i == 0); ++i) vb::Engine::Step();
    }
    // What the login of an existing account carries: coins and a read-only record.
    static vb::Json Combined(bool initialisedRemotely) {
        // The record under "Value" is JSON text inside the JSON, hence the dump(): it has to be
        // parsed a second time to reach the flag. The 7 for "HC" is the figure the hardCurrency
        // column expects when this payload has been read.
        return {{"UserVirtualCurrency", {{"HC", 7}, {"SC", 420}}},
                {"UserReadOnlyData",
                 {{"data", {{"Value", vb::Json{{"InitizedRemotely", initialisedRemotely}}.dump()}}}}},
                {"AccountInfo", {{"PlayFabId", "AAAAAAAAAAAAAAAA"}}}};
    }
    CurrencyService* _wallet = nullptr;
};

TEST_F(ProfileServiceTest, OnlyTheFirstStartIsAFirstLaunch) {
    ProfileService* first = Start();
    EXPECT_TRUE(first->FirstLaunch());
    EXPECT_EQ(vb::StoredSettings::GetString(ProfileService::cFirstLaunchKey), "false");
    // No login runs in this test, so both ids are the offline ones.
    EXPECT_EQ(ClientPlayerInfo::MasterPlayerID(), "offlinePlayerMasterID");
    EXPECT_EQ(ClientPlayerInfo::TitlePlayerID(), "offlinePlayerTitleID");
    vb::Engine::Reset();  // a restart on the same save
    EXPECT_FALSE(Start()->FirstLaunch());
}

TEST_F(ProfileServiceTest, TheLoginReplyDecidesWhatIsReadAndWhetherTheAccountIsInitialised) {
    struct Case {
        const char* name;
        bool newlyCreated;
        bool initialisedRemotely;
        const char* entityId;  // the reply's title-player id; empty: none
        int initialisations;   // "NewPlayerInitialize" sent
        int hardCurrency;      // the wallet afterwards: 7 when the combined info was read
        const char* titleId;   // the stored title-player id afterwards
    };
    // Initialisation is sent for a new account or when the record's flag is false. The first row
    // sets the flag to true and still expects one request and 0 coins, because a new account's
    // payload is not read. The last row has no title id in the reply, so the seeded
    // "CCCCCCCCCCCCCCCC" must survive.
    const std::vector<Case> cases = {
        {"a new account skips the combined info", true, true, "BBBBBBBBBBBBBBBB", 1, 0, "BBBBBBBBBBBBBBBB"},
        {"an existing account not initialised", false, false, "BBBBBBBBBBBBBBBB", 1, 7, "BBBBBBBBBBBBBBBB"},
        {"an existing, initialised account", false, true, "BBBBBBBBBBBBBBBB", 0, 7, "BBBBBBBBBBBBBBBB"},
        {"a reply without a title id", false, true, "", 0, 7, "CCCCCCCCCCCCCCCC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vb::Engine::Reset();
        vb::StoredSettings::UseInMemory();
        // An older id is stored first so that a kept id can be told from an overwritten one.
        vb::StoredSettings::SetString(ClientPlayerInfo::cPlayerTitleIDKey, "CCCCCCCCCCCCCCCC");
        FakeGameBackend backend;
        backend.Install();
        backend.loggedIn = false;
        backend.loginResult.PlayFabId = "AAAAAAAAAAAAAAAA";
        backend.loginResult.EntityId = c.entityId;
        backend.loginResult.NewlyCreated = c.newlyCreated;
        backend.loginResult.InfoResultPayload = Combined(c.initialisedRemotely);
        backend.functions["NewPlayerInitialize"] = [](const std::string&) {
            return FakeGameBackend::Answer::Ok(R"({"success": true})");
        };
        ProfileService* profile = Start();
        LogIn(profile);
        EXPECT_TRUE(profile->IsLoggedIn());
        EXPECT_FALSE(profile->IsLoggingIn());
        EXPECT_EQ(profile->NewPlayfabAccount(), c.newlyCreated);
        EXPECT_EQ(backend.Count("NewPlayerInitialize"), c.initialisations);
        EXPECT_EQ(_wallet->HardCurrency(), c.hardCurrency);
        // The payload carries account info in every case, so its absence for a new account shows
        // that the payload was skipped.
        EXPECT_EQ(profile->ClientPlayerInfo()->UserAccountInfo().has_value(), !c.newlyCreated);
        EXPECT_EQ(vb::StoredSettings::GetString(ClientPlayerInfo::cPlayerMasterIDKey), "AAAAAAAAAAAAAAAA");
        EXPECT_EQ(vb::StoredSettings::GetString(ClientPlayerInfo::cPlayerTitleIDKey), c.titleId);
    }
}

TEST_F(ProfileServiceTest, AFailedLoginEndsTheRoutineAndChangesNoId) {
    FakeGameBackend backend;
    backend.Install();
    backend.loggedIn = false;
    backend.failing["LoginWithDevice"] = {vb::hosted::BackendErrorCode::ServiceUnavailable, "down"};
    ProfileService* profile = Start();
    LogIn(profile);
    EXPECT_FALSE(profile->IsLoggedIn());
    EXPECT_FALSE(profile->IsLoggingIn());
    // Tests for the key itself: a failed login must not store even an empty id.
    EXPECT_FALSE(vb::StoredSettings::HasKey(ClientPlayerInfo::cPlayerMasterIDKey));
    EXPECT_EQ(backend.Count("NewPlayerInitialize"), 0);
}

}  // namespace
}  // namespace Pellow::test
