/*
 * Checks what changes around the shop as it opens and closes: the panel and its clip, the
 * background, the cameras, the equipped character, the settings flag and the shop button. The
 * fixture adds a player and two cameras to the shared shop fixture, and MakeShopOverLevel connects
 * them to the manager before a test opens it. Closing runs over several frames, so the tests step
 * the engine and look at the state both during the wait and after it. Equipping is observed
 * through the log, as no figure is built.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "foundation/config/CatalogCharacterConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/MonetizationConfig.h"
#include "gameflow/PlayerController.h"
#include "gameflow/XYInputHandler.h"
#include "kit/monetisation/BLMediationManager.h"
#include "rendering/cameras/MainCameraController.h"
#include "tests/economy/ShopFixture.h"

namespace Pellow::test {
namespace {

// The shop over a level: the game camera, a player controller with four characters to equip (no figure:
// equipping logs the character's name) and the main camera beside the shop's own.
class ShopOpenCloseTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // The position in this list is the character index and the name is what the log shows, so
        // index 3 reads back as "fourth".
        for (const char* name : {"first", "second", "third", "fourth"}) {
            auto config = std::make_unique<CatalogCharacterConfig>();
            config->DisplayName = name;
            _configs.push_back(std::move(config));
        }
        vb::GameObject* playerObject = vb::GameObject::Create("PlayerController");
        playerObject->AddComponent<XYInputHandler>();
        player = playerObject->AddComponent<PlayerController>();
        std::vector<CatalogCharacterConfig*> configs;
        // The player gets raw pointers while _configs keeps ownership. The fixture's members are
        // destroyed only after TearDown, so the configs last as long as the test.
        for (auto& c : _configs) configs.push_back(c.get());
        player->SetCharacterConfigs(configs);
        vb::GameObject* cameraObject = vb::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        mainCamera = cameraObject->AddComponent<vb::Camera>();
        gameCamera = cameraObject->AddComponent<MainCameraController>();
        shopCamera = vb::GameObject::Create("ShopCamera")->AddComponent<vb::Camera>();
        // Starts off, so that a test finding it enabled knows the shop switched it on.
        shopCamera->SetEnabled(false);
        vb::Engine::Step();
    }
    StoreManager* MakeShopOverLevel(int versions = 1) {
        // MakeShop has already activated the manager and stepped a frame when the references below
        // are set. They are therefore in place for Open, but not for the manager's first frame.
        MakeShop({}, versions);
        manager->_playerController = player;
        manager->_mainCameraController = gameCamera;
        manager->Camera_Shop = shopCamera;
        manager->Main_camera = mainCamera;
        return manager;
    }
    // The name of the character equipped last.
    std::string LastEquipped() const {
        // Searches from the newest line back and keeps what follows the prefix, which is 21
        // characters long: "Equiping character = fourth" gives "fourth". The spelling has to match
        // the logged text exactly. Without such a line the result is empty.
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->rfind("Equiping character = ", 0) == 0) return it->substr(21);
        return "";
    }

    PlayerController* player = nullptr;
    vb::Camera* mainCamera = nullptr;
    vb::Camera* shopCamera = nullptr;
    MainCameraController* gameCamera = nullptr;

private:
    std::vector<std::unique_ptr<CatalogCharacterConfig>> _configs;
};

TEST_F(ShopOpenCloseTest, OpeningLaysThePanelOverTheLevel) {
    MakeShopOverLevel();
    Panel& p = panels[0];
    OpenShop();
    EXPECT_TRUE(manager->IsOpen());
    EXPECT_TRUE(SettingsViewModel::IsOpen);
    EXPECT_FALSE(shopButton->activeSelf());
    EXPECT_TRUE(gameCamera->IsShop());
    EXPECT_TRUE(p.object->activeSelf());
    EXPECT_EQ(p.animation->lastClip(), "Open");
    EXPECT_TRUE(manager->background_canvas->activeSelf());
    EXPECT_EQ(backgroundAnimation->lastClip(), "ui_scale_to_1");
    // The normal look, and the main camera kept (shop_player_cam 0).
    EXPECT_EQ(manager->background_canvas->GetComponent<vb::Image>()->color(), manager->background_images[0]->color());
    EXPECT_TRUE(mainCamera->enabled());
    EXPECT_FALSE(shopCamera->enabled());
    // No card has been picked yet, so no tab may offer a way to pay. Shown is also false for a
    // null button, so this doesn't prove that the buttons exist.
    for (StoreTab tab : {StoreTab::Characters, StoreTab::Balls, StoreTab::Poses, StoreTab::Items}) {
        EXPECT_FALSE(Shown(manager->CoinsButton(tab)));
        EXPECT_FALSE(Shown(manager->AdsButton(tab)));
    }
    // Tabs switch pages.
    manager->OpenBall();
    EXPECT_TRUE(p.panel->PanelBall->activeSelf());
    EXPECT_FALSE(p.panel->PanelCharacter->activeSelf());
    EXPECT_FALSE(p.panel->PanelPos->activeSelf());
    EXPECT_FALSE(p.panel->PanelItem->activeSelf());
    manager->OpenItems();
    EXPECT_TRUE(p.panel->PanelItem->activeSelf());
    EXPECT_FALSE(p.panel->PanelBall->activeSelf());
}

// A preview equips a character without storing the choice, so closing has to go back to the stored
// index, here 0.
TEST_F(ShopOpenCloseTest, ClosingPutsTheStoredCharacterBackAfterAPreview) {
    MakeShopOverLevel();
    OpenShop();
    vb::Engine::Step();
    // Stops the test if the starting character isn't equipped, because the later return to "first"
    // would then prove nothing.
    ASSERT_EQ(LastEquipped(), "first");
    panels[0].characters[3]->Select();
    vb::Engine::Step();
    EXPECT_EQ(LastEquipped(), "fourth");
    // Index 3 is on the player but the stored choice hasn't moved. A missing key reads as 0 as
    // well.
    EXPECT_EQ(vb::StoredSettings::GetInt("selectCharacter", 0), 0);

    // The character and the game camera go back within the next frame, while the panel and the
    // settings flag stay until the half second is over.
    manager->Close(0.5f);
    vb::Engine::Step();
    EXPECT_EQ(LastEquipped(), "first");
    // The closing clip plays for the wait; the panel goes after it.
    EXPECT_TRUE(manager->IsClosing());
    EXPECT_EQ(panels[0].animation->lastClip(), "Close");
    EXPECT_EQ(backgroundAnimation->lastClip(), "ui_scale_to_0");
    EXPECT_FALSE(gameCamera->IsShop());
    EXPECT_TRUE(panels[0].object->activeSelf());
    EXPECT_TRUE(SettingsViewModel::IsOpen);
    // At sixty frames a second, 40 frames are about 0.67 s, enough to pass the 0.5 s wait.
    vb::Engine::StepFrames(40);
    EXPECT_FALSE(manager->IsOpen());
    EXPECT_FALSE(panels[0].object->activeSelf());
    EXPECT_TRUE(shopButton->activeSelf());
    EXPECT_FALSE(SettingsViewModel::IsOpen);
}

TEST_F(ShopOpenCloseTest, ClosingWithoutAWaitTakesOneSecond) {
    MakeShopOverLevel();
    OpenShop();
    manager->Close();
    // The two checks bracket one second: at sixty frames a second, 50 frames are about 0.83 s and
    // 70 are about 1.17 s. A default wait of half a second would fail the first check.
    vb::Engine::StepFrames(50);
    EXPECT_TRUE(manager->IsOpen());
    vb::Engine::StepFrames(20);
    EXPECT_FALSE(manager->IsOpen());
}

TEST_F(ShopOpenCloseTest, TheShopsOwnCameraTakesOverWhenTheRemoteValueSaysSo) {
    // Set before the shop is made and opened. The first test covers the value 0, where the main
    // camera stays on.
    Values().shop_player_cam = 1;
    MakeShopOverLevel();
    OpenShop();
    EXPECT_TRUE(shopCamera->enabled());
    EXPECT_FALSE(mainCamera->enabled());
    manager->Close(0);
    vb::Engine::StepFrames(3);
    EXPECT_FALSE(shopCamera->enabled());
    EXPECT_TRUE(mainCamera->enabled());
}

TEST_F(ShopOpenCloseTest, TheEventThemeUsesItsBackgroundAndLeavesTheItemsButtonAlone) {
    MakeShopOverLevel();
    OpenShop();
    // Binding hid the items button; a layout may show it again.
    vb::Button* items = panels[0].panel->ItemsBtn.get();
    EXPECT_FALSE(items->gameObject()->activeSelf());
    // The same shop is reopened with the value at 1 and then at 0, so the second pass also shows
    // that the normal look comes back.
    for (int event : {1, 0}) {
        SCOPED_TRACE("halloween_event " + std::to_string(event));
        manager->Close(0);
        vb::Engine::StepFrames(3);
        // Shown by hand before each opening, so that the result depends on Open alone: it stays up
        // with the event and is hidden again without it.
        items->gameObject()->SetActive(true);
        Values().halloween_event = event;
        OpenShop();
        EXPECT_EQ(items->gameObject()->activeSelf(), event == 1);
        EXPECT_EQ(manager->background_canvas->GetComponent<vb::Image>()->color(),
                  manager->background_images[event]->color());
    }
}

// The picture goes to the holder the background's reference holder names, not to whatever image the
// background happens to carry.
TEST_F(ShopOpenCloseTest, TheBackgroundPictureGoesToTheHoldersFirstImageSlot) {
    MakeShopOverLevel();
    vb::GameObject* slotObject = vb::GameObject::Create("Picture");
    slotObject->transform()->SetParent(manager->background_canvas->transform(), false);
    vb::Image* slot = slotObject->AddComponent<vb::Image>();
    // Points the slot away from the background's own image, which MakeShop had put there. With
    // both being the same image, the test couldn't tell which one was written.
    manager->background_canvas->GetComponent<VarsManager>()->img1 = slot;
    vb::Image* own = manager->background_canvas->GetComponent<vb::Image>();
    // A colour that neither background picture has, so any write to this image would show.
    own->SetColor({0.1f, 0.2f, 0.3f, 1});
    Values().halloween_event = 1;
    OpenShop();
    EXPECT_EQ(slot->color(), manager->background_images[1]->color());
    EXPECT_EQ(own->color(), vb::Color(0.1f, 0.2f, 0.3f, 1));
}

// A banner unit that the mediation reports as on screen.
class ShowingBanner : public Brightloop::IBLMediationAd {
public:
    const std::string& AdUnitId() const override { return _id; }
    void SetAdUnitId(const std::string& id) override { _id = id; }
    Brightloop::BLAdType adType() const override { return Brightloop::BLAdType::Banner; }
    const Brightloop::BLAdInfo& AdInfoWithoutPlacement() const override { return _info; }
    void InitializeCallbacks() override {}
    void Load() override {}
    void LoadWithDelay(float) override {}
    void Show(const std::string&, std::function<void(bool)>) override {}
    void Hide() override { showing = false; }
    bool IsReady() const override { return true; }
    // The one answer the tests vary; the unit reports itself as ready and not loading either way.
    bool IsShowing() const override { return showing; }
    bool IsLoading() const override { return false; }
    bool showing = true;

private:
    std::string _id = "bn";
    Brightloop::BLAdInfo _info;
};

TEST_F(ShopOpenCloseTest, WithABannerShowingThePanelOpensWithOpenBanner) {
    ShowingBanner banner;
    // The mediation manager is shared between tests and is given the address of a local object, so
    // the unit must be unregistered before this function ends. That can happen before the check,
    // because the clip was chosen during OpenShop.
    Brightloop::BLMediationManager::Instance()->RegisterUnit(&banner);
    MakeShopOverLevel();
    OpenShop();
    Brightloop::BLMediationManager::Instance()->UnregisterUnit(&banner);
    EXPECT_EQ(panels[0].animation->lastClip(), "OpenBanner");
}

TEST_F(ShopOpenCloseTest, WithoutABannerShowingThePanelOpensWithOpen) {
    ShowingBanner banner;
    // The unit is still registered, so this shows that being on screen decides the clip, not
    // merely having a banner.
    banner.showing = false;
    Brightloop::BLMediationManager::Instance()->RegisterUnit(&banner);
    MakeShopOverLevel();
    OpenShop();
    Brightloop::BLMediationManager::Instance()->UnregisterUnit(&banner);
    EXPECT_EQ(panels[0].animation->lastClip(), "Open");
}

TEST_F(ShopOpenCloseTest, TheShopButtonOpensTheShopAndHidesWhileTheStoreIsSwitchedOff) {
    MakeShopOverLevel();
    // Goes through the button's click event instead of calling Open, so it also covers the
    // manager's binding of the button.
    shopButton->GetComponent<vb::Button>()->onClick.Invoke();
    vb::Engine::Step();
    EXPECT_TRUE(manager->IsOpen());
    // "UseStore" off: the binding took the button down, and Show brings it back only when allowed.
    manager->Close(0);
    vb::Engine::StepFrames(3);
    // Closing puts the button back even with the store switched off. It is Show that applies
    // StoreBtn, hiding the button now and showing it once the value is true.
    EXPECT_TRUE(shopButton->activeSelf());
    manager->Show();
    EXPECT_FALSE(shopButton->activeSelf());
    Values().StoreBtn = true;
    manager->Show();
    EXPECT_TRUE(shopButton->activeSelf());
    // Hide takes the button down even though StoreBtn is now true.
    manager->Hide();
    EXPECT_FALSE(shopButton->activeSelf());
}

}  // namespace
}  // namespace Pellow::test
