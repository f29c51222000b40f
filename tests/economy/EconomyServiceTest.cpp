/*
 * Checks an EconomyService built on a small hand-made config: lookups by ID, reward icons, the
 * catalogue fetch and the one-off reward claim. The fixture fills the config with pointers to its
 * own members, so a lookup can be compared with a known address. The lookup and icon tests run
 * without a backend, while the fetch and claim tests install a fake one first. The fetch routine
 * only advances when the engine is stepped, so those tests step frames by hand until it ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/EconomyService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/config/EconomyConfig.h"
#include "hosted/GameBackend.h"
#include "tests/support/EngineFixture.h"
#include "hosted/FakeGameBackend.h"

namespace Pellow::test {
namespace {

class EconomyServiceTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        _item.ItemId = "hat";
        _item.Icon = "icon_hat";
        // The ID "hat" is put in two catalogues on purpose, so a lookup has to choose between
        // them.
        _itemAsCharacter.ItemId = "hat";
        _itemAsCharacter.Icon = "icon_hat_character";
        _bundle.Icon = "icon_bundle";
        _container.Icon = "icon_box";
        _character.Icon = "icon_runner";
        _config.SCIcon = "icon_sc";
        _config.HCIcon = "icon_hc";
        // The maps hold addresses of fixture members, which therefore have to outlive the
        // service's use of the config.
        _config.CatalogInventoryItems = {{"hat", &_item}};
        _config.CatalogBundles = {{"starter", &_bundle}};
        _config.CatalogContainers = {{"box", &_container}};
        _config.CatalogCharacters = {{"runner", &_character}, {"hat", &_itemAsCharacter}};
        _service = vb::GameObject::Create("Economy")->AddComponent<EconomyService>();
        _service->SetEconomyConfig(&_config);
    }
    void TearDown() override {
        // A test's fake backend is a local and already destroyed when this runs, so the installed
        // instance is cleared before the engine fixture shuts down.
        vb::hosted::GameBackend::SetInstance(nullptr);
        EngineFixture::TearDown();
    }

    CatalogItemConfig _item;
    CatalogCharacterConfig _itemAsCharacter;
    CatalogBundleConfig _bundle;
    CatalogContainerConfig _container;
    CatalogCharacterConfig _character;
    EconomyConfig _config;
    EconomyService* _service = nullptr;
};

// An ID found only among the characters still gives a config, but its type is Unknown, the same
// answer as for an ID found nowhere. Unknown therefore doesn't prove that an item is missing.
TEST_F(EconomyServiceTest, ItemsResolveInCatalogueOrderAndCharactersHaveNoItemType) {
    EXPECT_EQ(_service->GetItemConfig("hat"), &_item);  // an inventory item wins over a character
    EXPECT_EQ(_service->GetItemConfig("runner"), &_character);
    vb::LogCapture log;
    EXPECT_EQ(_service->GetItemConfig("ghost"), nullptr);
    EXPECT_TRUE(log.Contains("Could not find config with ID 'ghost'"));

    const std::vector<std::pair<std::string, CatalogItemType>> types = {
        {"hat", CatalogItemType::InventoryItem}, {"starter", CatalogItemType::Bundle},
        {"box", CatalogItemType::Container},     {"runner", CatalogItemType::Unknown},
        {"ghost", CatalogItemType::Unknown},
    };
    for (const auto& [id, type] : types) EXPECT_EQ(_service->GetTypeForItem(id), type) << id;
}

TEST_F(EconomyServiceTest, RewardIconsComeFromTheCurrencyOrTheItem) {
    auto currency = [](CurrencyType type) {
        TitleDataReward r;
        r.IsCurrency = true;
        r.CurrencyType = type;
        return r;
    };
    // Takes an optional so that a reward with no ID and one with an empty ID can both be built;
    // the two must end in the same error.
    auto item = [](std::optional<std::string> id) {
        TitleDataReward r;
        r.CatalogItemID = std::move(id);
        return r;
    };
    struct Case {
        std::optional<TitleDataReward> reward;
        std::string icon;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {std::nullopt, "", "NULL titleDataReward passed into GetIconForReward"},
        {currency(CurrencyType::HC), "icon_hc", ""},
        {currency(CurrencyType::SC), "icon_sc", ""},
        {currency(CurrencyType::Unknown), "", "No icon for currency type Unknown"},
        {item(std::nullopt), "", "Reward is not a currency and has no CatalogItemID defined!"},
        {item(""), "", "Reward is not a currency and has no CatalogItemID defined!"},
        {item("box"), "icon_box", ""},
        {item("ghost"), "", "Could not find config with ID 'ghost'"},
    };
    for (const Case& c : cases) {
        // Each case gets its own capture, so an error logged by an earlier case can neither
        // satisfy nor spoil this one.
        vb::LogCapture log;
        // An empty optional becomes a null pointer here, which must give an empty icon and a
        // logged error.
        EXPECT_EQ(_service->GetIconForReward(c.reward ? &*c.reward : nullptr), c.icon);
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.Contains(c.logged, vb::LogLevel::Error)) << c.logged;
        } else {
            EXPECT_EQ(log.CountLevel(vb::LogLevel::Error), 0);
        }
    }
}

// FetchedRemoteItems tells that the attempt is over, not that items arrived: it is true here
// although the fetch failed.
TEST_F(EconomyServiceTest, TheCatalogueStepEndsAndMarksTheFetchAfterAFailureToo) {
    vb::hosted::FakeGameBackend backend;  // nothing scripted: the fetch fails
    backend.Install();
    bool ended = false;
    vb::StartRoutine(_service, [&]() -> vb::Routine {
        co_await _service->FetchItemsRoutine();
        ended = true;
    }());
    // Gives the routine at most three frames and stops as soon as it has ended, so a hang fails
    // the check below instead of blocking the run.
    for (int i = 0; i < 3 && !ended; ++i) vb::Engine::Step();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(_service->FetchedRemoteItems());
    // Exactly one call also shows that the failure was not followed by a retry within these
    // frames.
    ASSERT_EQ(backend.calls.size(), 1u);
}

// The catalogue step waited for an answer with no end: a backend that never answers held the online
// sequence for ever. It ends after the time-out, as after a failure, and a late answer changes nothing.
TEST_F(EconomyServiceTest, TheCatalogueStepEndsAfterItsTimeOutWhenTheBackendNeverAnswers) {
    vb::hosted::FakeGameBackend backend;
    backend.Install();
    // Set before the routine starts, so its request stays unanswered until ReleaseAll.
    backend.HoldAnswers(true);
    vb::LogCapture log;
    auto ended = std::make_shared<bool>(false);
    // The lambda captures nothing: its parameters are copied into the coroutine's frame and last
    // until it ends, while captures would die with the temporary lambda. The shared flag likewise
    // stays valid for as long as either side holds it.
    vb::StartRoutine(_service, [](EconomyService* service, std::shared_ptr<bool> done) -> vb::Routine {
        co_await service->FetchItemsRoutine();
        *done = true;
    }(_service, ended));
    // With a time-out of 10 s this is 600 frames. The routine must still be waiting after 570 and
    // be done by 630, which leaves 30 frames, half a second, of slack on either side.
    const int frames = static_cast<int>(EconomyService::cCatalogTimeoutSeconds * 60.0f);
    vb::Engine::StepFrames(frames - 30);
    EXPECT_FALSE(*ended) << "still within the time-out";
    vb::Engine::StepFrames(60);
    EXPECT_TRUE(*ended);
    EXPECT_TRUE(_service->FetchedRemoteItems());
    EXPECT_TRUE(log.Contains("The catalogue did not answer within 10 s", vb::LogLevel::Error));
    backend.ReleaseAll();
    vb::Engine::Step();
    EXPECT_TRUE(_service->FetchedRemoteItems());
}

TEST_F(EconomyServiceTest, AOneOffClaimAsksTheBackendOnceAndRunsOneCallback) {
    vb::hosted::FakeGameBackend backend;
    backend.Install();
    struct Case {
        bool loggedIn;
        std::string reply;
        int successes, failures;
    };
    const std::vector<Case> cases = {
        {false, "", 0, 1},
        {true, R"({"success": true})", 1, 0},
        {true, R"({"success": false, "pellowErrorCode": 1, "playFabErrorCode": null})", 0, 1},
        {true, "", 0, 1},  // unreachable
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // One backend serves all the cases, so its record is emptied first; otherwise the second
        // logged-in case would count two calls.
        backend.calls.clear();
        backend.loggedIn = c.loggedIn;
        // An empty reply stands for a transport error, any other for an answered call with that
        // body. An answered call can still be a failure, as the case with "success": false shows.
        backend.unhandledFunction =
            c.reply.empty()
                ? vb::hosted::FakeGameBackend::Answer::Error(vb::hosted::BackendErrorCode::ServiceUnavailable, "unreachable")
                : vb::hosted::FakeGameBackend::Answer::Ok(c.reply);
        int successes = 0, failures = 0;
        _service->OneOffRewards().ClaimOneOffReward(
            OneOffRewardType::Facebook, [&] { ++successes; }, [&](const PellowError&) { ++failures; });
        // No frame is stepped before the counts are read, so the callback has to run before
        // ClaimOneOffReward returns.
        EXPECT_EQ(successes, c.successes);
        EXPECT_EQ(failures, c.failures);
        if (c.loggedIn) {
            ASSERT_EQ(backend.calls.size(), 1u);
            EXPECT_EQ(backend.calls[0], R"(CheckRewardClaimState {"titleDataVersion":"development","rewardType":"Facebook"})");
        } else {
            // Without a login the claim fails locally, and the scripted answer is never asked for.
            EXPECT_TRUE(backend.calls.empty());
        }
    }
}

}  // namespace
}  // namespace Pellow::test
