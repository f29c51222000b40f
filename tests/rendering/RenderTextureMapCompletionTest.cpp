/*
 * Plays through a level change inside a map and one that leaves it, and checks which pooled render
 * textures survive each. The pool announces new resolutions when a map is completed, which a
 * counter records.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/RenderTexture.h"
#include "foundation/config/RenderTexturesConfig.h"
#include "rendering/RenderTextureService.h"
#include "tests/gameflow/GameFlowFixture.h"

namespace Pellow::test {
namespace {

class RenderTextureMapCompletionTest : public GameFlowFixture {};

// Quality-sized textures last until the map is done; constant ones last beyond.
TEST_F(RenderTextureMapCompletionTest, CompletingAMapDestroysTheQualityTexturesAndAnnouncesNewOnes) {
    RenderTexturesConfig config;
    config.LowSettingMinimumRenderTextureSize = 64;
    auto* pool = vb::GameObject::Create("RenderTextures")->AddComponent<RenderTextureService>();
    pool->SetConfig(&config);
    int announced = 0;
    pool->OnTextureResolutionsUpdated.Subscribe([&] { ++announced; });
    StartUp();
    // Holding shared pointers keeps both objects readable after the pool has let go of them, so
    // IsDestroyed can still be asked.
    auto portalView = pool->FetchRenderTexture(RenderTextureQuality::Low);
    auto constant = pool->FetchCustomResolutionTexture(128, 128, false);

    game->LevelComplete();
    game->ContinueNextLevel(false);  // A1 -> A2: the same map
    // The next level has to be running before it can be completed in turn; a negative result would
    // mean that the wait ran out.
    ASSERT_GE(StepUntil([&] { return game->IsGameInProgress(); }), 0.0f);
    EXPECT_FALSE(portalView->IsDestroyed());
    EXPECT_EQ(announced, 0);

    game->LevelComplete();
    game->ContinueNextLevel(false);  // A2 -> B1: map A is completed
    EXPECT_TRUE(portalView->IsDestroyed());
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(constant->IsDestroyed());
    EXPECT_TRUE(pool->IsInUse(constant.get()));
}

}  // namespace
}  // namespace Pellow::test
