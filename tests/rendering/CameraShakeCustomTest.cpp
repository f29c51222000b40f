/*
 * Measures camera shakes from outside, by listening to onShakeOffset and recording the size of
 * every offset. RunToEnd steps the engine until the shake stops and folds those sizes into one per
 * cycle, which the tests compare with the preset's amount, distance, decay and speed. The other
 * tests cover a missing preset, the time scale, a duplicate component and a timed cancel. The
 * recorded sizes pile up over a whole test, so a second run needs them cleared first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "foundation/config/CameraShakeConfig.h"
#include "rendering/cameras/CameraShakeCustom.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

class CameraShakeCustomTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The time scale is global and one test here halves it, so every test starts by setting it
        // to 1.
        vb::Time::SetTimeScale(1);
        vb::GameObject* go = vb::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<vb::Camera>();
        shake = go->AddComponent<CameraShakeCustom>();
        shake->onShakeOffset.Subscribe([this](vb::Vector3 offset, vb::Quaternion) {
            sizes.push_back(std::hypot(offset.x, offset.y));
        });
    }

    // Runs frames until the shake ends; the sizes of the offsets, one per cycle, and the seconds it took.
    struct Run {
        std::vector<float> cycleSizes;
        float seconds = 0;
    };
    Run RunToEnd() {
        Run run;
        float start = vb::Time::time();
        // The frame limit turns a shake that never ends into a failed check instead of a hang.
        for (int i = 0; i < 1000 && shake->IsShaking(); ++i) vb::Engine::Step();
        run.seconds = vb::Time::time() - start;
        // Neighbours within 1e-5 count as one cycle: 0.035, 0.035, 0.028 becomes 0.035, 0.028.
        // Cycles without decay would therefore merge into one, so counting cycles needs a decay
        // above 0.
        for (float s : sizes)
            if (run.cycleSizes.empty() || std::fabs(s - run.cycleSizes.back()) > 1e-5f) run.cycleSizes.push_back(s);
        return run;
    }

    vb::Camera* camera = nullptr;
    CameraShakeCustom* shake = nullptr;
    std::vector<float> sizes;
};

TEST_F(CameraShakeCustomTest, EachPresetShrinksByItsDecayEveryCycleAndEndsAfterItsShakes) {
    for (auto strength : {CameraShakeStrength::Low, CameraShakeStrength::Medium, CameraShakeStrength::High,
                          CameraShakeStrength::Wobble}) {
        const CameraShakeConfig* preset = shake->Preset(strength);
        ASSERT_NE(preset, nullptr);
        sizes.clear();
        CameraShakeCustom::ShakeAll(strength);
        Run run = RunToEnd();
        SCOPED_TRACE(preset->name());
        ASSERT_EQ(run.cycleSizes.size(), static_cast<size_t>(preset->NumberOfShakes));
        // The first cycle has full size and each later one keeps 1 - Decay of the one before: with
        // 0.035 and a decay of 0.2 the sizes run 0.035, 0.028, 0.0224.
        float expected = preset->ShakeAmount * preset->Distance;
        for (float size : run.cycleSizes) {
            EXPECT_NEAR(size, expected, 1e-4f);
            expected *= 1.0f - preset->Decay;
        }
        // A cycle is one full sine turn: at speed 40 it lasts 6.283 / 40 = 0.157 s. Cycles end on
        // whole frames, so the upper bound allows two frames of 1/60 s for each cycle and two more
        // at the end.
        float cycle = 2.0f * vb::Mathf::PI / preset->Speed;
        EXPECT_GE(run.seconds, preset->NumberOfShakes * cycle);
        EXPECT_LE(run.seconds, preset->NumberOfShakes * (cycle + 2.0f / 60.0f) + 2.0f / 60.0f);
        // Back to the unshaken view.
        vb::Matrix4x4 unshaken = vb::Matrix4x4::Scale({1, 1, -1}) * camera->transform()->worldToLocalMatrix();
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(camera->worldToCameraMatrix().m[i], unshaken.m[i], 1e-6f);
    }
}

TEST_F(CameraShakeCustomTest, TheDunkShakeIsStrongerThanTheSmallOnesAndExplosionsStrongerStill) {
    // Compares the size of the first and largest cycle. Wobble has no place in this ranking.
    auto size = [&](CameraShakeStrength s) { return shake->Preset(s)->ShakeAmount * shake->Preset(s)->Distance; };
    EXPECT_LT(size(CameraShakeStrength::Low), size(CameraShakeStrength::Medium));
    EXPECT_LT(size(CameraShakeStrength::Medium), size(CameraShakeStrength::High));
}

TEST_F(CameraShakeCustomTest, AnUnsetPresetShakesWithANewPresetsValues) {
    shake->SetPreset(CameraShakeStrength::Medium, nullptr);
    CameraShakeCustom::ShakeAll(CameraShakeStrength::Medium);
    Run run = RunToEnd();
    ASSERT_EQ(run.cycleSizes.size(), 2u);
    // The expected numbers are a new preset's own: two shakes of 0.35 * 0.1 = 0.035, the second
    // reduced by a decay of 0.2 to 0.028.
    EXPECT_NEAR(run.cycleSizes[0], 0.35f * 0.1f, 1e-5f);
    EXPECT_NEAR(run.cycleSizes[1], 0.35f * 0.1f * 0.8f, 1e-5f);
}

TEST_F(CameraShakeCustomTest, FullDecayStopsAfterTheFirstCycleAndHalfTimeScaleHalvesIt) {
    // Five shakes are asked for, but a decay of 1 leaves a factor of 1 - 1 = 0 after the first
    // cycle.
    shake->Shake(ShakeType::CameraMatrix, 5, vb::Vector3::one(), vb::Vector3::one(), 0.2f, 40, 1.0f, 1, true);
    Run run = RunToEnd();
    EXPECT_EQ(run.cycleSizes.size(), 1u);

    // Without this the first entry would still be the full 0.2 of the run above, not the halved
    // 0.1.
    sizes.clear();
    vb::Time::SetTimeScale(0.5f);
    shake->Shake(ShakeType::CameraMatrix, 1, vb::Vector3::one(), vb::Vector3::one(), 0.2f, 40, 0, 1, true);
    run = RunToEnd();
    ASSERT_FALSE(run.cycleSizes.empty());
    EXPECT_NEAR(run.cycleSizes[0], 0.5f * 0.2f, 1e-4f);
}

TEST_F(CameraShakeCustomTest, ASecondComponentRemovesItselfAndTimedCancelRestoresTheView) {
    vb::LogCapture log;
    vb::GameObject* other = vb::GameObject::Create("Other");
    other->AddComponent<CameraShakeCustom>();
    // The duplicate is gone after this step, and the first component stays the instance.
    vb::Engine::Step();
    EXPECT_EQ(log.Count("More than one instance of CameraShake found", vb::LogLevel::Error), 1);
    EXPECT_EQ(CameraShakeCustom::GetComponents().size(), 1u);
    EXPECT_EQ(CameraShakeCustom::Instance(), shake);

    shake->CancelShake(0.5f);  // not shaking: nothing to cancel
    EXPECT_FALSE(shake->IsCancelling());
    CameraShakeCustom::ShakeAll(CameraShakeStrength::High);
    for (int i = 0; i < 3; ++i) vb::Engine::Step();
    shake->CancelShake(0.25f);
    EXPECT_TRUE(shake->IsCancelling());
    // Thirty frames at 1/60 s are 0.5 s, twice the time the cancel is given.
    for (int i = 0; i < 30 && shake->IsCancelling(); ++i) vb::Engine::Step();
    EXPECT_FALSE(shake->IsShaking());
    // The view matrix is the inverse of the camera's pose with z flipped, because view space looks
    // along -z while objects face +z. Equality means that no shake offset is left behind.
    vb::Matrix4x4 unshaken = vb::Matrix4x4::Scale({1, 1, -1}) * camera->transform()->worldToLocalMatrix();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(camera->worldToCameraMatrix().m[i], unshaken.m[i], 1e-6f);
}

}  // namespace
}  // namespace Pellow::test
