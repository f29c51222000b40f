/*
 * Checks the camera's geometry by numbers alone, without reading any drawn pixel: world, viewport
 * and screen mapping, the view and projection matrices with their overrides, frustum planes, and
 * which camera counts as main. Each test makes its own cameras through MakeCamera and compares
 * results with hand-worked values or with the inverse mapping. The expected pixel values assume a
 * 720x1280 screen.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/render/GeometryUtility.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace vb::test {
namespace {

class CameraMathTest : public NullRenderFixture {};

// The tolerance holds for each axis separately, not for the distance between the points.
void ExpectNear(const Vector3& a, const Vector3& b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST_F(CameraMathTest, KnownPointsLandWhereThePerspectiveSaysOnAPortraitScreen) {
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    cam->SetFieldOfView(90);
    // 720x1280: half height at distance 10 is 10 world units (tan 45 = 1).
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {360, 640, 10}, 1e-3f, "centre");
    ExpectNear(cam->WorldToScreenPoint({0, 10, 0}), {360, 1280, 10}, 1e-2f, "top edge");
    // The half width is the half height times the aspect: 10 * 0.5625 = 5.625 units, which lands
    // on pixel 720.
    ExpectNear(cam->WorldToScreenPoint({10 * 720.0f / 1280.0f, 0, 0}), {720, 640, 10}, 1e-2f, "right edge (x right)");
    // The depth is 20, so the half height is 20 too: -5 / 20 = -0.25 of it, and 0.5 - 0.125 =
    // 0.375.
    ExpectNear(cam->WorldToViewportPoint({0, -5, 10}), {0.5f, 0.375f, 20}, 1e-4f, "viewport below");
}

TEST_F(CameraMathTest, ScreenAndWorldPointsRoundTrip) {
    struct Case {
        const char* name;
        bool ortho;
        Vector3 eye;
        Vector3 euler;
        Rect viewport;
    } cases[] = {
        {"perspective", false, {0, 2, -10}, {10, 20, 0}, {0, 0, 1, 1}},
        {"perspective rolled, part viewport", false, {3, -1, 4}, {-30, 200, 15}, {0.25f, 0.5f, 0.5f, 0.5f}},
        {"orthographic", true, {1, 5, 2}, {90, 0, 0}, {0, 0, 1, 1}},
    };
    const Vector3 points[] = {{0, 0, 0}, {1.5f, -2, 3}, {-4, 1, 12}};
    for (const Case& c : cases) {
        Camera* cam = MakeCamera(c.eye, Vector3::zero());
        cam->transform()->SetEulerAngles(c.euler);
        cam->SetOrthographic(c.ortho);
        cam->SetRect(c.viewport);
        for (const Vector3& p : points) {
            Vector3 s = cam->WorldToScreenPoint(p);
            // The second case looks roughly along -Z from z = 4, so the point at z = 12 is behind
            // it.
            if (s.z <= cam->nearClipPlane()) continue;  // behind: no round trip to expect
            ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f, std::string(c.name) + " screen");
            ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p, 2e-3f, std::string(c.name) + " viewport");
            // The ray through the point's screen position passes through the point.
            Ray r = cam->ScreenPointToRay({s.x, s.y});
            Vector3 toP = p - r.origin();
            // Taking away the part of toP along the ray leaves the perpendicular offset; this
            // needs a unit direction.
            Vector3 off = toP - r.direction() * Vector3::Dot(toP, r.direction());
            EXPECT_LT(off.magnitude(), 2e-3f) << c.name;
            // The offset alone would also pass for a ray pointing the opposite way.
            EXPECT_GT(Vector3::Dot(toP, r.direction()), 0) << c.name;
        }
        DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraMathTest, ViewMatrixFlipsZForOpenGL) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    Vector3 ahead = cam->worldToCameraMatrix().MultiplyPoint3x4({0, 0, 5});
    ExpectNear(ahead, {0, 0, -5}, 1e-5f, "a point ahead is at -Z in camera space");
    // Multiplying on the left moves the scene in camera space, after the view transform, so
    // everything shifts one unit to the right.
    Matrix4x4 shaken = Matrix4x4::Translate({1, 0, 0}) * cam->worldToCameraMatrix();
    cam->SetWorldToCameraMatrix(shaken);
    // The half width at depth 5 is 5 * tan 30 * 0.5625, about 1.62, so one unit is about 222
    // pixels and x is near 582. This relies on MakeCamera leaving the field of view at 60.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 5}).x, 360 + 360 * (1 / (5 * std::tan(30 * Mathf::Deg2Rad) * 0.5625f)), 0.5f);
    cam->ResetWorldToCameraMatrix();
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 5}).x, 360, 1e-3f);
}

TEST_F(CameraMathTest, ObliqueNearPlaneKeepsThePlainNearPlaneAndClipsAtAnother) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    cam->SetNearClipPlane(0.5f);
    // The ordinary near plane in camera space: z = -0.5 with the visible side ahead.
    Matrix4x4 same = cam->CalculateObliqueMatrix({0, 0, -1, -0.5f});
    Matrix4x4 proj = cam->projectionMatrix();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(same.m[i], proj.m[i], 1e-4f) << i;
    // A tilted plane through (0, 0, -3): points just in front of it clip at depth -1.
    Vector3 n = Vector3(0.3f, 0, -1).normalized();
    // A point's signed distance is n.p + w, so w is minus n.p for a point on the plane: here about
    // -2.87. The point at z = -4 then gives about +0.96, the visible side.
    Vector4 plane(n.x, n.y, n.z, -Vector3::Dot(n, {0, 0, -3}));
    cam->SetProjectionMatrix(cam->CalculateObliqueMatrix(plane));
    Vector4 onPlane = cam->projectionMatrix() * Vector4(0, 0, -3, 1);
    EXPECT_NEAR(onPlane.z / onPlane.w, -1.0f, 1e-3f);
    Vector4 beyond = cam->projectionMatrix() * Vector4(0, 0, -4, 1);
    EXPECT_GT(beyond.z / beyond.w, -1.0f);
    cam->ResetProjectionMatrix();
    EXPECT_FALSE(cam->hasProjectionOverride());
}

TEST_F(CameraMathTest, FrustumTestTable) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    cam->SetFieldOfView(60);
    cam->SetFarClipPlane(100);
    auto planes = cam->CalculateFrustumPlanes();
    struct Case {
        const char* name;
        Bounds box;
        bool inside;
    } cases[] = {
        {"ahead", Bounds({0, 0, 10}, {1, 1, 1}), true},
        {"behind", Bounds({0, 0, -10}, {1, 1, 1}), false},
        {"beyond far", Bounds({0, 0, 150}, {1, 1, 1}), false},
        {"straddling far", Bounds({0, 0, 100}, {4, 4, 4}), true},
        {"left of view", Bounds({-30, 0, 10}, {1, 1, 1}), false},
        {"touching the left edge", Bounds({-3.5f, 0, 10}, {2, 2, 2}), true},
        {"above the view", Bounds({0, 20, 10}, {1, 1, 1}), false},
        {"around the camera", Bounds({0, 0, 0}, {2, 2, 2}), true},
    };
    // At z = 10 the half width is about 3.25, so the box centred at x = -3.5 has its centre
    // outside but still reaches in, and must count as inside.
    for (const Case& c : cases) EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, c.box), c.inside) << c.name;
    for (const Plane& p : planes) EXPECT_NEAR(p.normal().magnitude(), 1.0f, 1e-5f);
}

// The untagged camera is made first, so ignoring the tag would return it instead of a.
TEST_F(CameraMathTest, MainCameraIsTheFirstEnabledTaggedOne) {
    Camera* untagged = MakeCamera({0, 0, 0}, {0, 0, 1}, "Untagged");
    Camera* a = MakeCamera({0, 0, 0}, {0, 0, 1});
    Camera* b = MakeCamera({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Camera::main(), a);
    // One camera drops out through its inactive object, the other through its disabled component;
    // both ways must also remove it from allCameras.
    a->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{untagged});
}

}  // namespace
}  // namespace vb::test
