/*
 * Drives a real award through the wallet and the currency display on an OpenGL screen of 540 by
 * 960, then judges the result by counting coin-coloured pixels. The fixture brings up renderer,
 * screen size, UI module and title data before the test builds its canvas, display prefab and
 * wallet. Capture draws the canvases and writes a PNG, and CoinPixels afterwards reads the same
 * screen back, so each pixel check depends on the capture before it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "economy/wallet/CurrencyService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRenderer.h"
#include "foundation/titledata/PellowTitleData.h"
#include "foundation/titledata/TitleDataService.h"
#include "tests/support/EngineFixture.h"
#include "ui/currency/CurrencyDisplay.h"
#include "ui/currency/CurrencyUI.h"

namespace Pellow::test {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Pixels of the coin colour (the counter's icon shares it) inside a box of the screen, y from the bottom.
int CoinPixels(int x0, int y0, int x1, int y1) {
    std::vector<uint8_t> rgba;
    // A failed readback gives -1, which fails both checks below: it is neither above 50 nor equal
    // to 0.
    if (!vb::Renderer::ReadScreenPixels(rgba)) return -1;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Four bytes per pixel in rows of kWidth, so pixel (10, 2) starts at byte (2 * 540 +
            // 10) * 4 = 4360. The screen must really be kWidth wide, or the rows would shift.
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
            if (p[0] > 230 && p[1] > 190 && p[1] < 230 && p[2] < 90) ++n;
        }
    return n;
}

// The currency display drawn on a portrait screen while coins of an award fly to the soft counter.
class CurrencyDisplayScreenshotTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        vb::RendererOptions o;
        o.backend = vb::BackendKind::OpenGL;
        o.width = kWidth;
        o.height = kHeight;
        // A fatal failure here leaves SetUp early, and the test body is then skipped.
        ASSERT_TRUE(vb::Renderer::Initialize(o)) << "no OpenGL 3.3 context (run with SDL_VIDEODRIVER=offscreen)";
        vb::Screen::SetSize(kWidth, kHeight);
        vb::Renderer::backend().Resize(kWidth, kHeight);
        vb::Engine::Module<vb::UIRenderer>();
        auto titleData = std::make_shared<PellowTitleData>();
        titleData->Features.EconomyFeatures.HasSoftCurrency = true;
        titleData->Features.EconomyFeatures.HasHardCurrency = true;
        TitleDataService::SetPellowTitleData(titleData);
        const char* dir = std::getenv("VB_SCREENSHOT_DIR");
        _outDir = dir ? dir : (std::filesystem::temp_directory_path() / "velbrook-currency").string();
        std::filesystem::create_directories(_outDir);
    }
    void TearDown() override {
        TitleDataService::SetPellowTitleData(nullptr);
        // The engine fixture is torn down while the renderer still exists; the renderer and the
        // screen size go after it.
        EngineFixture::TearDown();
        vb::Renderer::Shutdown();
        vb::Screen::Reset();
    }
    std::string Capture(const std::string& name) {
        vb::SpriteBatch::Overlay().Clear();
        vb::UIRenderer::DrawCanvases();
        std::string path = _outDir + "/" + name + ".png";
        EXPECT_TRUE(vb::Renderer::CaptureToPng(path)) << path;
        std::printf("screenshot %s\n", path.c_str());
        return path;
    }
    std::string _outDir;
};

TEST_F(CurrencyDisplayScreenshotTest, CoinsFlyAcrossTheScreenToTheSoftCounter) {
    vb::Random::InitState(3);
    auto* ui = vb::GameObject::Create("UI");
    ui->AddComponent<vb::RectTransform>();
    ui->AddComponent<vb::Canvas>();
    auto* scaler = ui->AddComponent<vb::CanvasScaler>();
    scaler->SetUiScaleMode(vb::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // Twice the screen on both axes, so the canvas scale is 0.5 whichever axis the scaler matches.
    scaler->SetReferenceResolution({1080, 1920});
    vb::GameObject* displayObject = vb::SceneFile::InstantiatePrefab("CurrencyDisplay", ui->transform());
    ASSERT_NE(displayObject, nullptr);
    auto* display = displayObject->GetComponent<CurrencyDisplay>();
    auto* wallet = vb::GameObject::Create("Wallet")->AddComponent<CurrencyService>();
    wallet->Refresh({{"SC", 500}, {"HC", 3}});
    vb::Engine::StepFrames(2);

    // Earned in the middle of the lower half of the screen.
    wallet->AwardCurrency(CurrencyType::SC, 25, {kWidth * 0.5f, kHeight * 0.3f, 0});
    vb::Engine::StepFrames(70);
    Capture("currency-coins-flying");
    // Coins are on their way: coin-coloured pixels below the counters' strip.
    EXPECT_GT(CoinPixels(0, 0, kWidth, kHeight - 120), 50);

    // The cap of 200 frames keeps a burst that never lands from hanging the test; the checks below
    // then report it.
    for (int i = 0; i < 200 && display->SoftCurrencyUI()->activeBursts() > 0; ++i) vb::Engine::Step();
    vb::Engine::StepFrames(5);
    Capture("currency-coins-landed");
    EXPECT_EQ(display->SoftCurrencyUI()->ShownValue(), 525);
    // Rows 0 to 839 are searched. The top 120 are left out because the counter's icon has the coin
    // colour and would be counted.
    EXPECT_EQ(CoinPixels(0, 0, kWidth, kHeight - 120), 0) << "a coin was left behind";
}

}  // namespace
}  // namespace Pellow::test
