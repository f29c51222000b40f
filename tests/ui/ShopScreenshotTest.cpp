#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/src/CommandLine.h"
#include "app/src/EngineSetup.h"
#include "economy/shop/ItemCharecter.h"
#include "economy/shop/StoreManager.h"
#include "economy/shop/StorePanel.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "liveops/MP_MurrowObject.h"
#include "liveops/MonetizationService.h"
#include "liveops/Murrow_RC_Vars.h"
#include "tests/support/UiShots.h"
#include "ui/screens/ScreenFlow.h"

namespace Pellow::test {
namespace {

namespace fs = std::filesystem;

// The shipped game on a fresh save, drawn offscreen: once the first level plays, the shop is switched
// on, opened over the level and a locked character chosen; the frame is kept at two phone sizes
// (VB_UI_SHOTS_DIR names a folder to keep them in) and a few pixels are probed.
TEST(ShopScreenshotTest, TheShopOverTheFirstLevel) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{720, 1280}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Velbrook::CommandLine options;
        options.headless = true;
        options.dataDir = VB_SOURCE_DATA_DIR;
        options.width = w;
        options.height = h;
        std::string file = "shop_over_level_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
        options.screenshot = vb::test::UiShotsFolder() + "/" + file;
        fs::path save = fs::temp_directory_path() / ("velbrook-shop-" + std::to_string(::getpid()));
        fs::remove_all(save);
        options.saveDir = save.string();
        if (!Velbrook::StartEngine(options, false)) GTEST_SKIP() << "no OpenGL (run with SDL_VIDEODRIVER=offscreen)";
        vb::SceneManager::LoadSceneAsync(vb::SceneManager::GetSceneNameByBuildIndex(0));
        auto playing = [] { return ScreenFlow::Game() && ScreenFlow::Game()->IsGameInProgress(); };
        for (int i = 0; i < 900 && !playing(); ++i) vb::Engine::Step(vb::Engine::kHeadlessFrameTime);
        ASSERT_TRUE(playing());
        vb::Engine::StepFrames(30);

        StoreManager* shop = StoreManager::Instance();
        ASSERT_NE(shop, nullptr);
        auto* monetization = ServiceLocator::Service<MonetizationService>::Get();
        ASSERT_NE(monetization, nullptr);
        ASSERT_NE(MP_MurrowObject::instance(), nullptr);
        Murrow_RC_Vars& maker = *MP_MurrowObject::instance()->rc_config();
        const bool storeWas = maker.StoreBtn, rewardedWas = maker.UseShopRV;
        maker.StoreBtn = true;
        maker.UseShopRV = true;
        shop->Open();
        vb::Engine::StepFrames(40);
        StorePanel* panel = shop->CurrentPanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->bound());
        ASSERT_GE(panel->MyItemCharacters.size(), 2u);
        panel->MyItemCharacters[1]->Select();
        vb::Engine::StepFrames(30);
        EXPECT_TRUE(shop->CoinsBtn->gameObject()->activeInHierarchy());
        EXPECT_EQ(shop->PriceTxt->text(), "4500");

        ASSERT_TRUE(vb::Renderer::CaptureToPng(options.screenshot));
        std::printf("screenshot %s\n", options.screenshot.c_str());
        std::vector<uint8_t> pixels;
        ASSERT_TRUE(vb::Renderer::ReadScreenPixels(pixels));
        // The panel's colour low on the screen (the maker's second shop layout, a low sheet), the level
        // above it.
        vb::Color sheet = vb::test::PixelAtPhoneUnits(pixels, w, h, 40, 30);
        EXPECT_NEAR(sheet.r, 0x1D / 255.0f, 0.04f);
        EXPECT_NEAR(sheet.g, 0x2B / 255.0f, 0.04f);
        EXPECT_NEAR(sheet.b, 0x53 / 255.0f, 0.04f);
        // Above the sheet the level shows through the light veil: the sky at the left edge.
        vb::Color sky = vb::test::PixelAtPhoneUnits(pixels, w, h, 20, 1250);
        EXPECT_GT(sky.b, sky.r + 0.1f);
        EXPECT_GT(sky.r + sky.g + sky.b, 1.2f);
        maker.StoreBtn = storeWas;
        maker.UseShopRV = rewardedWas;
        Velbrook::StopEngine();
        fs::remove_all(save);
    }
}

}  // namespace
}  // namespace Pellow::test
