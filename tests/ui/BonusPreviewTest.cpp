#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneFile.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineFixture.h"
#include "ui/screens/BonusViewModel.h"

namespace Pellow::test {
namespace {

class BonusPreviewTest : public vb::test::EngineFixture {};

// The bonus screen plays the bonus campaign's first preview clip into a texture from the pool while
// it is shown, the preview image showing its frames, and stops it and gives the texture back on hide.
TEST_F(BonusPreviewTest, ThePreviewPlaysWhileShownAndStopsOnHide) {
    vb::GameObject* root = vb::SceneFile::InstantiatePrefab("BonusScreen");
    ASSERT_NE(root, nullptr);
    auto* screen = root->GetComponent<BonusViewModel>();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->VideoPlayer(), nullptr) << "the prefab wires its video player";
    ASSERT_EQ(BonusViewModel::PreviewClip(), "bonus_01");

    screen->Show();
    vb::VideoPlayer* player = screen->VideoPlayer();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->clip(), "bonus_01");
    EXPECT_TRUE(player->isLooping());
    EXPECT_TRUE(player->isTimingOnly()) << "nothing is drawn here: the preview decodes no frame";
    ASSERT_TRUE(screen->PreviewTexture());
    EXPECT_EQ(player->targetTexture(), screen->PreviewTexture());
    ASSERT_TRUE(player->frameTexture());
    EXPECT_GT(player->frameTexture()->width(), 0);
    vb::Image* preview = nullptr;
    for (vb::Image* image : root->GetComponentsInChildren<vb::Image>(true))
        if (image->gameObject()->name() == "Preview") preview = image;
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->sprite().texture, player->frameTexture());

    // Playing on past its end: it loops.
    for (int i = 0; i < 200; ++i) player->Advance(1.0 / 60.0);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_GE(player->loops(), 1);

    screen->Hide();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(screen->PreviewTexture());
    EXPECT_EQ(player->targetTexture(), nullptr);
    EXPECT_FALSE(root->activeSelf());
}

}  // namespace
}  // namespace Pellow::test
