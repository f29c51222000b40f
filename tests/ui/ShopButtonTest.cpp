#include <gtest/gtest.h>

#include "economy/shop/StoreManager.h"
#include "engine/core/SceneFile.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/menu/MainTabMenu.h"
#include "ui/screens/InGameViewModel.h"

namespace Pellow::test {
namespace {

// The shop's button beside the in-level display and the tab bar: shown only while the maker's
// "UseStore" is on.
class ShopButtonTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        vb::GameObject* shopObject = vb::SceneFile::InstantiatePrefab("Shop", ui->transform());
        ASSERT_NE(shopObject, nullptr);
        shop = shopObject->GetComponent<StoreManager>();
        ASSERT_EQ(StoreManager::Instance(), shop);
        screen = LoadScreen<InGameViewModel>("InGameScreen");
        ASSERT_NE(screen, nullptr);
        vb::Engine::Step();
    }
    StoreManager* shop = nullptr;
    InGameViewModel* screen = nullptr;
};

TEST_F(ShopButtonTest, TheInLevelDisplayHidesTheShopButtonWhileTheStoreIsSwitchedOff) {
    for (bool store : {false, true}) {
        SCOPED_TRACE(store ? "UseStore on" : "UseStore off");
        monetization->RemoteValues().StoreBtn = store;
        // As the shop leaves it when it closes.
        shop->ShopBtn->SetActive(true);
        screen->Show();
        vb::Engine::Step();
        EXPECT_EQ(shop->ShopBtn->activeSelf(), store);
        screen->Hide();
    }
}

TEST_F(ShopButtonTest, TheTabBarShowsTheShopButtonOnlyWhileTheStoreIsSwitchedOn) {
    vb::GameObject* barObject = vb::SceneFile::InstantiatePrefab("MainTabMenu", ui->transform());
    ASSERT_NE(barObject, nullptr);
    auto* bar = barObject->GetComponent<MainTabMenu>();
    ASSERT_NE(bar, nullptr);
    vb::Engine::Step();
    for (bool store : {true, false}) {
        SCOPED_TRACE(store ? "UseStore on" : "UseStore off");
        monetization->RemoteValues().StoreBtn = store;
        shop->ShopBtn->SetActive(!store);
        bar->Show();
        EXPECT_EQ(shop->ShopBtn->activeSelf(), store);
    }
}

}  // namespace
}  // namespace Pellow::test
