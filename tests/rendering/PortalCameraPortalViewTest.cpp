/*
 * Checks that the camera handlers' view of a real level portal agrees with the portal itself, then
 * flies a figure through a linked pair with the Spline camera attached. The fixture builds and
 * links the pair and supplies a fake figure as the camera subject. The first test compares
 * mappings, sides and distances point by point; the second runs the follow camera and the handler
 * together each frame until the camera has come out at B.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "rendering/cameras/CameraConfigData.h"
#include "rendering/cameras/CameraController.h"
#include "rendering/cameras/ICameraSubject.h"
#include "rendering/cameras/IPortalCameraPortal.h"
#include "rendering/cameras/IPortalCameraSubject.h"
#include "rendering/cameras/SplinePortalCameraHandler.h"
#include "foundation/config/CameraConfig.h"
#include "tests/rendering/PortalCameraFakes.h"
#include "tests/rendering/portals/PortalFixture.h"

namespace Pellow::test {
namespace {

// The handlers' view of a level's portal pair: A at the origin facing +z, B at (20, 0, 0) facing +x.
class PortalCameraPortalViewTest : public PortalFixture {
protected:
    void SetUp() override {
        PortalFixture::SetUp();
        a = MakePortal("A", {0, 0, 0}, 0);
        b = MakePortal("B", {20, 0, 0}, 90);
        Link(a, b);
        // Linking comes first, so that the portals have both their partner and a few frames to
        // settle before a test asks for a mapping.
        Settle(5);
        ICameraSubject::SetProvider([this]() -> ICameraSubject* { return &figure; });
    }
    void TearDown() override {
        // The provider captures this fixture, so it must be cleared before the fixture goes away.
        ICameraSubject::SetProvider(nullptr);
        PortalFixture::TearDown();
    }
    Portal* a = nullptr;
    Portal* b = nullptr;
    FakePortalSubject figure;
};

TEST_F(PortalCameraPortalViewTest, ALevelPortalIsSeenThroughItsOwnMapping) {
    EXPECT_EQ(IPortalCameraPortal::For(nullptr), nullptr);
    auto view = IPortalCameraPortal::For(a);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->Exists());
    for (vb::Vector3 x : {vb::Vector3(0.5f, 1, -2), vb::Vector3(-1, 2, 3), vb::Vector3(0, 0, -10)}) {
        vb::Vector3 through = view->GetTeleportedPosition(x);
        ExpectNear(through, a->GetTeleportedPosition(x));
        // Mapping through A and then back through the partner has to return the starting point,
        // whichever side it lies on.
        ExpectNear(view->PartnerTeleportedPosition(through), x);
        EXPECT_EQ(view->SideOfPortal(x), a->SideOfPortal(x));
        EXPECT_NEAR(view->DistanceToPlane(x), std::abs(x.z), 1e-4f);
    }
    EXPECT_GT(view->GetTeleportedPosition({0, 1, -3}).x, 20.0f) << "behind A is in front of B";
    a->SetCameraTypeOverride(PortalsConfig::PortalCameraType::Old);
    EXPECT_EQ(view->CameraTypeOverride(), PortalsConfig::PortalCameraType::Old);
    vb::DestroyImmediate(a->gameObject());
    // The view outlives the portal and reports its loss through Exists, which a holder can ask
    // before using it.
    EXPECT_FALSE(view->Exists());
}

// The figure flies through A; the Spline camera rides its curve and comes out at B.
TEST_F(PortalCameraPortalViewTest, TheSplineCameraFollowsTheFigureThroughALevelPair) {
    vb::GameObject* go = vb::GameObject::Create("Camera");
    go->AddComponent<vb::Camera>();
    auto* rig = go->AddComponent<CameraController>();
    auto* handler = go->AddComponent<SplinePortalCameraHandler>();
    CameraConfig preset;
    preset.Radius = 5;
    preset.Polar = 90;
    preset.Elevation = 10;
    handler->Init(rig, &preset);
    CameraConfigData data(&preset);
    rig->transform()->SetPosition({0, 2, 8});
    figure.passage.entryPortal = a;
    figure.passage.approachingPortal = true;
    bool out = false;
    // The steps of 0.5 are exact in floating point, so z meets 0 exactly and the figure still
    // counts as approaching there; the first teleported step is z = -0.5. The curve is at least
    // about 9 units long, so it ends near z = -5 or later, and the 15 unit hand-back then still
    // fits before -30.
    for (float z = 4; z > -30; z -= 0.5f) {
        const vb::Vector3 straight{0, 1, z};
        const bool through = z < 0;
        figure.passage.approachingPortal = !through;
        figure.passage.travellerCentre = through ? a->GetTeleportedPosition(straight) : straight;
        // Stamped once, at the crossing, so that the handler sees a single teleport and not a new
        // one in each frame.
        if (through && figure.passage.teleportedFrame < 0) figure.passage.teleportedFrame = vb::Time::frameCount();
        rig->SetTargetPositions(figure.passage.travellerCentre);
        // The follow camera moves first and the handler then overrides its pose for as long as the
        // passage lasts.
        rig->UpdateCamera(data);
        handler->PortalCameraHandeling(rig, data, nullptr);
        if (rig->transform()->position().x > 20.0f) out = true;
        vb::Engine::Step();
    }
    EXPECT_TRUE(out) << "the camera came out of B";
    EXPECT_FALSE(handler->InPortalMode()) << "and handed back to the follow camera";
}

}  // namespace
}  // namespace Pellow::test
