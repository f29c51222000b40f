#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "tests/support/UiShots.h"
#include "tests/ui/social/SocialScreensFixture.h"
#include "ui/social/InviteFriendsPopup.h"

namespace Pellow::test {
namespace {

// The friends tab with an invite and two friends, then over it a friend's profile, the own profile and
// the invite popup, drawn offscreen at two phone sizes. VB_UI_SHOTS_DIR names a folder to keep the
// images in.
class FriendsScreenshotTest : public SocialScreensFixture {};

TEST_F(FriendsScreenshotTest, TheFriendsTabAndAFriendsProfile) {
    for (auto [w, h] : vb::test::kShotSizes) {
        if (!vb::test::OpenGLRenderer(w, h)) GTEST_SKIP() << "no OpenGL (run with SDL_VIDEODRIVER=offscreen)";
        auto* list = ShowList();
        ASSERT_NE(list, nullptr);
        Seconds(0.5f);
        std::vector<uint8_t> pixels;
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        vb::test::CaptureCanvases("friends_tab_" + size + ".png", pixels);
        auto* popup = stack->GetViewModelAndPushToTop<ProfileViewModel>();
        popup->Show(FriendNamed("Ada"));
        Seconds(1.2f);
        vb::test::CaptureCanvases("friend_profile_" + size + ".png", pixels);
        // The popup's panel covers the middle of the screen.
        vb::Color middle = vb::test::PixelAtPhoneUnits(pixels, w, h, 540, 960);
        EXPECT_GT(middle.b, middle.r);
        popup->Show(profile->ClientPlayerInfo()->SharedProfile());
        Seconds(0.5f);
        vb::test::CaptureCanvases("own_profile_" + size + ".png", pixels);
        popup->Hide();
        Seconds(0.3f);
        auto* invite = stack->GetViewModelAndPushToTop<InviteFriendsPopup>();
        ASSERT_NE(invite, nullptr);
        invite->Show();
        invite->Invite(false);
        Seconds(1.2f);
        vb::test::CaptureCanvases("invite_friends_" + size + ".png", pixels);
        middle = vb::test::PixelAtPhoneUnits(pixels, w, h, 540, 960);
        EXPECT_GT(middle.b, middle.r);
        invite->Hide();
        Seconds(0.3f);
        vb::Renderer::Shutdown();
    }
}

}  // namespace
}  // namespace Pellow::test
