/*
 * Exercises the render texture pool: how sizes follow from screen height, quality level and
 * minimums, and how textures are fetched, handed back, reused and destroyed. The pool keeps
 * generated textures apart from constant ones, and a quality change destroys the first kind while
 * the second survives. Tests set the screen, level and factors, fetch through the pool and inspect
 * its lists and log. Holders take part through two announcements, one before destruction and one
 * once new sizes are in force. Cameras drawing into pooled textures and the wait for the graphics
 * quality are covered as well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/RenderTexturesConfig.h"
#include "foundation/services/Service.h"
#include "rendering/GraphicsController.h"
#include "rendering/RenderTextureService.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using Q = RenderTextureQuality;
using ServiceLocator::Service;

RTQualityScalingFactor Factors(int high, int medium, int low) {
    RTQualityScalingFactor f;
    f.HighScalingFactor = high;
    f.MediumScalingFactor = medium;
    f.LowScalingFactor = low;
    return f;
}

class RenderTextureServiceTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Settings go to memory before the quality level is reloaded, so that neither a stored
        // level nor one set by a test crosses over.
        vb::StoredSettings::UseInMemory();
        vb::QualitySettings::Reload();
        // A height of 960 with factors 1, 2 and 4 gives 960, 480 and 240, whose closest powers of
        // two are 1024, 512 and 256. Most tests below build on these sizes at level 2.
        vb::Screen::SetSize(540, 960);
        config.HighQualityLevelScalingFactors = Factors(1, 2, 4);
        config.MediumQualityLevelScalingFactors = Factors(2, 4, 6);
        config.LowQualityLevelScalingFactors = Factors(4, 6, 6);
        config.HighSettingMinimumRenderTextureSize = 256;
        config.MediumSettingMinimumRenderTextureSize = 128;
        config.LowSettingMinimumRenderTextureSize = 64;
        vb::QualitySettings::SetQualityLevel(2);
        pool = vb::GameObject::Create("RenderTextures")->AddComponent<RenderTextureService>();
        pool->SetConfig(&config);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        vb::QualitySettings::Reload();
        vb::Screen::Reset();
    }
    bool InGenerated(const vb::RenderTexture* t) const { return Listed(pool->GeneratedRenderTextures(), t); }
    bool InConstant(const vb::RenderTexture* t) const { return Listed(pool->ConstantRenderTextures(), t); }
    static bool Listed(const std::vector<RenderTextureService::Record>& list, const vb::RenderTexture* t) {
        for (auto& r : list)
            if (r->RenderTexture.get() == t) return true;
        return false;
    }

    RenderTexturesConfig config;
    RenderTextureService* pool = nullptr;
};

TEST_F(RenderTextureServiceTest, SizesFollowTheScreenHeightTheQualityLevelAndTheMinimums) {
    struct Case {
        const char* what;
        int screenHeight, level;
        RTQualityScalingFactor factors;  // the set of that level
        int minHigh, minMedium, minLow;
        int high, medium, low;
    };
    // The height is divided by the factor, taken to the closest power of two, and then raised to
    // the minimum. For 2400 that is 1200, 600 and 400, giving 1024, 512 and 512. The minimum comes
    // last and is not rounded itself, so 600 stays 600. Dividing 1536 by 1, 2 and 4 gives 1536,
    // 768 and 384, each exactly halfway between two powers, and each goes up.
    const Case cases[] = {
        {"2400 px, factors 2/4/6", 2400, 2, Factors(2, 4, 6), 0, 0, 0, 1024, 512, 512},
        {"the same, raised to minimums", 2400, 2, Factors(2, 4, 6), 2048, 1024, 600, 2048, 1024, 600},
        {"halfway between powers goes up", 1536, 2, Factors(1, 2, 4), 0, 0, 0, 2048, 1024, 512},
        {"just below halfway goes down", 1535, 2, Factors(1, 1, 1), 0, 0, 0, 1024, 1024, 1024},
        {"medium level uses its own set", 960, 1, Factors(2, 4, 6), 0, 0, 0, 512, 256, 128},
        {"low level uses its own set", 960, 0, Factors(4, 6, 6), 0, 0, 0, 256, 128, 128},
        {"a factor of 0 gives 0, then the minimum", 960, 2, Factors(0, 1, 0), 100, 0, 50, 100, 1024, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vb::Screen::SetSize(540, c.screenHeight);
        vb::QualitySettings::SetQualityLevel(c.level);
        config.HighQualityLevelScalingFactors = config.MediumQualityLevelScalingFactors =
            config.LowQualityLevelScalingFactors = c.factors;
        config.HighSettingMinimumRenderTextureSize = c.minHigh;
        config.MediumSettingMinimumRenderTextureSize = c.minMedium;
        config.LowSettingMinimumRenderTextureSize = c.minLow;
        // Sizes are worked out when this is called, so the screen, level, factors and minimums
        // have to be in place beforehand.
        pool->SetResolutionOfTextures();
        EXPECT_EQ(pool->SizeOf(Q::High), c.high);
        EXPECT_EQ(pool->SizeOf(Q::Medium), c.medium);
        EXPECT_EQ(pool->SizeOf(Q::Low), c.low);
        EXPECT_EQ(pool->MaxRenderTextureResolution(), c.high);
        EXPECT_EQ(pool->MinRenderTextureResolution(), c.low);
    }
}

TEST_F(RenderTextureServiceTest, AtTheTopLevelBeforeAnyOtherEverySizeIsItsMinimum) {
    // The three factor sets belong to levels 2, 1 and 0, so none applies at level 3 and the
    // minimums 256, 128 and 64 are what remains.
    vb::QualitySettings::SetQualityLevel(3);
    ASSERT_EQ(vb::QualitySettings::GetQualityLevel(), 3);
    auto high = pool->FetchRenderTexture(Q::High);  // computes the sizes itself
    EXPECT_EQ(high->width(), 256);
    EXPECT_EQ(pool->SizeOf(Q::Medium), 128);
    EXPECT_EQ(pool->SizeOf(Q::Low), 64);
}

TEST_F(RenderTextureServiceTest, FetchesMakeNamedDeepTexturesAndReuseFreeOnesOfTheExactSize) {
    // 960 high at level 2 with 1/2/4: 1024, 512, 256.
    vb::LogCapture log;
    auto high = pool->FetchRenderTexture(Q::High);
    ASSERT_TRUE(high);
    EXPECT_EQ(high->width(), 1024);
    EXPECT_EQ(high->height(), 1024);
    EXPECT_EQ(high->depth(), 32);
    EXPECT_EQ(high->name(), "1024x1024");
    EXPECT_TRUE(pool->IsInUse(high.get()));
    EXPECT_TRUE(log.Contains("Created new high resolution render texture at: 1024x1024"));

    // In use: a second fetch makes another; handed back, it is reused.
    auto second = pool->FetchRenderTexture(Q::High);
    EXPECT_NE(second, high);
    EXPECT_TRUE(log.Contains("All render textures at: High quality level in use"));
    pool->RemoveTextureFromUse(high.get());
    EXPECT_FALSE(pool->IsInUse(high.get()));
    EXPECT_EQ(pool->FetchRenderTexture(Q::High), high);
    EXPECT_TRUE(log.Contains("Found high resolution render texture not in use, reusing: 1024x1024"));
    EXPECT_EQ(pool->GeneratedRenderTextures().size(), 2u);
    // No quality means no texture; a caller has to expect null here.
    EXPECT_EQ(pool->FetchRenderTexture(Q::None), nullptr);
}

TEST_F(RenderTextureServiceTest, QualitiesOfTheSameSizeShareTextures) {
    // Changed before the first fetch, which is when the sizes are computed. 960 / 4 = 240 goes to
    // 256 for both qualities, and since free textures are matched by size and not by quality, the
    // one made for low serves medium.
    config.HighQualityLevelScalingFactors = Factors(1, 4, 4);  // medium and low both 256
    auto low = pool->FetchRenderTexture(Q::Low);
    pool->RemoveTextureFromUse(low.get());
    auto medium = pool->FetchRenderTexture(Q::Medium);
    EXPECT_EQ(medium, low);
    EXPECT_EQ(pool->GeneratedRenderTextures().size(), 1u);
}

TEST_F(RenderTextureServiceTest, CustomSizesAreScaledRaisedAndMadeEven) {
    struct Case {
        const char* what;
        int level, width, height;
        bool scales;
        int expectedWidth, expectedHeight;
    };
    // The order is divide, raise the height, then make even. In the last case 1001 / 4 becomes 250
    // and 200 / 4 = 50 is raised to 63 and loses a pixel to 62. At level 1 the high factor is 2,
    // so 1024 becomes 512.
    const Case cases[] = {
        {"odd sizes lose a pixel", 2, 301, 201, false, 300, 200},
        {"a low height is raised to the low minimum, then made even", 2, 100, 10, false, 100, 62},
        {"scaling divides by the high factor of the level's set", 1, 1024, 1024, true, 512, 512},
        {"scaling at the low level", 0, 1024, 1026, true, 256, 256},
        {"no scaling at the top level", 3, 1024, 1024, true, 1024, 1024},
        {"scaled height raised to the minimum", 0, 1001, 200, true, 250, 62},
    };
    config.LowSettingMinimumRenderTextureSize = 63;  // raised, then made even
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The level is read at the fetch, so no announcement is needed between cases. The expected
        // sizes all differ, so no case is served by a texture from an earlier one, which would
        // have stayed in its original list.
        vb::QualitySettings::SetQualityLevel(c.level);
        auto t = pool->FetchCustomResolutionTexture(c.width, c.height, c.scales);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->width(), c.expectedWidth);
        EXPECT_EQ(t->height(), c.expectedHeight);
        EXPECT_EQ(t->name(), std::to_string(c.expectedWidth) + "x" + std::to_string(c.expectedHeight));
        EXPECT_EQ(InGenerated(t.get()), c.scales);
        EXPECT_EQ(InConstant(t.get()), !c.scales);
    }
}

TEST_F(RenderTextureServiceTest, CustomTexturesAreReusedGeneratedFirstThenConstant) {
    vb::LogCapture log;
    auto constant = pool->FetchCustomResolutionTexture(200, 200, false);
    EXPECT_TRUE(log.Contains("Created new custom res render texture at: 200x200"));
    auto scaling = pool->FetchCustomResolutionTexture(400, 400, true);  // 400 / 1 at level 2
    EXPECT_TRUE(log.Contains("All custom resolution render textures in use, creating new at: 400x400"));
    pool->RemoveTextureFromUse(constant.get());
    pool->RemoveTextureFromUse(scaling.get());
    // The scaling flag decides the size and the list a new texture goes into, not which free
    // textures qualify. A scaling request may receive a constant texture and the reverse, as long
    // as the final size matches.
    EXPECT_EQ(pool->FetchCustomResolutionTexture(200, 200, true), constant);
    EXPECT_TRUE(log.Contains("Found constant custom res texture not in use at: 200x200, resuing"));
    EXPECT_EQ(pool->FetchCustomResolutionTexture(400, 400, false), scaling);
    EXPECT_TRUE(log.Contains("Found custom res texture not in use at: 400x400, resuing"));
}

TEST_F(RenderTextureServiceTest, HandingBackTwiceLogsTheSecondTimeUnlessTheTextureIsConstant) {
    auto pooled = pool->FetchRenderTexture(Q::Low);
    auto constant = pool->FetchCustomResolutionTexture(128, 128, false);
    // Storage is made explicitly, so that the check after the hand-back shows it being released.
    ASSERT_TRUE(pooled->Create());
    vb::LogCapture log;
    pool->RemoveTextureFromUse(pooled.get());
    EXPECT_FALSE(pooled->IsCreated());  // its storage is freed; the object stays
    EXPECT_FALSE(pooled->IsDestroyed());
    EXPECT_EQ(log.CountLevel(vb::LogLevel::Error), 0);
    pool->RemoveTextureFromUse(pooled.get());
    EXPECT_EQ(log.Count("Trying to remove a render texture from use that doesn't seem to be in use",
                        vb::LogLevel::Error),
              1);
    pool->RemoveTextureFromUse(constant.get());
    // The second hand-back of a constant texture is silent, so the error count stays at the 1 left
    // by the pooled one.
    pool->RemoveTextureFromUse(constant.get());
    EXPECT_EQ(log.CountLevel(vb::LogLevel::Error), 1);
}

TEST_F(RenderTextureServiceTest, DeletingATextureDestroysItAndItsHandlesReadAsGone) {
    auto t = pool->FetchRenderTexture(Q::Medium);
    // The handle watches the texture without keeping it, while the shared pointer keeps the object
    // in memory. That lets the test see the handle turn empty and still question the destroyed
    // texture.
    vb::Ref<vb::RenderTexture> handle(t.get());
    pool->DeleteRenderTexure(t.get());
    EXPECT_FALSE(handle);
    EXPECT_TRUE(t->IsDestroyed());
    EXPECT_FALSE(t->Create());  // never made again
    EXPECT_FALSE(InGenerated(t.get()));
    EXPECT_FALSE(pool->IsInUse(t.get()));
}

// What each texture is after a quality change: quality-sized and scaling custom ones are destroyed,
// constant ones survive and, when handed out, stay handed out to their holder.
TEST_F(RenderTextureServiceTest, AQualityChangeRenewsAllButConstantTexturesWhichStayInUse) {
    auto inUse = pool->FetchRenderTexture(Q::High);
    auto freeOne = pool->FetchRenderTexture(Q::Low);
    pool->RemoveTextureFromUse(freeOne.get());
    auto scaling = pool->FetchCustomResolutionTexture(512, 512, true);
    auto constantInUse = pool->FetchCustomResolutionTexture(300, 300, false);
    auto constantFree = pool->FetchCustomResolutionTexture(200, 200, false);
    pool->RemoveTextureFromUse(constantFree.get());

    // The level changes first and the announcement follows, because the pool takes its new sizes
    // from the level in force.
    vb::QualitySettings::SetQualityLevel(1);
    pool->OnGraphicsQualityChangedOrSet(GraphicsQuality::Medium);

    struct Case {
        const char* what;
        // Shared pointers keep the destroyed textures readable for the checks below.
        std::shared_ptr<vb::RenderTexture> texture;
        bool destroyed, inUse;
    };
    const Case cases[] = {
        {"quality-sized, in use", inUse, true, false},
        {"quality-sized, free", freeOne, true, false},
        {"custom that scales", scaling, true, false},
        {"constant, in use", constantInUse, false, true},
        {"constant, free", constantFree, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.texture->IsDestroyed(), c.destroyed);
        EXPECT_EQ(pool->IsInUse(c.texture.get()), c.inUse);
    }
    EXPECT_TRUE(pool->GeneratedRenderTextures().empty());
    EXPECT_EQ(pool->ConstantRenderTextures().size(), 2u);

    // The constant texture in use is not handed to a second user; the free one is.
    auto next = pool->FetchCustomResolutionTexture(300, 300, false);
    EXPECT_NE(next, constantInUse);
    EXPECT_EQ(pool->FetchCustomResolutionTexture(200, 200, false), constantFree);
    // New sizes: 960 at level 1 with 2/4/6.
    EXPECT_EQ(pool->FetchRenderTexture(Q::High)->width(), 512);
}

TEST_F(RenderTextureServiceTest, AnnouncingTheLevelInForceStillRenewsQualityTextures) {
    auto before = pool->FetchRenderTexture(Q::Low);
    pool->OnGraphicsQualityChangedOrSet(GraphicsQuality::High);
    EXPECT_TRUE(before->IsDestroyed());
    auto after = pool->FetchRenderTexture(Q::Low);
    // The old texture is still held here, so a new object cannot have landed on its address and
    // the comparison is sound.
    EXPECT_NE(after, before);
    EXPECT_EQ(after->width(), before->width());
}

// A holder that gives its texture back before destruction and fetches anew afterwards: the
// announcement before destruction comes twice in a row on a quality change.
TEST_F(RenderTextureServiceTest, HoldersRunningThePreDestroyAnnouncementTwiceStaySound) {
    std::shared_ptr<vb::RenderTexture> held = pool->FetchRenderTexture(Q::High);
    int before = 0, after = 0;
    pool->OnPreRenderTextureDestroy.Subscribe([&] {
        ++before;
        // The announcement comes twice, so the holder must let go on the first call and do nothing
        // on the second. Without the check and the reset, the second call would hand back a
        // texture no longer in use, which logs an error.
        if (held) pool->RemoveTextureFromUse(held.get());
        held.reset();
    });
    pool->OnTextureResolutionsUpdated.Subscribe([&] {
        ++after;
        // Fetching here, and not in the announcement before destruction, gives the holder a
        // texture of the new size that is not about to be destroyed.
        held = pool->FetchRenderTexture(Q::High);
    });
    vb::LogCapture log;
    vb::QualitySettings::SetQualityLevel(0);
    pool->OnGraphicsQualityChangedOrSet(GraphicsQuality::Low);
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(log.CountLevel(vb::LogLevel::Error), 0);
    ASSERT_TRUE(held);
    EXPECT_FALSE(held->IsDestroyed());
    EXPECT_EQ(held->width(), 256);  // 960 / 4
    EXPECT_EQ(pool->InUseRenderTextures().size(), 1u);
    EXPECT_TRUE(log.Contains("Updated all non-constant render textures with qualityLevel resolutions"));
}

TEST_F(RenderTextureServiceTest, ACameraWhoseTargetIsDestroyedOrUnsetDrawsNothing) {
    auto make = [](const char* name) {
        auto* cam = vb::GameObject::Create(name)->AddComponent<vb::Camera>();
        cam->transform()->SetPosition({0, 0, -5});
        return cam;
    };
    vb::Camera* preview = make("Preview");  // holds a pooled texture and never listens to the pool
    vb::Camera* unset = make("Unset");
    vb::Camera* screen = make("Screen");
    auto texture = pool->FetchCustomResolutionTexture(256, 256, true);
    // The preview camera keeps a plain target and is not told when the pool destroys it. It has to
    // fall silent by itself and must not start drawing to the screen.
    preview->SetTargetTexture(texture.get());
    // A null target is not the same as the screen: this camera draws nothing, while the one left
    // at its default draws each frame.
    unset->SetTargetTexture(nullptr);
    int previewDraws = 0, unsetDraws = 0, screenDraws = 0;
    int id = vb::Camera::onPreCull.Add([&](vb::Camera* c) {
        if (c == preview) ++previewDraws;
        if (c == unset) ++unsetDraws;
        if (c == screen) ++screenDraws;
    });
    vb::Engine::Step();
    EXPECT_EQ(previewDraws, 1);
    EXPECT_EQ(preview->targetTexture().get(), texture.get());

    // The texture was fetched as a scaling one, so it counts as non-constant and is destroyed
    // although a camera still points at it.
    pool->DeleteAllNonConstantRenderTextures(true);
    vb::Engine::Step();
    preview->Render();  // drawn on demand as well
    // The callback captures the local counters by reference, so it has to be removed before they
    // go out of scope.
    vb::Camera::onPreCull.Remove(id);
    EXPECT_EQ(previewDraws, 1);
    EXPECT_FALSE(preview->targetTexture());
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_EQ(unsetDraws, 0);
    // The screen camera drew in both engine steps, which shows that the silence of the other two
    // is not a general stop in drawing.
    EXPECT_EQ(screenDraws, 2);

    // Given back to the screen, it draws again.
    preview->SetTargetScreen();
    EXPECT_FALSE(preview->drawsNothing());
}

TEST_F(RenderTextureServiceTest, StartsOnceTheGraphicsQualityIsSetAndFollowsItsChanges) {
    auto* graphics = vb::GameObject::Create("Graphics")->AddComponent<GraphicsController>();
    // Fixed answers replace the device measurement, so the detection arrives at level 2 on
    // whatever machine runs the test.
    graphics->SetDeviceRater([] { return 1.0f; });
    graphics->SetAutoQualityChooser([](float) { return 2; });
    vb::Engine::StepFrames(3);
    EXPECT_EQ(pool->SizeOf(Q::High), 0);  // waits for the quality
    vb::StartRoutine(graphics, graphics->DetectGraphicsLevel());
    vb::Engine::StepFrames(6);
    ASSERT_TRUE(graphics->GraphicsQualityIsSet());
    EXPECT_EQ(pool->SizeOf(Q::High), 1024);
    auto t = pool->FetchRenderTexture(Q::High);
    // The pool follows the change within this call: no frame is stepped before the old texture is
    // found destroyed and the size is 960 / 4 = 240, taken to 256.
    graphics->SetGraphicsQuality(GraphicsQuality::Low);
    EXPECT_TRUE(t->IsDestroyed());
    EXPECT_EQ(pool->SizeOf(Q::High), 256);
}

TEST_F(RenderTextureServiceTest, TheTexturesEndWithThePool) {
    auto constant = pool->FetchCustomResolutionTexture(128, 128, false);
    EXPECT_EQ(Service<RenderTextureService>::Get(), pool);
    // Ending the pool destroys even constant textures that a holder still has, and the service
    // lookup returns null from then on.
    vb::DestroyImmediate(pool->gameObject());
    EXPECT_TRUE(constant->IsDestroyed());
    EXPECT_EQ(Service<RenderTextureService>::Get(), nullptr);
}

TEST(RenderTexturePowerOfTwo, ClosestWithTiesGoingUp) {
    struct Case {
        int value, expected;
    };
    // 3, 6 and 384 lie exactly halfway between two powers and go up, while 383 is nearer to 256
    // and goes down. Zero and negative values give 0, which is how a scaling factor of 0 ends up
    // at the minimum size.
    for (Case c : {Case{0, 0}, Case{-5, 0}, Case{1, 1}, Case{3, 4}, Case{5, 4}, Case{6, 8}, Case{400, 512},
                   Case{383, 256}, Case{384, 512}, Case{1200, 1024}, Case{600, 512}})
        EXPECT_EQ(RenderTextureService::ClosestPowerOfTwo(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace Pellow::test
