#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "kit/core/BLCore.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "kit/ingameads/BLIGAdAbstract.h"
#include "kit/ingameads/BLIGAdPlacementWithRemoteConfig.h"
#include "kit/ingameads/BLIGAds.h"
#include "kit/ingameads/BLIGAdsManager.h"
#include "kit/monetisation/BLAnalytics.h"
#include "kit/monetisation/BLUserConsent.h"
#include "tests/kit/core/KitFixture.h"

namespace Brightloop::test {
namespace {

// The class passes itself to its base as the template argument. SetUp registers an instance under
// this same NAME, before a network that uses it is created.
class TestNetworkSettings : public BLModuleSettingsAbstract<TestNetworkSettings> {
public:
    static constexpr const char* NAME = "TestNetworkSettings";
    static constexpr const char* PATH = "Brightloop/TestNetworkSettings";
};

// A network module with nothing of its own: the base's relays and gate.
class TestNetwork : public BLIGAdAbstract<TestNetwork, TestNetworkSettings> {
public:
    std::string EventName() const override { return "TestNet"; }
    std::string RemoteConfigKey() const override { return "BLTestNet"; }
    // Counts the calls of InitializeModule, so a test can tell a network that was held back (0)
    // from one that was started once (1).
    int started = 0;

protected:
    void InitializeModule() override {
        ++started;
        // Success is reported within the same call, so the module is complete as soon as it has
        // been started.
        InitializationComplete(true);
    }
};

class InGameAdsFrameworkTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        AddSettings<BLIGAdsSettings>("BLIGAdsSettings", "bl_ingameads", "InGameAds", "1.0.0");
        AddSettings<TestNetworkSettings>("TestNetworkSettings", "bl_test_net", "TestNet", "1.0.0");
        root = vb::GameObject::Create("Brightloop");
        root->AddComponent<BLCore>();
        Under(root, "RemoteConfig")->AddComponent<BLRemoteConfigManager>();
        manager = Under(root, "InGameAds")->AddComponent<BLIGAdsManager>();
        BLRemoteConfig::OverrideDefaultValue("BLLogLevel", BLRemoteValue(int32_t{1}));
        analytics.Listen();
    }
    static vb::GameObject* Under(vb::GameObject* parent, const std::string& name) {
        vb::GameObject* go = vb::GameObject::Create(name);
        go->transform()->SetParent(parent->transform());
        return go;
    }
    // A surface with placements for the given digits (1-5), each with a child object; the remote
    // configuration then reports ready.
    BLIGAdPlacementWithRemoteConfig* Surface(const std::string& config, const std::vector<int>& digits, int refresh = 5) {
        // Both values are set before the surface exists and before the ready signal at the end,
        // because the chooser reads them when it sets itself up.
        BLRemoteConfig::OverrideDefaultValue("InGameAdsConfig", BLRemoteValue(config));
        BLRemoteConfig::OverrideDefaultValue("InGameAdsBackfillRefreshRate", BLRemoteValue(int32_t{refresh}));
        vb::GameObject* go = vb::GameObject::Create("Surface");
        go->SetActive(false);
        auto* chooser = go->AddComponent<BLIGAdPlacementWithRemoteConfig>();
        // The array is indexed by digit minus 1, so its order fixes the meaning of the digits: 1
        // Adverty, 2 Anzu, 3 Gadsme, 4 Google native, 5 Bidstack.
        vb::Ref<vb::GameObject>* fields[5] = {&chooser->advertyPlacement, &chooser->anzuPlacement, &chooser->gadsmePlacement,
                                              &chooser->googleNativePlacement, &chooser->bidstackPlacement};
        for (int d : digits) {
            vb::GameObject* p = Under(go, "Placement" + std::to_string(d));
            // The child lets a test report a load from below a placement instead of on the
            // placement itself.
            Under(p, "Board" + std::to_string(d));
            *fields[d - 1] = p;
            placements[d] = p;
        }
        go->SetActive(true);
        BLRemoteConfig::Callbacks().OnInitialized.Invoke(true);
        return chooser;
    }
    // The digit of the placement shown (0: none).
    int Shown() const {
        int shown = 0, count = 0;
        for (int d = 1; d <= 5; ++d)
            if (placements[d] && placements[d]->activeSelf()) {
                shown = d;
                ++count;
            }
        // More than one active placement breaks the chooser's rule of one at a time, so it gives
        // -1, which matches no expected digit.
        return count > 1 ? -1 : shown;
    }
    // The id is made up and belongs to no placement of the test; the shown placement still gives
    // way, so a surface reacts to failures without matching the id.
    void Fail() { BLIGAds::Callbacks().OnAdRequestFailed.Invoke(12345); }

    vb::GameObject* root = nullptr;
    BLIGAdsManager* manager = nullptr;
    // Six entries let a digit from 1 to 5 be used as the index directly; entry 0 stays unused.
    vb::Ref<vb::GameObject> placements[6];
};

TEST_F(InGameAdsFrameworkTest, TheConfigurationDigitsOrderThePlacementsAndFailuresMoveOnWrapping) {
    struct Case {
        const char* config;
        std::vector<int> present;
        std::vector<int> shownOverFailures;  // first shown, then after each failure
        const char* warning;
    };
    // Taking "312" as an example, 3 is shown first, three failures lead to 1, then 2, then back to
    // 3. Characters that name no network are skipped with a warning giving their position, so
    // "1002" behaves like "12", while "0" alone means that no ads are shown and a failure does not
    // change that. A digit whose placement is absent is passed over too, as 1 is in "13".
    const std::vector<Case> cases{
        {"21", {1, 2}, {2, 1, 2}, nullptr},
        {"3", {3}, {3, 3}, nullptr},
        {"13", {3}, {3, 3}, "Null placement for config value :1"},
        {"312", {1, 2, 3}, {3, 1, 2, 3}, nullptr},
        {"1x2", {1, 2}, {1, 2, 1}, "InGameAdsConfig character 'x' at 1 names no network : skipped"},
        {"17", {1}, {1, 1}, "InGameAdsConfig character '7' at 1 names no network : skipped"},
        {"1002", {1, 2}, {1, 2, 1}, "InGameAdsConfig character '0' at 1 names no network : skipped"},
        {"0", {1, 2, 3}, {0, 0}, "Remote InGameAds Config set to 0 : no ads displayed"},
        {"", {1}, {0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        TearDown();
        SetUp();
        // SetUp does not touch this array, so without the clearing a case would still see
        // placements of the case before it.
        for (auto& p : placements) p = nullptr;
        // The capture opens before Surface(), because the warnings are logged while the
        // configuration is being read there.
        vb::LogCapture log;
        Surface(c.config, c.present);
        std::vector<int> shown{Shown()};
        for (size_t i = 1; i < c.shownOverFailures.size(); ++i) {
            Fail();
            shown.push_back(Shown());
        }
        EXPECT_EQ(shown, c.shownOverFailures);
        if (c.warning) {
            EXPECT_TRUE(log.Contains(c.warning));
        }
    }
}

TEST_F(InGameAdsFrameworkTest, AReadinessCheckKeepsALoadedPlacementAndMovesOnFromAnEmptyOne) {
    BLIGAdPlacementWithRemoteConfig* chooser = Surface("312", {1, 2, 3});
    ASSERT_EQ(Shown(), 3);
    // 240 frames are 4 s, short of the default check at 5 s. The 70 that follow bring the total to
    // 310, about 5.2 s, so exactly one check has run by then.
    vb::Engine::StepFrames(4 * 60);
    EXPECT_EQ(Shown(), 3) << "no check before 5 s";
    vb::Engine::StepFrames(70);
    EXPECT_EQ(Shown(), 1) << "nothing loaded on 3 at the check";
    // A load reported by an object below the shown placement counts for it.
    TestNetwork::ChangeLoadedState(placements[1]->transform()->GetChild(0)->gameObject()->GetInstanceID(), true);
    // Another 5 s takes in a further check, so staying on 1 is owed to the reported load and not
    // to a lack of time.
    vb::Engine::StepFrames(5 * 60);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(chooser->activePlacementIndex(), 1);
    EXPECT_TRUE(BLIGAdPlacementWithRemoteConfig::IsAdReady(placements[1]->transform()->GetChild(0)->gameObject()->GetInstanceID()));
    EXPECT_FALSE(BLIGAdPlacementWithRemoteConfig::IsAdReady(placements[2]->GetInstanceID()));
}

TEST_F(InGameAdsFrameworkTest, ARefreshRateBelowOneSecondChecksEverySecond) {
    vb::LogCapture log;
    BLIGAdPlacementWithRemoteConfig* chooser = Surface("21", {1, 2}, 0);
    EXPECT_EQ(chooser->backFillRefreshRate(), 1);
    EXPECT_TRUE(log.Contains("InGameAdsBackfillRefreshRate 0 is below 1", vb::LogLevel::Warning));
    ASSERT_EQ(Shown(), 2);
    // 65 frames are just over 1 s: one check at the raised rate has run and moved the surface from
    // 2 to 1.
    vb::Engine::StepFrames(65);
    EXPECT_EQ(Shown(), 1);
}

TEST_F(InGameAdsFrameworkTest, NetworkEventsReachAnalyticsAndTheManagerAfterTheModule) {
    auto* network = Under(manager->gameObject(), "TestNet")->AddComponent<TestNetwork>();
    vb::Engine::Step();
    BLUserConsent::Complete();
    vb::Engine::Step();
    ASSERT_EQ(network->started, 1) << "the manager starts its networks once consent is settled";
    std::vector<std::string> order;
    // Each subscriber writes its own name, so the list records the order of delivery and not only
    // that both were called.
    network->Callbacks().OnAdClicked.Subscribe([&] { order.push_back("module"); });
    manager->Callbacks().OnAdClicked.Subscribe([&] { order.push_back("manager"); });
    network->AdClicked();
    network->AdImpressionValidated();
    EXPECT_EQ(order, (std::vector<std::string>{"module", "manager"}));
    std::vector<std::string> events;
    for (const auto& e : analytics.designs)
        if (e.name.rfind("InGameAd", 0) == 0) events.push_back(e.name + " " + e.fields.at(0).first + "=" + e.fields.at(0).second);
    EXPECT_EQ(events, (std::vector<std::string>{"InGameAdClicked module=TestNet", "InGameAdImpression module=TestNet"}));
    // Readiness is kept by id alone, so 77 works without a placement behind it. A later failure
    // sets the entry to false rather than removing it; at() would throw on a missing key.
    network->AdLoaded(77);
    EXPECT_TRUE(manager->AdsReady.at(77));
    network->AdRequestFailed(77);
    EXPECT_FALSE(manager->AdsReady.at(77));
}

TEST_F(InGameAdsFrameworkTest, APlayerWithoutInGameAdsGetsNoNetworkStarted) {
    BrightloopSDK::RemoveAds({BLAdType::INGAMEADS});
    auto* network = Under(manager->gameObject(), "TestNet")->AddComponent<TestNetwork>();
    vb::Engine::Step();
    BLUserConsent::Complete();
    vb::Engine::Step();
    EXPECT_EQ(network->started, 0);
    EXPECT_EQ(network->GetInitializationStatus(), InitializationStatus::COMPLETED);
    Surface("21", {1, 2});
    EXPECT_EQ(Shown(), 2) << "the surface still shows its first placement object";
}

}  // namespace
}  // namespace Brightloop::test
