/*
 * Checks camera helpers against plain cubes whose place on screen can be worked out by hand. The
 * fixture supplies a camera with a 60 degree view and aspect 1, and cube meshes placed in front of
 * it, beside it or behind it. The tests pass those meshes and the camera to the static helpers,
 * which turn bounds into a viewport rectangle with depths, compare two such rectangles, or decide
 * visibility. The last test leaves that camera aside and checks where two small preview cameras
 * place themselves from radius, polar angle and elevation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "foundation/config/CameraConfig.h"
#include "rendering/cameras/AvatarGeneratorCamera.h"
#include "rendering/cameras/BasicCamera.h"
#include "rendering/cameras/CameraUtility.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

class CameraUtilityTest : public vb::test::EngineFixture {
protected:
    // The camera is never moved, so the cases treat +z as in front. With aspect 1 and 60 degrees,
    // the view reaches depth * tan 30 to either side, about 5.77 at depth 10.
    void SetUp() override {
        EngineFixture::SetUp();
        vb::GameObject* go = vb::GameObject::Create("Camera");
        camera = go->AddComponent<vb::Camera>();
        camera->SetFieldOfView(60);
        camera->SetAspect(1);
    }
    vb::MeshFilter* Cube(const vb::Vector3& at, const vb::Vector3& scale = vb::Vector3::one()) {
        vb::GameObject* go = vb::Primitive::Create(vb::PrimitiveType::Cube);
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(scale);
        return go->GetComponent<vb::MeshFilter>();
    }
    vb::Camera* camera = nullptr;
};

TEST_F(CameraUtilityTest, AFarScreenShowsThroughANearOneOnlyWhenBehindItAndOverlappingOnScreen) {
    struct Case {
        const char* name;
        vb::Vector3 nearAt, farAt, farScale;
        bool overlap;
    };
    // In the partly overlapping row the near cube covers about 0.404 to 0.596 of the screen's
    // width, and the far cube's left edge lies near 0.535, so they share a strip. A near cube
    // behind the camera gives an all-zero rectangle, in effect the point (0, 0). The small far
    // cube misses that corner, while the 200-unit one at depth 60 reaches far past the view's
    // half-width of about 34.6 and covers it.
    const Case cases[] = {
        {"far straight behind near", {0, 0, 5}, {0, 0, 10}, {1, 1, 1}, true},
        {"partly overlapping, behind", {0, 0, 5}, {0.8f, 0.5f, 7}, {1, 1, 1}, true},
        {"side by side", {-3, 0, 8}, {3, 0, 8.5f}, {1, 1, 1}, false},
        {"above and below", {0, 3, 8}, {0, -3, 8.5f}, {1, 1, 1}, false},
        {"far wholly in front of near", {0, 0, 10}, {0, 0, 5}, {1, 1, 1}, false},
        {"near behind the camera, far small", {0, 0, -5}, {0, 0, 10}, {1, 1, 1}, false},
        {"near behind the camera, far covering the corner", {0, 0, -5}, {0, 0, 60}, {200, 200, 1}, true},
    };
    for (const Case& c : cases) {
        vb::MeshFilter* nearScreen = Cube(c.nearAt);
        vb::MeshFilter* farScreen = Cube(c.farAt, c.farScale);
        EXPECT_EQ(CameraUtility::BoundsOverlap(*nearScreen, *farScreen, *camera), c.overlap) << c.name;
        vb::DestroyImmediate(nearScreen->gameObject());
        vb::DestroyImmediate(farScreen->gameObject());
    }
}

TEST_F(CameraUtilityTest, ScreenRectangleOfABoxInViewAndOfOneBehind) {
    CameraUtility::MinMax3D r = CameraUtility::GetScreenRectFromBounds(*Cube({0, 0, 10}, {2, 2, 2}), *camera);
    // A 2-unit box 9 to 11 in front, 60 degrees of view: its near face spans 2 / (2 * 9 * tan 30).
    float half = 1.0f / (2.0f * 9.0f * std::tan(30.0f * vb::Mathf::Deg2Rad));
    // With these numbers half is about 0.096, so the box covers roughly 0.404 to 0.596 of the
    // viewport. The z values are distances in world units, not viewport fractions.
    EXPECT_NEAR(r.xMin, 0.5f - half, 1e-4f);
    EXPECT_NEAR(r.xMax, 0.5f + half, 1e-4f);
    EXPECT_NEAR(r.yMin, 0.5f - half, 1e-4f);
    EXPECT_NEAR(r.zMin, 9, 1e-4f);
    EXPECT_NEAR(r.zMax, 11, 1e-4f);

    CameraUtility::MinMax3D behind = CameraUtility::GetScreenRectFromBounds(*Cube({0, 0, -10}), *camera);
    for (float v : {behind.xMin, behind.xMax, behind.yMin, behind.yMax, behind.zMin, behind.zMax}) EXPECT_EQ(v, 0);

    // Straddling the camera: the corners behind count at the opposite edge.
    CameraUtility::MinMax3D straddling = CameraUtility::GetScreenRectFromBounds(*Cube({0.5f, 0, 0}, {1, 1, 4}), *camera);
    // This box runs from z -2 to 2, so its nearest depth is negative, while xMax stops exactly at
    // the viewport's edge.
    EXPECT_EQ(straddling.xMax, 1.0f);
    EXPECT_LT(straddling.zMin, 0.0f);
}

TEST_F(CameraUtilityTest, ARendererIsVisibleOnlyInsideTheView) {
    auto* inFront = Cube({0, 0, 10})->GetComponent<vb::MeshRenderer>();
    auto* behind = Cube({0, 0, -10})->GetComponent<vb::MeshRenderer>();
    // At depth 10 the view ends about 5.77 units from the axis, and this cube starts at 29.5.
    auto* beside = Cube({30, 0, 10})->GetComponent<vb::MeshRenderer>();
    EXPECT_TRUE(CameraUtility::VisibleFromCamera(*inFront, *camera));
    EXPECT_FALSE(CameraUtility::VisibleFromCamera(*behind, *camera));
    EXPECT_FALSE(CameraUtility::VisibleFromCamera(*beside, *camera));
}

TEST_F(CameraUtilityTest, SmallCamerasSitOnTheSphereOfTheirAngles) {
    CameraConfig preset;
    preset.Radius = 5;
    preset.Polar = -90;
    preset.Elevation = 0;
    preset.TargetOffset = {0, 1, 0};
    auto* basic = vb::GameObject::Create("Preview")->AddComponent<BasicCamera>();
    basic->SetConfig(&preset);
    basic->SetTarget({2, 0, 3});
    basic->Update();
    // Polar -90 at elevation 0 puts the camera 5 units towards -z from the target: z = 3 - 5 = -2.
    // The height stays 0, because TargetOffset raises the point looked at, not the camera.
    vb::Vector3 p = basic->transform()->position();
    EXPECT_NEAR(p.x, 2, 1e-4f);
    EXPECT_NEAR(p.y, 0, 1e-4f);
    EXPECT_NEAR(p.z, -2, 1e-4f);
    vb::Vector3 expectedLook = (vb::Vector3(2, 1, 3) - p).normalized();
    // Both vectors have unit length, so a dot product of 1 means they point the same way.
    EXPECT_NEAR(vb::Vector3::Dot(basic->transform()->forward(), expectedLook), 1, 1e-4f);

    auto* avatar = vb::GameObject::Create("Avatar")->AddComponent<AvatarGeneratorCamera>();
    avatar->SetTarget({0, 1, 0}, 4, 0, 90);  // straight above
    // The height is the target's 1 plus the radius of 4. No Update is needed here: SetTarget
    // places the camera itself.
    EXPECT_NEAR(avatar->transform()->position().y, 5, 1e-4f);
    EXPECT_NEAR(avatar->transform()->forward().y, -1, 1e-4f);
}

}  // namespace
}  // namespace Pellow::test
