/*
 * Draws the mail viewer with the first message of the title data and checks one pixel of its
 * banner in the rendered image. The test paints the picture itself and serves it from a local
 * server, so the colour to expect is known. It first waits for the download and the fade-in, then
 * renders and captures the screen once for each size.
 */
#include <stb_image_write.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/render/Renderer.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/web/WebClient.h"
#include "foundation/records/ClientPlayerData.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/records/ClientReadOnlyPlayerData.h"
#include "foundation/titledata/PellowTitleData.h"
#include "foundation/titledata/TitleDataService.h"
#include "online/backend/ProfileService.h"
#include "tests/kit/rest/LoopbackBackend.h"
#include "tests/support/UiShots.h"
#include "tests/ui/MenuScreensFixture.h"
#include "ui/mail/ViewMailPopup.h"

namespace Pellow::test {

namespace {
// A banner picture: an orange-to-magenta sweep with light diagonal stripes.
std::string BannerPng(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Runs from 0 at the left edge to 1 at the right, so w has to be at least 2.
            const float t = static_cast<float>(x) / static_cast<float>(w - 1);
            // Bands 24 pixels wide along x + y: sums 0 to 23 are light, 24 to 47 plain, and so on.
            const bool stripe = ((x + y) / 24) % 2 == 0;
            uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
            p[0] = 255;
            // Green peaks at 140 + 40 = 180 on the left and blue at 200 + 30 = 230 on the right,
            // so neither overflows a byte.
            p[1] = static_cast<uint8_t>((1.0f - t) * 140 + (stripe ? 40 : 0));
            p[2] = static_cast<uint8_t>(t * 200 + (stripe ? 30 : 0));
            p[3] = 255;
        }
    std::string out;
    stbi_write_png_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
                           &out, w, h, 4, px.data(), w * 4);
    return out;
}
}  // namespace

// The mail viewer with the shipped welcome message, its banner served from a loopback server, drawn
// offscreen at two phone sizes. VB_UI_SHOTS_DIR names a folder to keep the images in.
class MailViewerScreenshotTest : public MenuScreensFixture {};

TEST_F(MailViewerScreenshotTest, TheWelcomeMessageWithItsBanner) {
    vb::GameObject::Create("TitleData")->AddComponent<TitleDataService>();
    auto* profile = vb::GameObject::Create("Profile")->AddComponent<ProfileService>();
    profile->Init();
    const std::map<std::string, std::string> remote = {{"data", R"({"ReadMailMessages":[]})"}};
    profile->ClientPlayerInfo()->ClientPlayerData().RefreshUsingRemoteData(&remote);
    profile->ClientPlayerInfo()->ClientReadOnlyPlayerData().LoadDataFromStorage();
    network->SetStatus(NetworkStatus::Connected);
    ASSERT_TRUE(StackScreensOf("UIMainMenu"));
    auto* viewer = stack->GetViewModelAndPushToTop<ViewMailPopup>();
    ASSERT_NE(viewer, nullptr);

    Brightloop::test::LoopbackBackend server;
    const std::string picture = BannerPng(860, 300);
    server.server.Get("/mail/welcome.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(picture, "image/png");
    });
    const auto& messages = TitleDataService::PellowTitleData().Mail.Messages;
    ASSERT_FALSE(messages.empty());
    // A copy, so the new banner address does not touch the shared title data.
    PTDMailMessage welcome = messages.front();
    ASSERT_TRUE(welcome.ShowBanner);
    // The shipped address is a loopback one; the test's server listens on a port of its own.
    ASSERT_EQ(welcome.BannerURL.value_or("").rfind("http://127.0.0.1:", 0), 0u);
    welcome.BannerURL = server.Url("/mail/welcome.png");
    viewer->Show(welcome, nullptr);
    // Stops when no request is pending, or after 400 rounds of 5 ms, about 2 s of sleep. The check
    // on the banner image below catches a download that did not arrive.
    for (int i = 0; i < 400 && vb::WebClient::pending() > 0; ++i) {
        vb::Engine::Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Lets the fade-in finish, as a half-transparent banner would spoil the pixel check.
    Seconds(1.2f);
    ASSERT_TRUE(viewer->BannerImage()->gameObject()->activeSelf());

    for (auto [w, h] : vb::test::kShotSizes) {
        // Skipping ends the test here, but the checks on loading the banner have already run.
        if (!vb::test::OpenGLRenderer(w, h)) GTEST_SKIP() << "no OpenGL (run with SDL_VIDEODRIVER=offscreen)";
        vb::Engine::Step();
        std::vector<uint8_t> pixels;
        vb::test::CaptureCanvases("mail_viewer_" + std::to_string(w) + "x" + std::to_string(h) + ".png", pixels);
        // The banner's middle is the picture's warm sweep.
        vb::Vector2 c = viewer->BannerImage()->GetComponent<vb::RectTransform>()->worldRect().center();
        // Scales from screen pixels to units of 1080 x 1920, so a point halfway across is 540 at
        // either size.
        vb::Color at = vb::test::PixelAtPhoneUnits(pixels, w, h, c.x * 1080.0f / vb::Screen::width(),
                                                   c.y * 1920.0f / vb::Screen::height());
        // Red is 255 all over the picture. In the middle green is about 70, or 110 in a light
        // band, so red must be both strong and the larger.
        EXPECT_GT(at.r, 0.8f);
        EXPECT_GT(at.r, at.g);
        // The next size sets up its own renderer, so this one is closed first.
        vb::Renderer::Shutdown();
    }
}

}  // namespace Pellow::test
