/*
 * Plays the pinata screen from opening to closing and checks what the player sees, hears and is
 * credited. A container is opened either through PinataManager, which also spends it, or by
 * calling Show on the screen with contents of the test's choice. The tests that claim then tap
 * until the burst, let the boxes come out, and measure credits as the change in the shown counters
 * from values read just before the claim. Timings are counted in engine steps, 60 to the second,
 * so a tenth of a second is 6 frames.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "tests/ui/PinataScreenFixture.h"

namespace Pellow::test {
namespace {

class PinataScreenTest : public PinataScreenFixture {
protected:
    // Opens the container on the pinata screen as a declined offer or a plain container does.
    void Open(const std::string& id) {
        InventoryItem* item = Grant(id);
        ASSERT_NE(item, nullptr);
        economy->PinataManager().UnlockPinata(*item);
        vb::Engine::StepFrames(2);
        ASSERT_TRUE(screen->gameObject()->activeSelf());
    }
    // Builds an item with an id and its catalogue configuration but without granting it, so the
    // inventory does not change.
    static InventoryItem Item(const std::string& id) {
        vb::hosted::ItemInstance instance;
        instance.ItemId = id;
        return InventoryItem(instance, ServiceLocator::Service<EconomyService>::Get()->GetItemConfig(id));
    }
    // The frame (counted from now) at which each condition first holds, within `frames`.
    static std::vector<int> FramesUntil(std::vector<std::function<bool()>> conditions, int frames) {
        // -1 marks a condition that has not held yet, and is what the caller gets if it never
        // does.
        std::vector<int> at(conditions.size(), -1);
        // Conditions are tested before the step, so frame 0 is the state at the call. Only the
        // first frame is kept, even if a condition stops holding later. There is no early exit:
        // time moves on by `frames` + 1 steps whatever is found.
        for (int f = 0; f <= frames; ++f) {
            for (size_t i = 0; i < conditions.size(); ++i)
                if (at[i] < 0 && conditions[i]()) at[i] = f;
            vb::Engine::Step();
        }
        return at;
    }
};

TEST_F(PinataScreenTest, AHundredCoinsAndFiveGemsPopIntoTwoBoxesAndAreClaimedATenthApart) {
    Open("pinata_paper");
    EXPECT_FALSE(Inventory().ContainersInventory().Owns("pinata_paper")) << "opening uses the container up";
    ASSERT_EQ(screen->TitleDataRewards().size(), 2u);
    std::map<CurrencyType, int> amounts;
    // The rewards are shuffled, so they are compared by currency and not by position.
    for (const auto& r : screen->TitleDataRewards()) amounts[r.CurrencyType] = r.Amount;
    EXPECT_EQ(amounts, (std::map<CurrencyType, int>{{CurrencyType::SC, 100}, {CurrencyType::HC, 5}}));
    EXPECT_EQ(ShownBoxes(), 2) << "one box a reward, the others hidden";
    // A box can be active and still in Hidden mode, which is why ShownBoxes counts both before the
    // burst.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(screen->RewardBoxes()[i]->mode(), RewardBox::Mode::Hidden);
    EXPECT_FALSE(screen->ClaimButton()->interactable());
    EXPECT_FALSE(screen->CloseButton()->gameObject()->activeSelf());

    TapUntilBurst();
    ASSERT_TRUE(Pinata()->Exploded());
    RewardBox* first = screen->RewardBoxes()[0].get();
    RewardBox* second = screen->RewardBoxes()[1].get();
    std::vector<int> at = FramesUntil({[&] { return first->mode() == RewardBox::Mode::Detailed; },
                                       [&] { return second->mode() == RewardBox::Mode::Detailed; },
                                       [&] { return screen->ClaimButton()->interactable(); }},
                                      120);
    // Out for 0.4 s, then the jump of 0.5 s; the second box waits 0.1 s longer. The claim button after 1.5 s.
    EXPECT_NEAR(at[0], 54, 2);
    // At 60 steps a second 0.9 s is frame 54, 0.1 s is 6 frames and 1.5 s is frame 90. The gap
    // between the boxes is exact; the frames counted from the burst get two of slack.
    EXPECT_EQ(at[1] - at[0], 6);
    EXPECT_NEAR(at[2], 90, 2);

    // The opening has already paid the wallet, so its balance would not move at the claim; the
    // shown amounts do.
    const int coins = Shown(CurrencyType::SC), gems = Shown(CurrencyType::HC);
    UISounds::Clear();
    PressClaim();
    EXPECT_TRUE(screen->CloseButton()->gameObject()->activeSelf()) << "closing is offered once claiming starts";
    EXPECT_FALSE(screen->ClaimButton()->interactable());
    // The shuffle decides which currency comes first, so the gains of both are summed below: 100
    // or 5 means one box was claimed, 105 would mean both.
    const int firstCredit = screen->TitleDataRewards()[0].Amount;
    // The first box at once, at pitch 1; the second 0.1 s later, at 1.0594.
    vb::Engine::Step();
    EXPECT_EQ(Shown(CurrencyType::SC) - coins + Shown(CurrencyType::HC) - gems, firstCredit);
    // The pitch already stands at the next box's value: 1 + 0.0594 after one claim, 1 + 2 x 0.0594
    // = 1.1188 after two.
    EXPECT_NEAR(screen->Pitch(), 1.0594f, 1e-5f);
    Seconds(0.1f);
    EXPECT_EQ(Shown(CurrencyType::SC) - coins, 100);
    EXPECT_EQ(Shown(CurrencyType::HC) - gems, 5);
    EXPECT_NEAR(screen->Pitch(), 1.1188f, 1e-5f);
    EXPECT_EQ(UISounds::Count("RewardBoxVFX"), 2);
    EXPECT_EQ(UISounds::Count("ClaimButton"), 1);
    Seconds(1);
    EXPECT_EQ(Shown(CurrencyType::SC) - coins, 100) << "each reward once";

    screen->CloseButton()->onClick.Invoke();
    Seconds(0.5f);
    EXPECT_FALSE(environment->gameObject()->activeSelf()) << "closing switches the pinata scene off";
    EXPECT_EQ(environment->PinataNormalObject(), nullptr);
}

TEST_F(PinataScreenTest, HealthThreeBurstsOnTheThirdHitAndLaterTapsDoNothing) {
    Open("pinata_paper");
    ASSERT_NE(Pinata(), nullptr);
    EXPECT_TRUE(screen->HandImage()->activeSelf());
    struct Step {
        float health;
        bool exploded;
        int explodeSounds;
        int hitSounds;
    };
    // Each row is the state after one tap, and the sounds are running totals. Health falls from 3
    // by one a hit, the third hit bursts the pinata, and the last two rows repeat the third
    // because later taps must change nothing.
    const std::vector<Step> steps = {{2, false, 0, 1}, {1, false, 0, 2}, {0, true, 1, 3}, {0, true, 1, 3}, {0, true, 1, 3}};
    for (size_t i = 0; i < steps.size(); ++i) {
        TapPicture(0.5f, 0.5f);
        EXPECT_FALSE(screen->HandImage()->activeSelf());
        EXPECT_FLOAT_EQ(Pinata()->Health(), steps[i].health) << "tap " << i + 1;
        EXPECT_EQ(Pinata()->Exploded(), steps[i].exploded) << "tap " << i + 1;
        EXPECT_EQ(UISounds::Count("PinataExplode"), steps[i].explodeSounds) << "tap " << i + 1;
        EXPECT_EQ(UISounds::Count("PinataHitVariation"), steps[i].hitSounds) << "tap " << i + 1;
    }
    // The burst object stays the active one, so it can still be asked for its state; its model is
    // switched off and its joint is null.
    EXPECT_FALSE(Pinata()->PinataModel()->gameObject()->activeSelf()) << "the burst pinata is gone";
    EXPECT_EQ(Pinata()->PinataJoint(), nullptr) << "and its rope let go";
}

TEST_F(PinataScreenTest, ATapThatMissesHidesTheHandAndIsNoHit) {
    Open("pinata_paper");
    Seconds(0.5f);
    // Near the upper left corner: inside the picture, but beside the pinata.
    TapPicture(0.03f, 0.97f);
    EXPECT_FALSE(screen->HandImage()->activeSelf());
    EXPECT_FLOAT_EQ(Pinata()->Health(), 3);
    EXPECT_EQ(UISounds::Count("PinataHitVariation"), 0);
    EXPECT_EQ(UISounds::Count("haptic:Medium"), 0);
    // A hit in the middle shows that the silence before came from the miss and not from taps being
    // ignored.
    TapPicture(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(Pinata()->Health(), 2);
    EXPECT_EQ(UISounds::Count("haptic:Medium"), 1);
}

TEST_F(PinataScreenTest, CurrencyCodesThatAreNoCurrencyAreLoggedAndSkipped) {
    CatalogContainerConfig container;
    container.ContainerType = ContainerType::Pinata;
    // Borrowed from a real pinata, so that the currency codes are the only odd thing about this
    // container.
    container.PinataConfig = Container("pinata_golden")->PinataConfig;
    // The match is exact: a digit is not read as an enum's number, and case counts, so the 9 of
    // "sc" is not added to the 100 of "SC".
    container.Container.VirtualCurrencyContents = {{"SC", 100}, {"XP", 7}, {"7", 3}, {"Unknown", 2}, {"", 1}, {"sc", 9}};
    vb::LogCapture log;
    screen->Show(&container, {});
    std::vector<TitleDataReward> rewards = screen->TitleDataRewards();
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].CurrencyType, CurrencyType::SC);
    EXPECT_EQ(rewards[0].Amount, 100);
    for (const char* code : {"XP", "7", "Unknown", "", "sc"})
        EXPECT_TRUE(log.Contains(std::string("Could not convert currency '") + code + "' into an enum")) << code;
    EXPECT_EQ(ShownBoxes(), 1);
}

TEST_F(PinataScreenTest, AnItemWithoutAConfigurationHidesItsBoxAndTheRestIsClaimed) {
    CatalogContainerConfig* container = Container("pinata_paper");
    vb::hosted::ItemInstance ghost;
    ghost.ItemId = "ghost_item";
    vb::LogCapture log;
    screen->Show(container, {InventoryItem(ghost, nullptr), Item("pinata_golden")});
    // The container's two currencies and the two items passed in make four.
    ASSERT_EQ(screen->TitleDataRewards().size(), 4u);
    EXPECT_EQ(ShownBoxes(), 4) << "hidden boxes show nothing yet, so the unknown item is not looked up";
    TapUntilBurst();
    // Long enough for the boxes to open and the claim button to become pressable. The ghost item
    // is looked up only now, and its box goes from shown to hidden, which leaves three.
    Seconds(2);
    EXPECT_TRUE(log.Contains("ERROR: Could not locate the item 'ghost_item', hiding the reward box"));
    EXPECT_EQ(ShownBoxes(), 3);
    const int coins = Shown(CurrencyType::SC), gems = Shown(CurrencyType::HC);
    PressClaim();
    Seconds(1);
    EXPECT_EQ(Shown(CurrencyType::SC) - coins, 100);
    EXPECT_EQ(Shown(CurrencyType::HC) - gems, 5);
    EXPECT_EQ(UISounds::Count("RewardBoxVFX"), 3) << "the hidden box is not claimed";
}

// The container is spent at the opening: rewards that found no box are credited after the boxes, a
// tenth of a second apart, as the boxes are.
TEST_F(PinataScreenTest, RewardsPastTheBoxesAreCreditedAfterThemAtTheSamePace) {
    CatalogContainerConfig* container = Container("pinata_paper");
    // Five items and two currencies make seven rewards, three more than there are boxes.
    std::vector<InventoryItem> items(5, Item("pinata_golden"));
    const size_t boxes = screen->RewardBoxes().size();
    // A seed whose shuffle leaves both currencies past the boxes.
    int beyond = 0;
    // Each Show shuffles anew from the seed, and `beyond` counts the currencies that landed past
    // the boxes. The loop ends on the first seed that puts both there, leaving that showing on the
    // screen for the rest of the test.
    for (uint32_t seed = 1; seed < 500 && beyond < 2; ++seed) {
        vb::Random::InitState(seed);
        screen->Show(container, items);
        beyond = 0;
        for (size_t i = boxes; i < screen->TitleDataRewards().size(); ++i)
            beyond += screen->TitleDataRewards()[i].IsCurrency;
    }
    ASSERT_EQ(beyond, 2);
    ASSERT_EQ(screen->TitleDataRewards().size(), boxes + 3);
    TapUntilBurst();
    Seconds(2);
    const int coins = Shown(CurrencyType::SC), gems = Shown(CurrencyType::HC);
    UISounds::Clear();
    PressClaim();
    auto credited = [&] { return (Shown(CurrencyType::SC) - coins) + (Shown(CurrencyType::HC) - gems); };
    std::vector<int> at = FramesUntil({[&] { return credited() > 0; }, [&] { return credited() == 105; }}, 90);
    // The boxes take 0.1 s each (items were granted with the opening); then the two currencies.
    EXPECT_EQ(at[0], static_cast<int>(boxes) * 6);
    // With four boxes the credits fall on frames 24 and 30. The third reward past the boxes is an
    // item: it takes no tenth of its own and adds no sound or pitch step, so the counts below are
    // boxes + 2 and not boxes + 3.
    EXPECT_EQ(at[1] - at[0], 6);
    EXPECT_EQ(Shown(CurrencyType::SC) - coins, 100);
    EXPECT_EQ(Shown(CurrencyType::HC) - gems, 5);
    EXPECT_EQ(UISounds::Count("RewardBoxVFX"), static_cast<int>(boxes) + 2);
    EXPECT_NEAR(screen->Pitch(), 1.0f + 0.0594f * static_cast<float>(boxes + 2), 1e-4f);
}

TEST_F(PinataScreenTest, AContainerThatIsNoPinataOpensNothing) {
    // Granted, so that it is the container's type and not a missing item that stops the opening.
    Inventory().ContainersInventory().GrantLocally("character_default", 1);
    InventoryItem character = Item("character_default");
    vb::LogCapture log;
    // TryOpenPinata may lead to the upgrade offer as well as to the pinata screen, so both have to
    // stay hidden, and no spinner may be left on.
    economy->PinataManager().TryOpenPinata(character);
    vb::Engine::StepFrames(2);
    EXPECT_TRUE(log.Contains("Trying to open a pinata but a container that is not a pinata is passed in 'character_default'"));
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    EXPECT_FALSE(offer->gameObject()->activeSelf());
    EXPECT_FALSE(SpinnerShown());
}

// A pinata container whose tier has no pinata: nothing to hit, but the screen can be closed.
TEST_F(PinataScreenTest, AContainerWithoutAPinataCanStillBeClosed) {
    // PinataConfig is left unset, which is what the logged message reports.
    CatalogContainerConfig container;
    container.ContainerType = ContainerType::Pinata;
    container.Container.VirtualCurrencyContents = {{"SC", 100}};
    vb::LogCapture log;
    screen->Show(&container, {});
    EXPECT_TRUE(log.Contains("Trying to create a pinata without a pinata configuration"));
    EXPECT_EQ(Pinata(), nullptr);
    // Tapping with no pinata must do no harm. In an ordinary opening the close button appears only
    // once claiming starts; here it has to be there without a burst or a claim.
    TapPicture(0.5f, 0.5f);
    ASSERT_TRUE(screen->CloseButton()->gameObject()->activeSelf());
    screen->CloseButton()->onClick.Invoke();
    Seconds(0.5f);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Pellow::test
