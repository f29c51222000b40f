/*
 * Renders real portraits through the loaded portrait scene and follows them from the friends list
 * into a friend's profile. Each pass opens a renderer of one size, shows the list, compares every
 * visible row with the portrait the service keeps, then presses Bo's picture and checks the popup.
 * The avatar service is set up in the first pass and reused in the second, while the renderer is
 * made and shut down in each.
 */
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RecycledList.h"
#include "foundation/loading/LoadingController.h"
#include "online/social/AvatarService.h"
#include "tests/support/UiShots.h"
#include "tests/ui/social/SocialScreensFixture.h"
#include "ui/UISounds.h"
#include "ui/avatar/AvatarDisplay.h"
#include "ui/social/FriendCellView.h"
#include "ui/social/FriendScroller.h"
#include "ui/social/ProfileButtonWidget.h"
#include "ui/social/ProfileUIController.h"

namespace Pellow::test {
namespace {

// The friends tab and a friend's profile with the players' portraits rendered by the game's portrait
// scene, drawn offscreen at two phone sizes. VB_UI_SHOTS_DIR names a folder to keep the images in.
class AvatarScreensTest : public SocialScreensFixture {
protected:
    // Every friend wears the default character; the portrait scene is loaded.
    void StartAvatars() {
        // Overwrites the "data" object of each backend profile before Refresh, so the portraits do
        // not depend on what the fixture stored there.
        for (auto& [title, entity] : backend.profiles)
            (*entity.Objects)["data"] = {"data", R"({"EquipedCharacter":"character_default"})"};
        Refresh();
        avatars = profile->gameObject()->AddComponent<AvatarService>();
        avatars->SetAvatarHosts({});
        vb::StartRoutine(nullptr, LoadingController::LoadAvatarGenerator());
        // The scene loads in a routine, so frames are stepped until the generator has registered
        // itself. The limit of 30 turns a load that never ends into a failed assertion instead of
        // a hang.
        for (int i = 0; i < 30 && !avatars->Generator(); ++i) vb::Engine::Step();
        ASSERT_NE(avatars->Generator(), nullptr);
    }
    // Collects the rows that are really on screen. The list recycles its cells, so a cell may be
    // inactive or hold no row, and both kinds are skipped.
    std::vector<ProfileButtonWidget*> Rows(FriendsListViewModel* list) const {
        std::vector<ProfileButtonWidget*> rows;
        vb::RecycledList* cells = list->Scroller()->List();
        for (int c = 0; c < cells->cellCount(); ++c)
            if (auto* view = cells->Cell(c)->GetComponentInChildren<FriendCellView>())
                if (view->gameObject()->activeInHierarchy() && view->Row()) rows.push_back(view->Row());
        return rows;
    }

    AvatarService* avatars = nullptr;
};

TEST_F(AvatarScreensTest, TheFriendsListShowsEachPlayersPortraitAndAPressOpensTheirProfile) {
    bool started = false;
    for (auto [w, h] : vb::test::kShotSizes) {
        if (!vb::test::OpenGLRenderer(w, h)) GTEST_SKIP() << "no OpenGL (run with SDL_VIDEODRIVER=offscreen)";
        // Runs after the renderer exists, and once: a second call would add another AvatarService
        // to the same object.
        if (!started) {
            StartAvatars();
            started = true;
        }
        auto* list = ShowList();
        ASSERT_NE(list, nullptr);
        Seconds(0.5f);  // one portrait a frame
        std::vector<ProfileButtonWidget*> rows = Rows(list);
        ASSERT_GE(rows.size(), 3u) << "Ivy's invite, Ada and Bo";
        for (ProfileButtonWidget* row : rows) {
            SCOPED_TRACE(row->Profile()->DisplayName());
            AvatarDisplay* avatar = row->AvatarDisplay();
            ASSERT_NE(avatar, nullptr);
            EXPECT_TRUE(avatar->AvatarReady());
            EXPECT_FALSE(avatar->Spinner()->activeSelf());
            // Compares texture identity, not looks: the row must show the very texture the service
            // keeps under the player's title id. The background colour, in contrast, is derived
            // from the master id.
            EXPECT_EQ(avatar->Picture()->texture(), avatars->Cached(row->Profile()->TitlePlayerID())) << "the kept portrait";
            EXPECT_EQ(avatar->Background()->color(), AvatarDisplay::BackgroundOf(row->Profile()->MasterPlayerID()));
        }
        std::vector<uint8_t> pixels;
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        std::printf("screenshot %s\n", vb::test::CaptureCanvases("friends_avatars_" + size + ".png", pixels).c_str());

        // Pressing Bo's picture opens Bo's profile, with the same picture.
        ProfileButtonWidget* bo = nullptr;
        for (ProfileButtonWidget* row : rows)
            if (row->Profile()->DisplayName() == "Bo") bo = row;
        ASSERT_NE(bo, nullptr);
        // Clears the sound record in each pass, so the count of 1 below belongs to this press
        // alone and not to opening the list or to the earlier size.
        UISounds::Clear();
        bo->AvatarDisplay()->OnPressed();
        auto* popup = stack->GetViewModel<ProfileViewModel>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->Shown(), bo->Profile());
        EXPECT_EQ(UISounds::Count("GenericWhoosh"), 1);
        Seconds(1.2f);
        AvatarDisplay* big = popup->Controller()->AvatarDisplay();
        ASSERT_NE(big, nullptr);
        EXPECT_EQ(big->Picture()->texture(), avatars->Cached(bo->Profile()->TitlePlayerID()));
        EXPECT_EQ(big->LevelText()->text(), "4");
        std::printf("screenshot %s\n", vb::test::CaptureCanvases("friend_profile_avatar_" + size + ".png", pixels).c_str());
        popup->Hide();
        Seconds(0.3f);
        // The popup is hidden and the renderer closed here because the next pass opens a renderer
        // with other dimensions and shows the list afresh.
        vb::Renderer::Shutdown();
    }
}

}  // namespace
}  // namespace Pellow::test
