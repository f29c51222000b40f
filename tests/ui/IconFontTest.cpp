#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/IconFont.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "tests/support/UiShots.h"
#include "tests/ui/ScreenFixture.h"

namespace Pellow::test {

using IconFontTest = ScreenFixture;

// Every picture the screens name is in the icon font, and the names the screens use exist.
TEST_F(IconFontTest, EveryNamedIconHasItsGlyph) {
    ASSERT_FALSE(vb::IconFont::Path().empty()) << "fonts-font-awesome is not installed";
    auto font = vb::IconFont::AtSize(32);
    ASSERT_NE(font, nullptr);
    for (const std::string& name : vb::IconFont::Names()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(font->HasGlyph(vb::IconFont::Codepoint(name)));
        EXPECT_FALSE(vb::IconFont::Glyph(name).empty());
    }
    for (const char* used : {"coin", "medal", "lock", "key", "gear", "menu", "reset", "hand", "check", "gem"})
        EXPECT_TRUE(vb::IconFont::Has(used)) << used;
    EXPECT_FALSE(vb::IconFont::Has("no-such-picture"));
    EXPECT_TRUE(vb::IconFont::Glyph("no-such-picture").empty());

    vb::GameObject* go = vb::GameObject::Create("Icon");
    go->AddComponent<vb::RectTransform>();
    auto* text = go->AddComponent<vb::Text>();
    std::vector<std::string> problems;
    text->SetIcon("coin");
    text->CheckData(problems);
    EXPECT_TRUE(problems.empty());
    text->SetIcon("coins");
    text->CheckData(problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "field 'icon': no icon named \"coins\"");
}

// A text with an icon draws the picture's pixels in its colour, where the same text without it draws
// nothing at all (an empty string).
TEST_F(IconFontTest, AnIconTextDrawsItsPicture) {
    if (!vb::test::OpenGLRenderer(540, 960)) GTEST_SKIP() << "no OpenGL (run with SDL_VIDEODRIVER=offscreen)";
    vb::Screen::SetSize(540, 960);
    vb::GameObject* go = vb::GameObject::Create("Coin");
    go->transform()->SetParent(ui->transform(), false);
    auto* rt = go->AddComponent<vb::RectTransform>();
    rt->SetSizeDelta({200, 200});
    auto* text = go->AddComponent<vb::Text>();
    text->SetAlignment(vb::TextAnchor::MiddleCenter);
    text->SetFontSize(180);
    text->SetColor(vb::Color(1, 0.8f, 0.2f, 1));
    auto yellowPixels = [&] {
        vb::Engine::Step();
        vb::SpriteBatch::Overlay().Clear();
        vb::UIRenderer::DrawCanvases();
        std::vector<uint8_t> pixels;
        vb::Renderer::CaptureToPng(::testing::TempDir() + "/icon.png");
        EXPECT_TRUE(vb::Renderer::ReadScreenPixels(pixels));
        // Only the text's own square counts: the interface root may show its coin counter too.
        int n = 0;
        for (int y = 480 - 60; y < 480 + 60; ++y)
            for (int x = 270 - 60; x < 270 + 60; ++x) {
                const size_t i = (static_cast<size_t>(y) * 540 + static_cast<size_t>(x)) * 4;
                if (i + 3 < pixels.size() && pixels[i] > 200 && pixels[i + 1] > 150 && pixels[i + 2] < 100) ++n;
            }
        return n;
    };
    EXPECT_EQ(yellowPixels(), 0);
    text->SetIcon("coin");
    int coin = yellowPixels();
    // A ring round a dot of about 90 px across: thousands of pixels, but far from the whole square.
    EXPECT_GT(coin, 2000);
    EXPECT_LT(coin, 90 * 90);
    vb::Renderer::Shutdown();
}

}  // namespace Pellow::test
