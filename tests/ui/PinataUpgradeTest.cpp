/*
 * Drives the pinata upgrade flow from the offer to the opened screen, with a fake backend whose
 * answers each test can release, fail or hold back. Opening the paper pinata brings up the offer;
 * declining opens that pinata, while accepting swaps the container in the inventory, waits for a
 * refresh, plays the upgrade scene and then opens the golden one. The tests press the real buttons
 * and step the engine, then look at the screens, the spinner, the inventory, the cameras and the
 * logged sounds. The backend's inventory has to be prepared before the upgrade button is pressed,
 * because the press starts the refresh.
 */
#include <map>
#include <string>
#include <vector>

#include "rendering/cameras/MainCameraController.h"
#include "tests/ui/PinataScreenFixture.h"

namespace Pellow::test {
namespace {

class PinataUpgradeTest : public PinataScreenFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because it provides `game`, which takes the camera
        // controller below. The closing step gives the new camera one frame in the scene before a
        // test starts.
        PinataScreenFixture::SetUp();
        vb::GameObject* go = vb::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        mainCamera = go->AddComponent<vb::Camera>();
        game->SetCameraController(go->AddComponent<MainCameraController>());
        vb::Engine::Step();
    }
    // Opens the upgradable paper pinata: the offer shows first.
    void OpenOffer() {
        InventoryItem* item = Grant("pinata_paper");
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's own
        // checks still run afterwards.
        ASSERT_NE(item, nullptr);
        economy->PinataManager().TryOpenPinata(*item);
        vb::Engine::Step();
        ASSERT_TRUE(offer->Showing());
        ASSERT_FALSE(screen->gameObject()->activeSelf()) << "nothing opens before the player chooses";
    }
    // The backend's inventory as the upgrade leaves it: the golden pinata.
    void BackendHoldsTheGoldenPinata() {
        // The clear leaves the golden pinata as the backend's sole item, so a refresh that answers
        // cannot bring the paper one back.
        backend.inventory.clear();
        backend.GrantItem("pinata_golden", "Pinata");
    }
    // Rewards that are not currencies are skipped, and a currency listed twice keeps its last
    // amount rather than the sum.
    std::map<CurrencyType, int> ScreenCurrencies() const {
        std::map<CurrencyType, int> out;
        for (const auto& r : screen->TitleDataRewards())
            if (r.IsCurrency) out[r.CurrencyType] = r.Amount;
        return out;
    }

    vb::Camera* mainCamera = nullptr;
};

TEST_F(PinataUpgradeTest, DecliningOpensTheOldPinataWithItsOwnContents) {
    OpenOffer();
    offer->DeclineButton()->onClick.Invoke();
    vb::Engine::StepFrames(2);
    EXPECT_FALSE(offer->Showing());
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    // The paper pinata's own contents, 100 and 5, differ in both currencies from the golden one's
    // 500 and 25, so opening the wrong pinata cannot pass.
    EXPECT_EQ(ScreenCurrencies(), (std::map<CurrencyType, int>{{CurrencyType::SC, 100}, {CurrencyType::HC, 5}}));
    EXPECT_FALSE(Inventory().ContainersInventory().Owns("pinata_paper"));
    EXPECT_FALSE(Inventory().ContainersInventory().Owns("pinata_golden"));
    EXPECT_FALSE(upgrade->gameObject()->activeSelf());
    EXPECT_FALSE(SpinnerShown());
}

// However the inventory's refresh answers (at once, late, never, with the player logged out), an
// accepted upgrade ends on the upgraded pinata's screen with the spinner hidden.
TEST_F(PinataUpgradeTest, AnAcceptedUpgradeEndsOnTheUpgradedPinataWithTheSpinnerHidden) {
    enum class Refresh { AtOnce, AfterASecond, Never, LoggedOut };
    // The four cases share one fixture, so each pass has to leave the screens and the backend as
    // the next one expects them.
    for (Refresh refresh : {Refresh::AtOnce, Refresh::AfterASecond, Refresh::Never, Refresh::LoggedOut}) {
        SCOPED_TRACE(static_cast<int>(refresh));
        BackendHoldsTheGoldenPinata();
        backend.loggedIn = refresh != Refresh::LoggedOut;
        // Held answers wait for the test: the late case lets one through by hand after a second,
        // and the case without an answer leaves it pending until the clean-up at the end of the
        // pass.
        backend.HoldAnswers(refresh == Refresh::AfterASecond || refresh == Refresh::Never);
        OpenOffer();
        offer->UpgradeButton()->onClick.Invoke();
        // No frame has run since the press, so both checks show that the containers are swapped at
        // once, whichever way the refresh goes.
        EXPECT_FALSE(Inventory().ContainersInventory().Owns("pinata_paper")) << "the old pinata is used up";
        EXPECT_TRUE(Inventory().ContainersInventory().Owns("pinata_golden"));
        if (refresh == Refresh::AfterASecond) {
            Seconds(1);
            EXPECT_TRUE(SpinnerShown()) << "waiting for the refresh";
            EXPECT_TRUE(backend.Succeed("GetUserInventory"));
        }
        // At most the refresh wait, then the upgrade scene's 7 s.
        bool sceneSeen = false;
        // 60 * 14 is 840 frames, 14 s at 60 frames a second. The loop ends as soon as the screen
        // opens and otherwise gives up, leaving the ASSERT below to report it.
        for (int f = 0; f < 60 * 14 && !screen->gameObject()->activeSelf(); ++f) {
            vb::Engine::Step();
            // The scene is off again by the time the loop ends, so its appearance is gathered
            // frame by frame.
            sceneSeen |= upgrade->gameObject()->activeSelf();
        }
        EXPECT_TRUE(sceneSeen) << "the upgrade scene played";
        ASSERT_TRUE(screen->gameObject()->activeSelf()) << "the upgraded pinata opened";
        EXPECT_FALSE(SpinnerShown());
        EXPECT_FALSE(upgrade->gameObject()->activeSelf());
        EXPECT_EQ(ScreenCurrencies(), (std::map<CurrencyType, int>{{CurrencyType::SC, 500}, {CurrencyType::HC, 25}}));
        ASSERT_NE(Pinata(), nullptr);
        EXPECT_FLOAT_EQ(Pinata()->Health(), 5) << "the golden pinata hangs there";
        EXPECT_FALSE(Inventory().ContainersInventory().Owns("pinata_golden")) << "and its container is used up";
        // Ten quiet seconds give a leftover timer from the refresh wait the chance to bring the
        // spinner back.
        Seconds(10);
        EXPECT_FALSE(SpinnerShown());
        screen->Hide();
        // Holding is switched off before the pending answers are released, and thirty frames let
        // their effects play out, so that the request left unanswered in one pass does not reach
        // into the next.
        backend.HoldAnswers(false);
        backend.ReleaseAll();
        vb::Engine::StepFrames(30);
    }
}

TEST_F(PinataUpgradeTest, AFailedRefreshOrUpgradeHidesTheSpinnerAndOpensNothing) {
    // A refresh that fails: the upgraded pinata stays in the inventory for later.
    backend.HoldAnswers(true);
    OpenOffer();
    offer->UpgradeButton()->onClick.Invoke();
    // The answers are held, so the refresh is still pending here and the test can choose to fail
    // it.
    ASSERT_TRUE(backend.Fail("GetUserInventory", "down"));
    vb::Engine::Step();
    EXPECT_FALSE(SpinnerShown());
    Seconds(8);
    EXPECT_FALSE(upgrade->gameObject()->activeSelf());
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    EXPECT_TRUE(Inventory().ContainersInventory().Owns("pinata_golden"));
    EXPECT_FALSE(SpinnerShown()) << "the refresh wait ending later changes nothing";

    // An upgrade the inventory refuses: the offered pinata is no longer owned.
    InventoryItem* item = Grant("pinata_paper");
    ASSERT_NE(item, nullptr);
    // The offer gets a copy, which stays valid whatever consuming the item does to the inventory's
    // own entry.
    InventoryItem copy = *item;
    economy->PinataManager().TryOpenPinata(copy);
    vb::Engine::Step();
    ASSERT_TRUE(offer->Showing());
    // Taken away after the offer shows and before the press, so the refusal comes from the upgrade
    // itself and not from opening the offer.
    Inventory().ContainersInventory().ConsumeItem("pinata_paper", 1);
    offer->UpgradeButton()->onClick.Invoke();
    vb::Engine::Step();
    EXPECT_FALSE(SpinnerShown());
    Seconds(8);
    EXPECT_FALSE(upgrade->gameObject()->activeSelf());
    EXPECT_FALSE(screen->gameObject()->activeSelf());
}

TEST_F(PinataUpgradeTest, AnUpgradedPinataMissingFromTheInventoryEndsTheFlowWithoutAScreen) {
    OpenOffer();
    vb::LogCapture log;
    // Called directly, without the button, to report an upgrade to an ID that was never granted.
    offer->OnUpgradeSuccess("pinata_nowhere");
    vb::Engine::Step();
    EXPECT_TRUE(log.Contains("The upgraded pinata 'pinata_nowhere' is not in the containers inventory"));
    EXPECT_FALSE(SpinnerShown());
    EXPECT_FALSE(upgrade->gameObject()->activeSelf());
}

// The scene: a drop of 0.75 s, a glow of 0.5 s, then thirty ray steps 0.06 s apart, each emitting a
// fifth of its index (rounded down) and a note 0.1 higher; then the swap with the pinata's speed plus
// (1.1, 1.1, 0), held for 4 s.
TEST_F(PinataUpgradeTest, TheUpgradeSceneEmitsSeventyFiveRaysOnRisingNotes) {
    BackendHoldsTheGoldenPinata();
    OpenOffer();
    offer->UpgradeButton()->onClick.Invoke();
    vb::Engine::Step();
    ASSERT_TRUE(upgrade->gameObject()->activeSelf());
    EXPECT_EQ(UISounds::Count("PinataUpgradeBuildup"), 1);
    PinataObject* old = environment->PinataNormalObject();
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(environment->ActivePinataObject(), old);
    EXPECT_NE(upgrade->RenderImage()->texture(), nullptr);
    EXPECT_TRUE(environment->PinataUpgradeCamera()->Camera()->enabled());
    EXPECT_FALSE(mainCamera->enabled()) << "the scene covers the screen";
    std::vector<int> raysAtEachNote;
    std::vector<float> pitches;
    int frames = 0;
    // Drop, glow and rays take 0.75 + 0.5 + 30 * 0.06 = 3.05 s, about 183 frames, so the limit of
    // 240 leaves a margin and still stops a scene that hangs.
    while (UISounds::Count("RayVFX") < 30 && frames++ < 60 * 4) {
        int notes = UISounds::Count("RayVFX");
        // Read before the step, because the step that plays a note also raises the pitch for the
        // following one. The first recorded value is therefore 1.0 and the thirtieth 3.9.
        float pitch = upgrade->Pitch();
        vb::Engine::Step();
        // One entry is added per frame with a new note. Two notes in one frame would leave fewer
        // than thirty entries and fail the size check; at 0.06 s apart they are more than three
        // frames from each other.
        if (UISounds::Count("RayVFX") > notes) {
            pitches.push_back(pitch);
            raysAtEachNote.push_back(old->UpgradeRaysVFX()->particleCount());
        }
    }
    ASSERT_EQ(raysAtEachNote.size(), 30u);
    int expected = 0;
    for (int i = 0; i < 30; ++i) {
        // Whole-number division: steps 0 to 4 add nothing, 5 to 9 add one each, up to 25 to 29
        // adding five each, so 5 * (0 + 1 + 2 + 3 + 4 + 5) = 75. The particle count is compared
        // with the running total, so no ray may die before the last step.
        expected += i / 5;
        EXPECT_EQ(raysAtEachNote[i], expected) << "step " << i;
        EXPECT_NEAR(pitches[i], 1.0f + 0.1f * static_cast<float>(i), 1e-4f);
    }
    EXPECT_EQ(expected, 75);
    // The swap.
    Seconds(0.1f);
    PinataObject* golden = environment->PinataUpgradedObject();
    ASSERT_NE(golden, nullptr);
    EXPECT_EQ(environment->ActivePinataObject(), golden);
    EXPECT_TRUE(golden->gameObject()->activeSelf());
    EXPECT_FALSE(old->gameObject()->activeSelf());
    EXPECT_TRUE(golden->UpgradeExplodeVFX()->IsAlive());
    EXPECT_FALSE(screen->gameObject()->activeSelf()) << "held for 4 s first";
    // With the 0.1 s above this makes 4.3 s since the last note, just beyond the 4 s hold.
    Seconds(4.2f);
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_EQ(upgrade->RenderImage()->texture(), nullptr) << "the scene's texture is gone";
    EXPECT_FALSE(environment->PinataUpgradeCamera()->Camera()->enabled());
    EXPECT_TRUE(mainCamera->enabled());
}

TEST_F(PinataUpgradeTest, AnUpgradeSceneHiddenHalfwayGivesTheGameItsCameraBack) {
    BackendHoldsTheGoldenPinata();
    OpenOffer();
    offer->UpgradeButton()->onClick.Invoke();
    // Drop and glow end at 1.25 s, so at 1.5 s the scene is among its ray steps, with the swap
    // still to come.
    Seconds(1.5f);
    ASSERT_TRUE(upgrade->gameObject()->activeSelf());
    ASSERT_FALSE(mainCamera->enabled());
    // The scene is hidden from outside instead of running to its end, so the camera, the
    // environment and the texture must be given back by the hiding itself.
    stack->HideAll();
    vb::Engine::Step();
    EXPECT_TRUE(mainCamera->enabled());
    EXPECT_FALSE(environment->gameObject()->activeSelf());
    EXPECT_EQ(upgrade->RenderImage()->texture(), nullptr);
    EXPECT_FALSE(SpinnerShown());
    EXPECT_TRUE(Inventory().ContainersInventory().Owns("pinata_golden")) << "the upgraded pinata waits to be opened";
}

}  // namespace
}  // namespace Pellow::test
