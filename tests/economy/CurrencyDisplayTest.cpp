/*
 * Checks the currency display from the arithmetic of an award up to the counters the player sees.
 * CurrencyVFX splits an amount into coins with whole shares, a burst reports each share as its
 * coin lands, and the counter moves its shown number with those reports while the wallet's balance
 * has already changed. The fixture supplies a canvas, the display prefab and a fixed random seed;
 * tests that need a wallet start one, award or spend, and step frames until the counter has no
 * active burst. Other tests drive a burst, a DooberCoin or a popout directly, without the wallet.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "economy/wallet/CurrencyService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/services/Service.h"
#include "foundation/titledata/PellowTitleData.h"
#include "foundation/titledata/TitleDataService.h"
#include "tests/support/EngineFixture.h"
#include "ui/currency/CoinCountPopout.h"
#include "ui/currency/CurrencyDisplay.h"
#include "ui/currency/CurrencyUI.h"
#include "ui/currency/CurrencyVFX.h"
#include "ui/currency/DooberCoin.h"

namespace Pellow::test {
namespace {

using ServiceLocator::Service;

// An amount is divided by its coin count and the remainder is handed out one unit each to the
// first coins. For 100 and 30 coins that is 3 with 10 left over: ten coins carry 4 and twenty
// carry 3, 40 + 60 = 100. In the table the count follows the amount up to 16, then grows more
// slowly and stays at 30 from 45 on. Zero and a loss both use a single coin carrying the whole
// amount.
TEST(CurrencyVFXCounts, CoinsAndSharesForAnAmount) {
    struct Case {
        int gained, coins, larger, largerShare, smallerShare;
    };
    // larger: how many coins carry the larger share.
    const std::vector<Case> cases{
        {1, 1, 0, 0, 1},      {15, 15, 0, 0, 1},     {16, 16, 0, 0, 1},     {17, 16, 1, 2, 1},
        {18, 16, 2, 2, 1},    {19, 17, 2, 2, 1},     {20, 17, 3, 2, 1},     {25, 20, 5, 2, 1},
        {44, 29, 15, 2, 1},   {45, 30, 15, 2, 1},    {100, 30, 10, 4, 3},   {1000, 30, 10, 34, 33},
        {0, 1, 0, 0, 0},      {-300, 1, 0, 0, -300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gained);
        EXPECT_EQ(CurrencyVFX::ParticleCount(c.gained), c.coins);
        std::vector<int> shares = CurrencyVFX::Increments(c.gained);
        // Fatal on a mismatch, because the loop below takes its expected shares from the position
        // within this count.
        ASSERT_EQ(static_cast<int>(shares.size()), c.coins);
        int sum = 0;
        for (size_t i = 0; i < shares.size(); ++i) {
            EXPECT_EQ(shares[i], static_cast<int>(i) < c.larger ? c.largerShare : c.smallerShare) << "coin " << i;
            sum += shares[i];
        }
        // The shares must add up exactly, or a counter that sums them would end beside the
        // balance.
        EXPECT_EQ(sum, c.gained);
    }
}

// The currency display from its prefab on a portrait canvas, with the wallet bound to it.
class CurrencyDisplayTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        vb::Random::InitState(7);
        auto titleData = std::make_shared<PellowTitleData>();
        titleData->Features.EconomyFeatures.HasSoftCurrency = true;
        // Off here, so tests can tell a counter switched on by owned currency from one switched on
        // by title data.
        titleData->Features.EconomyFeatures.HasHardCurrency = false;
        TitleDataService::SetPellowTitleData(titleData);
        _canvas = vb::GameObject::Create("UI");
        auto* rt = _canvas->AddComponent<vb::RectTransform>();
        rt->SetSizeDelta({1080, 1920});
        _canvas->AddComponent<vb::Canvas>();
        // Half the canvas size. With a centred pivot the canvas then covers 0 to 1080 by 0 to 1920
        // in world units, so the points passed to awards read as positions from its bottom left
        // corner.
        _canvas->transform()->SetPosition({540, 960, 0});
        vb::GameObject* display = vb::SceneFile::InstantiatePrefab("CurrencyDisplay", _canvas->transform());
        EXPECT_NE(display, nullptr);
        // A missing prefab leaves this null. Soft() and IconPosition() dereference it, so they
        // need a prefab that loaded.
        _display = display ? display->GetComponent<CurrencyDisplay>() : nullptr;
    }
    void TearDown() override {
        // Title data is held statically, so it is cleared to keep one test's features out of the
        // next.
        TitleDataService::SetPellowTitleData(nullptr);
        EngineFixture::TearDown();
    }

    // Sets the opening balance before the first frame, then steps once so that the wallet and the
    // counters have found each other. On return the counter shows the opening balance without any
    // coins having flown.
    CurrencyService* StartWallet(int soft) {
        _wallet = vb::GameObject::Create("Wallet")->AddComponent<CurrencyService>();
        _wallet->Refresh({{"SC", soft}, {"HC", 0}});
        vb::Engine::Step();
        return _wallet;
    }
    CurrencyUI* Soft() const { return _display->SoftCurrencyUI(); }
    vb::Vector3 IconPosition() const { return Soft()->icon()->transform()->position(); }
    // Frames until no burst of the counter flies, at most `seconds` of game time.
    int RunUntilLanded(CurrencyUI* counter, float seconds, std::vector<int>* shown = nullptr) {
        int frames = 0;
        // Counts at 60 frames a second, so 3 seconds allow 180 frames. A return value equal to
        // that limit means the time may have run out; with no burst flying it returns 0 without
        // stepping.
        for (; frames < static_cast<int>(seconds * 60) && counter->activeBursts() > 0; ++frames) {
            vb::Engine::Step();
            // Sampled after each step, so the list holds one shown value per frame, repeats
            // included.
            if (shown) shown->push_back(counter->ShownValue());
        }
        return frames;
    }

    vb::GameObject* _canvas = nullptr;
    CurrencyDisplay* _display = nullptr;
    CurrencyService* _wallet = nullptr;
};

TEST_F(CurrencyDisplayTest, PrefabWiresBothCountersAndFeaturesChooseWhichShow) {
    ASSERT_NE(_display, nullptr);
    // The service lookup below is made after one frame, when the display has had its chance to
    // register.
    vb::Engine::Step();
    EXPECT_EQ(Service<CurrencyDisplay>::Get(), _display);
    ASSERT_NE(Soft(), nullptr);
    ASSERT_NE(_display->HardCurrencyUI(), nullptr);
    EXPECT_EQ(Soft()->currencyType(), CurrencyType::SC);
    EXPECT_EQ(_display->HardCurrencyUI()->currencyType(), CurrencyType::HC);
    EXPECT_NE(Soft()->currencyText(), nullptr);
    EXPECT_NE(Soft()->icon(), nullptr);
    EXPECT_TRUE(_display->IsShown());
    EXPECT_TRUE(Soft()->gameObject()->activeInHierarchy());
    // Hard currency is off in this title data: hidden even while the container shows.
    EXPECT_FALSE(_display->HardCurrencyUI()->gameObject()->activeInHierarchy());
    // Hiding works on the container above the counters, which is why these checks ask for activity
    // in the hierarchy and not for the counter's own flag.
    _display->Hide();
    EXPECT_FALSE(Soft()->gameObject()->activeInHierarchy());
    _display->Show();
    EXPECT_TRUE(Soft()->gameObject()->activeInHierarchy());
}

TEST_F(CurrencyDisplayTest, AwardCountsTheNumberUpAsCoinsLandOnTheIcon) {
    auto* wallet = StartWallet(500);
    ASSERT_EQ(wallet->SoftCurrencyUI(), Soft());
    EXPECT_EQ(Soft()->ShownValue(), 500);

    const vb::Vector3 earnedAt{300, 700, 0};
    wallet->AwardCurrency(CurrencyType::SC, 10, earnedAt);
    // The balance changes at once; only the shown number waits for the coins.
    EXPECT_EQ(wallet->SoftCurrency(), 510);
    ASSERT_EQ(Soft()->activeBursts(), 1);
    // The number waits for the coins: they spread for their first second.
    vb::Engine::StepFrames(50);
    EXPECT_EQ(Soft()->ShownValue(), 500);

    std::vector<int> shown;
    // Ten units make ten coins of 1 each, so the number can pass through 501 to 509. The same ten
    // updates raise the pitch nine times above its starting 1.0, which the last check allows a
    // small rounding error.
    int frames = RunUntilLanded(Soft(), 3.0f, &shown);
    EXPECT_LT(frames, 3 * 60) << "coins never landed";
    // A few frames beyond the last landing let the shown number settle before it is compared.
    vb::Engine::StepFrames(5);
    EXPECT_EQ(Soft()->ShownValue(), 510);
    EXPECT_EQ(Soft()->currentValue(), 510);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "the count went backwards";
    // It climbed through the numbers in between rather than jumping to the end.
    EXPECT_GT(std::count_if(shown.begin(), shown.end(), [](int v) { return v > 500 && v < 510; }), 0);
    // One rising note per count update within the award.
    EXPECT_GT(Soft()->pitch(), 1.0f + 9 * CurrencyUI::cPitchIncrement - 1e-4f);
}

TEST_F(CurrencyDisplayTest, CoinsFlyFromWhereTheyWereEarnedToTheIconAndReportTheirShares) {
    vb::Engine::Step();
    CurrencyVFX* burst = nullptr;
    {
        auto* go = vb::GameObject::Create("Burst");
        go->transform()->SetParent(_canvas->transform(), false);
        auto* rt = go->AddComponent<vb::RectTransform>();
        // Anchors at opposite corners with no size difference stretch the burst over the whole
        // canvas.
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
        burst = go->AddComponent<CurrencyVFX>();
    }
    const vb::Vector3 start{200, 400, 0}, target = IconPosition();
    std::vector<int> landed;
    std::vector<int> completions;
    // The first callback receives a share per landed coin, the second the final value 525 once.
    // Both write to lists, so order and repetition can be checked afterwards.
    int count = burst->PlayVFX(525, 25, start, target, [&](int share) { landed.push_back(share); },
                               [&](int value) {
                                   completions.push_back(value);
                                   EXPECT_EQ(landed.size(), 20u) << "completion before the last coin";
                               });
    EXPECT_EQ(count, 20);
    // No frame has been stepped yet: of the 20 coins announced only the first exists, and the
    // others are emitted over later frames.
    ASSERT_EQ(burst->particles().size(), 1u);
    EXPECT_LT(vb::Vector3::Distance(burst->WorldPosition(burst->particles()[0]), start), 13.0f);

    // Starts far out of range, so the last check also fails if no coin ever reaches an age of one
    // second.
    float closestBeforeLanding = 1e9f;
    for (int frame = 0; frame < 4 * 60 && completions.empty(); ++frame) {
        vb::Engine::Step();
        // A coin's age is its starting lifetime minus what remains. Only coins at least one second
        // old are measured, since before that they are still spreading.
        for (const auto& p : burst->particles())
            if (p.startLifetime - p.remainingLifetime >= 1.0f)
                closestBeforeLanding = std::min(closestBeforeLanding,
                                                vb::Vector3::Distance(burst->WorldPosition(p), target));
    }
    // Compares order as well as amounts: 25 over 20 coins gives five shares of 2 followed by
    // fifteen of 1.
    EXPECT_EQ(landed, CurrencyVFX::Increments(25));
    EXPECT_EQ(completions, (std::vector<int>{525}));
    EXPECT_TRUE(burst->particles().empty());
    // A finished burst switches its own object off.
    EXPECT_FALSE(burst->gameObject()->activeSelf());
    // Coins in the pull close in on the icon before they are counted.
    EXPECT_LT(closestBeforeLanding, 400.0f);
}

TEST_F(CurrencyDisplayTest, SpendingDropsTheNumberWhenItsCoinArrives) {
    auto* wallet = StartWallet(510);
    ASSERT_TRUE(wallet->TrySpendCurrency(CurrencyType::SC, 300, {540, 300, 0}));
    EXPECT_EQ(wallet->SoftCurrency(), 210);
    vb::Engine::StepFrames(30);
    // Half a second in, the coin is still flying and the old number stands, though the wallet
    // already holds 210.
    EXPECT_EQ(Soft()->ShownValue(), 510);
    // A loss travels as one coin, so the number falls by the full 300 when it arrives. The next
    // spend of 300 exceeds the remaining 210 and is refused.
    RunUntilLanded(Soft(), 3.0f);
    vb::Engine::StepFrames(5);
    EXPECT_EQ(Soft()->ShownValue(), 210);
    // A refused spend sends no coin.
    EXPECT_FALSE(wallet->TrySpendCurrency(CurrencyType::SC, 300, {540, 300, 0}));
    EXPECT_EQ(Soft()->activeBursts(), 0);
}

TEST_F(CurrencyDisplayTest, TwoAwardsInOneFrameEndAtTheBalanceAfterBothAndBurstsArePooled) {
    auto* wallet = StartWallet(500);
    wallet->AwardCurrency(CurrencyType::SC, 10, {100, 100, 0});
    // No frame passes between the two awards, so their bursts overlap. The number must end at 500
    // + 10 + 10 = 520 and not at the 510 that the first award alone would give.
    wallet->AwardCurrency(CurrencyType::SC, 10, {900, 100, 0});
    EXPECT_EQ(Soft()->activeBursts(), 2);
    RunUntilLanded(Soft(), 3.5f);
    vb::Engine::StepFrames(5);
    EXPECT_EQ(Soft()->ShownValue(), 520);
    EXPECT_EQ(Soft()->currentValue(), 520);

    // An award of nothing still counts as one coin with a share of 0, so it can exercise the pool
    // without changing the balance. A newly built burst would raise the pool's count to 3.
    wallet->AwardCurrency(CurrencyType::SC, 0, {100, 100, 0});
    EXPECT_EQ(Soft()->pooledBursts(), 2) << "a finished burst is reused";
    RunUntilLanded(Soft(), 3.0f);
    vb::Engine::StepFrames(5);
    EXPECT_EQ(Soft()->ShownValue(), 520);
}

TEST_F(CurrencyDisplayTest, AHiddenCounterTakesTheBalanceAtOnce) {
    auto* wallet = StartWallet(100);
    CurrencyUI* hard = _display->HardCurrencyUI();
    ASSERT_EQ(wallet->HardCurrencyUI(), hard);
    // Hidden with the whole display (owned gems switch the counter itself on).
    _display->Hide();
    wallet->AwardCurrency(CurrencyType::HC, 5, {100, 100, 0});
    // Checked without stepping a frame: with nobody to see the coins, the counter takes the new
    // balance directly and builds no burst.
    EXPECT_EQ(hard->ShownValue(), 5);
    EXPECT_EQ(hard->pooledBursts(), 0);
}

TEST_F(CurrencyDisplayTest, DooberCoinBurstsNearItsStartThenLandsOnTheTarget) {
    const float canvasScale = 0.5f;
    // The spread point is random, so several seeds are tried; each one is set before the coin is
    // created to make its path repeatable.
    for (uint32_t seed : {1u, 2u, 3u, 99u}) {
        SCOPED_TRACE(seed);
        vb::Random::InitState(seed);
        vb::GameObject* go = vb::SceneFile::InstantiatePrefab("DooberCoin", _canvas->transform());
        ASSERT_NE(go, nullptr);
        auto* coin = go->GetComponent<DooberCoin>();
        const vb::Vector3 start{300, 500, 0}, end = IconPosition();
        int landed = 0;
        coin->Doober(start, end, canvasScale, [&] { ++landed; });
        EXPECT_TRUE(coin->Doobering());
        EXPECT_TRUE(go->activeSelf());
        EXPECT_LT(vb::Vector3::Distance(go->transform()->position(), start), 0.01f);
        bool reachedSpread = false;
        for (int frame = 0; frame < 3 * 60 && coin->Doobering(); ++frame) {
            vb::Engine::Step();
            // The flight may end within this step, so it is tested again before the position
            // counts. The narrow tolerance needs a frame on which the coin is at its spread point,
            // not merely passing near it.
            if (coin->Doobering() && vb::Vector3::Distance(coin->spreadPoint(), go->transform()->position()) < 0.01f)
                reachedSpread = true;
        }
        EXPECT_TRUE(reachedSpread) << "the coin flew straight to the end";
        // The spread radius scales with the canvas: 150 * 0.5 = 75 units at most from the start.
        EXPECT_LE(vb::Vector3::Distance(coin->spreadPoint(), start), 150 * canvasScale);
        EXPECT_FALSE(coin->Doobering());
        EXPECT_EQ(landed, 1);
        EXPECT_FALSE(go->activeSelf());
        EXPECT_LT(vb::Vector3::Distance(go->transform()->position(), end), 0.01f);
        // Removed at once so that no coin from this seed is left on the canvas for the next.
        vb::DestroyImmediate(go);
    }
}

TEST_F(CurrencyDisplayTest, CoinCountPopoutPopsOvershootsAndFades) {
    vb::GameObject* go = vb::SceneFile::InstantiatePrefab("CoinPopout", _canvas->transform());
    ASSERT_NE(go, nullptr);
    auto* popout = go->GetComponent<CoinCountPopout>();
    ASSERT_NE(popout->canvasGroup(), nullptr);
    // Reset leaves the popout invisible; Init then sets the text and the half-size starting scale
    // before any frame runs.
    popout->Reset();
    EXPECT_EQ(popout->canvasGroup()->alpha(), 0.0f);
    popout->Init(25);
    EXPECT_EQ(popout->coinCount()->text(), "+25");
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.5f);
    float largest = 0;
    // Half a second of frames. The peak is recorded on each one because the scale has come back to
    // 1 by the end, and the final value alone would not show the overshoot.
    for (int i = 0; i < 30; ++i) {
        vb::Engine::Step();
        largest = std::max(largest, go->transform()->localScale().x);
    }
    EXPECT_GT(largest, 1.0f) << "the pop overshoots full size";
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(popout->canvasGroup()->alpha(), 1.0f, 1e-3f);
    vb::Engine::StepFrames(55);  // 1.4 s: still waiting to fade
    EXPECT_NEAR(popout->canvasGroup()->alpha(), 1.0f, 1e-3f);
    vb::Engine::StepFrames(35);  // 2.0 s: half way through the fade
    EXPECT_GT(popout->canvasGroup()->alpha(), 0.2f);
    EXPECT_LT(popout->canvasGroup()->alpha(), 0.8f);
    // 30 + 55 + 35 + 35 = 155 frames, about 2.6 seconds after Init, when the fade has finished.
    vb::Engine::StepFrames(35);
    EXPECT_NEAR(popout->canvasGroup()->alpha(), 0.0f, 1e-3f);
}

// Shipped title data leaves the hard counter off while daily days, pinatas and the social-login reward
// pay hard currency: owned, it shows.
TEST_F(CurrencyDisplayTest, TheHardCounterShowsOnceHardCurrencyIsOwned) {
    CurrencyService* wallet = StartWallet(40);
    vb::Engine::Step();
    CurrencyUI* hard = _display->HardCurrencyUI();
    ASSERT_NE(hard, nullptr);
    EXPECT_FALSE(hard->gameObject()->activeSelf()) << "none owned, none shown";
    // Crediting changes the balance and switches the counter on without a frame in between; the
    // coins are started separately by ShowCredited.
    ASSERT_TRUE(wallet->Credit(CurrencyType::HC, 5));
    EXPECT_TRUE(hard->gameObject()->activeSelf());
    wallet->ShowCredited(CurrencyType::HC, 5, {});
    RunUntilLanded(hard, 3.0f);
    EXPECT_EQ(hard->ShownValue(), 5);
    // A later start with gems in the record shows the counter from the first frame.
    vb::Destroy(wallet->gameObject());
    // Destroy takes effect with the frame, so one is stepped before the features are applied
    // again. With the wallet gone, title data alone decides and the counter goes off.
    vb::Engine::Step();
    _display->ApplyFeatures();
    EXPECT_FALSE(hard->gameObject()->activeSelf());
    auto* again = vb::GameObject::Create("Wallet")->AddComponent<CurrencyService>();
    // The owned gems are in the balance before the new wallet's first frame, so a single step is
    // enough to show the counter, with no award needed.
    again->Refresh({{"SC", 40}, {"HC", 5}});
    vb::Engine::Step();
    EXPECT_TRUE(hard->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Pellow::test
