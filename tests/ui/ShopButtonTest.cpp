#include <gtest/gtest.h>

#include "economy/shop/StoreManager.h"
#include "engine/core/SceneFile.h"
#include "engine/ui/CanvasGroup.h"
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
        maker.record().StoreBtn = store;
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
        maker.record().StoreBtn = store;
        shop->ShopBtn->SetActive(!store);
        bar->Show();
        EXPECT_EQ(shop->ShopBtn->activeSelf(), store);
    }
}

// The shop stands over the level with its own preview of the figure: the in-level display (medals,
// progress, the hint) hides and takes no touches while it is open, and comes back when it closes.
TEST_F(ShopButtonTest, TheInLevelDisplayHidesWhileTheShopIsOpen) {
    screen->Show();
    vb::Engine::Step();
    ASSERT_FALSE(screen->HiddenByShop());
    shop->Open();
    vb::Engine::Step();
    EXPECT_TRUE(screen->HiddenByShop());
    EXPECT_FLOAT_EQ(vb::CanvasGroup::Alpha(screen->gameObject()), 0.0f);
    EXPECT_FALSE(vb::CanvasGroup::BlocksRaycasts(screen->gameObject()));
    shop->Close(0.0f);
    Seconds(0.5f);
    EXPECT_FALSE(screen->HiddenByShop());
    EXPECT_FLOAT_EQ(vb::CanvasGroup::Alpha(screen->gameObject()), 1.0f);
}

}  // namespace
}  // namespace Pellow::test
