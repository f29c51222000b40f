/*
 * Exercises how a linked pair of portals tracks, teleports and cuts objects that pass through, by
 * calling the portal methods directly. A typical test builds a box, registers it with portal A
 * through an enter or trigger call, and then moves its transform by hand. HandleTravellers decides
 * whether the box is kept, released or handed to the partner, while PrePortalRender writes the cut
 * into the box's materials. The enter call has to come before the move, because a crossing is a
 * change from the side where tracking began.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "rendering/portals/PortalPhysicsTraveller.h"
#include "rendering/portals/PortalPropTraveller.h"
#include "rendering/portals/PortalSliceableTraveller.h"
#include "rendering/portals/PortalVesselTraveller.h"
#include "tests/rendering/portals/PortalFixture.h"

namespace Pellow::test {
namespace {

using vb::Quaternion;
using vb::Vector3;

// A pair 20 apart (A faces +z, B faces +x) and a small box that can travel.
class PortalTravellerTest : public PortalFixture {
protected:
    void SetUp() override {
        PortalFixture::SetUp();
        a = MakePortal("A", {0, 1, 0}, 0);
        b = MakePortal("B", {20, 1, 0}, 90);
        Link(a, b);
        Settle(2);
    }
    template <class T> T* Box(const std::string& name, const Vector3& position, float size = 0.4f) {
        vb::GameObject* box = vb::Primitive::Create(vb::PrimitiveType::Cube);
        box->SetName(name);
        box->transform()->SetPosition(position);
        box->transform()->SetLocalScale(Vector3::one() * size);
        box->AddComponent<vb::BoxCollider>();
        auto* body = box->AddComponent<vb::Rigidbody>();
        // Gravity goes off before the engine step below, so falling cannot shift the box from the
        // position the test chose.
        body->SetUseGravity(false);
        auto* t = box->AddComponent<T>();
        vb::Engine::Step();  // before its first frame: materials and clone
        return t;
    }
    static bool Tracked(Portal* p, PortalTraveller* t) {
        for (auto& r : p->TrackedTravellers())
            if (r.get() == t) return true;
        return false;
    }
    static vb::Vector4 Normal(const std::shared_ptr<vb::Material>& m) { return m->GetVector("sliceNormal"); }
    // Gives the squared length, with w included. That is enough here, because the tests only ask
    // whether the vector is zero, and a zero sliceNormal stands for "not cut".
    static float Length(const vb::Vector4& v) { return v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w; }
    Portal* a = nullptr;
    Portal* b = nullptr;
};

TEST_F(PortalTravellerTest, CrossingTable) {
    struct Case {
        const char* what;
        Vector3 enter;  // where tracking starts
        Vector3 moveTo;  // where the point is at the next test
        bool teleported;
    };
    // A depth of exactly 0 counts as a crossing from either side: z 0.3 to 0 and z -0.3 to 0 both
    // teleport. The last row is 4 units off to the side and still teleports, so the test is
    // against the infinite plane and not the screen's rectangle.
    const Case cases[] = {
        {"in front, still in front", {0, 1, 0.3f}, {0.1f, 1, 0.1f}, false},
        {"from the front to behind", {0, 1, 0.3f}, {0, 1, -0.05f}, true},
        {"from the front onto the screen", {0, 1, 0.3f}, {0, 1, 0.0f}, true},
        {"from behind onto the screen", {0, 1, -0.3f}, {0, 1, 0.0f}, true},
        {"from behind to the front", {0, 1, -0.3f}, {0, 1, 0.2f}, true},
        {"beside the screen, through the plane", {4, 1, 0.3f}, {4, 1, -0.1f}, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        auto* t = Box<PortalPhysicsTraveller>("Box" + std::to_string(n++), c.enter);
        a->OnTravellerEnterPortal(t);
        ASSERT_TRUE(Tracked(a, t)) << c.what;
        t->transform()->SetPosition(c.moveTo);
        a->HandleTravellers();
        // Both lists are checked in every row: a teleport must remove the traveller from A and add
        // it to B, and no teleport must leave both lists as they were.
        EXPECT_EQ(!Tracked(a, t), c.teleported) << c.what;
        EXPECT_EQ(Tracked(b, t), c.teleported) << c.what << ": handed to the partner in the same pass";
        if (c.teleported) {
            ExpectNear(t->transform()->position(), a->GetTeleportedPosition(c.moveTo));
            // No engine step runs between the pass and this check, so the recorded frame has to
            // equal the current one.
            EXPECT_EQ(t->TeleportedFrame(), vb::Time::frameCount());
        }
        // The clone is reached through the traveller, so it has to be destroyed first; afterwards
        // the pointer to it could no longer be read.
        vb::DestroyImmediate(t->GraphicsObject());
        vb::DestroyImmediate(t->gameObject());
    }
}

TEST_F(PortalTravellerTest, TrackedWhileTheSphereTouchesThePlaneEvenBesideTheScreen) {
    auto* t = Box<PortalPhysicsTraveller>("Box", {6, 1, 0.1f});
    a->OnTravellerEnterPortal(t);
    EXPECT_TRUE(t->GraphicsObject()->activeSelf()) << "the clone shows while tracked";
    a->HandleTravellers();
    EXPECT_TRUE(Tracked(a, t)) << "beside the screen, sphere through the plane";
    // The clone stands at the mapped pose.
    ExpectNear(t->GraphicsObject()->transform()->position(), a->GetTeleportedPosition({6, 1, 0.1f}));
    // Only z changes, from 0.1 to 2, while x stays at 6. The release therefore comes from the
    // distance to the plane alone, and it must both hide the clone and zero the cut.
    t->transform()->SetPosition({6, 1, 2});
    a->HandleTravellers();
    EXPECT_FALSE(Tracked(a, t)) << "clear of the plane";
    EXPECT_FALSE(t->GraphicsObject()->activeSelf());
    for (auto& m : t->OriginalMaterials()) EXPECT_EQ(Length(Normal(m)), 0.0f) << "cut removed";
}

TEST_F(PortalTravellerTest, AfterTheTeleportThePartnerDecidesWhenItHasLeft) {
    auto* t = Box<PortalPhysicsTraveller>("Box", {0, 1, 0.2f});
    t->GetComponent<vb::Rigidbody>()->SetVelocity({0, 0, -3});
    a->OnTravellerEnterPortal(t);
    // A depth of 0.05 behind A becomes 0.05 in front of B. B stands at x 20 and faces +x, so the
    // box lands at x 20.05, and its velocity of 3 along -z turns into 3 along +x.
    t->transform()->SetPosition({0, 1, -0.05f});
    a->HandleTravellers();
    ASSERT_TRUE(Tracked(b, t));
    // Out of B's front, moving along B's forward at the same speed; the clone stays on A's side.
    ExpectNear(t->transform()->position(), {20.05f, 1, 0});
    ExpectNear(t->GetComponent<vb::Rigidbody>()->velocity(), {3, 0, 0}, 1e-3f);
    EXPECT_EQ(b->SideOfPortal(t->transform()->position()), 1);
    EXPECT_EQ(a->SideOfPortal(t->GraphicsObject()->transform()->position()), -1);
    // The box has not moved since the teleport, so B must see no change of side. If the handover
    // left A's side on record, the box could be sent straight back.
    b->HandleTravellers();
    EXPECT_TRUE(Tracked(b, t)) << "still straddling B";
    t->transform()->SetPosition({22, 1, 0});
    b->HandleTravellers();
    EXPECT_FALSE(Tracked(b, t));
}

TEST_F(PortalTravellerTest, SliceParametersAreWrittenPerMaterialCopy) {
    auto* t = Box<PortalPhysicsTraveller>("Box", {0, 1, 0.1f});
    // This box never enters a portal. It serves as the control that shows the cut does not leak
    // into materials of the same kind.
    auto* other = Box<PortalPhysicsTraveller>("Other", {5, 5, 5});
    // Without these two checks the loops below would pass on empty lists and prove nothing.
    ASSERT_FALSE(t->OriginalMaterials().empty());
    ASSERT_FALSE(t->CloneMaterials().empty());
    a->OnTravellerEnterPortal(t);
    a->PrePortalRender();
    // In front of A (side 1): the own copy is cut along -A.forward at A, the clone along B's inverted forward.
    for (auto& m : t->OriginalMaterials()) {
        EXPECT_EQ(m->GetVector("sliceCentre").z, 0.0f);
        const vb::Vector4 n = Normal(m);
        EXPECT_NEAR(n.z, -1.0f, 1e-5f);
        EXPECT_EQ(n.w, 0.0f);
    }
    const Vector3 invertedForward = b->InvertedTransform()->forward();
    for (auto& m : t->CloneMaterials()) {
        EXPECT_NEAR(m->GetVector("sliceCentre").x, 20.0f, 1e-5f);
        EXPECT_NEAR(Normal(m).x, invertedForward.x, 1e-5f);
    }
    // The materials are the traveller's own: nothing else is cut.
    for (auto& m : other->OriginalMaterials()) EXPECT_EQ(Length(Normal(m)), 0.0f);
    // The renderer must hold the very same material object as the traveller's list; writing the
    // cut to a detached copy would leave the drawn box whole.
    auto* renderer = t->GetComponent<vb::MeshRenderer>();
    EXPECT_EQ(renderer->materials().front(), t->OriginalMaterials().front());
}

TEST_F(PortalTravellerTest, APropIsOnlyCutNeverTeleported) {
    auto* prop = Box<PortalPropTraveller>("Prop", {0, 1, 0.2f});
    a->OnPropTravellerEnterPortal(prop);
    // Going from z 0.2 to -0.1 would teleport a physics traveller. A prop must keep its position
    // and only receive the cut.
    prop->transform()->SetPosition({0, 1, -0.1f});
    a->PrePortalRender();
    a->HandleTravellers();
    ExpectNear(prop->transform()->position(), {0, 1, -0.1f});
    ASSERT_FALSE(prop->PropMaterials().empty());
    EXPECT_NEAR(Normal(prop->PropMaterials().front()).z, -1.0f, 1e-5f) << "cut at A whichever side it is on";
    ASSERT_EQ(a->TrackedPropTravellers().size(), 1u) << "behind but still touching the plane";
    prop->transform()->SetPosition({0, 1, 2});
    a->HandleTravellers();
    EXPECT_EQ(a->TrackedPropTravellers().size(), 1u) << "clear of the plane but in front";
    // A prop is released only when it is both behind the portal and clear of the plane. At z -0.1
    // it is behind but touching, at z 2 clear but in front, and both keep it; z -2 meets both
    // conditions.
    prop->transform()->SetPosition({0, 1, -2});
    a->HandleTravellers();
    EXPECT_TRUE(a->TrackedPropTravellers().empty());
    EXPECT_EQ(Length(Normal(prop->PropMaterials().front())), 0.0f);
}

TEST_F(PortalTravellerTest, AVesselsTravellerDoesNotMoveOnItsOwn) {
    auto* vessel = Box<PortalVesselTraveller>("Vessel", {0, 1, 0.2f});
    a->OnTravellerEnterPortal(vessel);
    // The handover and the move are separate steps: tracking passes to B as for other travellers,
    // yet the transform stays at z -0.1.
    vessel->transform()->SetPosition({0, 1, -0.1f});
    a->HandleTravellers();
    ExpectNear(vessel->transform()->position(), {0, 1, -0.1f});
    EXPECT_TRUE(Tracked(b, vessel)) << "handed over all the same";
}

TEST_F(PortalTravellerTest, ContactTracksEveryKindButASliceable) {
    auto* physics = Box<PortalPhysicsTraveller>("Physics", {0, 1, 0.3f});
    auto* sliceable = Box<PortalSliceableTraveller>("Sliceable", {0.5f, 1, 0.3f});
    a->OnTriggerEnter(physics->GetComponent<vb::Collider>());
    a->OnTriggerEnter(sliceable->GetComponent<vb::Collider>());
    EXPECT_TRUE(Tracked(a, physics));
    EXPECT_FALSE(Tracked(a, sliceable)) << "a sliceable stays untracked on contact";
    // It can still be teleported when handed over.
    a->OnTravellerEnterPortal(sliceable);
    sliceable->transform()->SetPosition({0.5f, 1, -0.05f});
    a->HandleTravellers();
    EXPECT_TRUE(Tracked(b, sliceable));
    // Only while a game is in progress.
    game->SetGameInProgress(false);
    auto* late = Box<PortalPhysicsTraveller>("Late", {-0.5f, 1, 0.3f});
    a->OnTriggerEnter(late->GetComponent<vb::Collider>());
    EXPECT_FALSE(Tracked(a, late));
}

TEST_F(PortalTravellerTest, ATravellerDisabledAndEnabledAgainStillResets) {
    auto* t = Box<PortalPhysicsTraveller>("Box", {0, 1, 0.1f});
    auto* steady = Box<PortalPhysicsTraveller>("Steady", {1, 1, 0.1f});
    a->OnTravellerEnterPortal(t);
    a->OnTravellerEnterPortal(steady);
    // Disabling drops the reset subscription and enabling has to restore it, or this traveller
    // would keep its cut after a reset. The steady one is never disabled and acts as the control.
    t->SetEnabled(false);
    EXPECT_FALSE(t->HearsReset());
    t->SetEnabled(true);
    EXPECT_TRUE(t->HearsReset());
    a->PrePortalRender();
    // The cut must be present before the reset; otherwise the zero checks afterwards would hold
    // even if the reset did nothing.
    ASSERT_NE(Length(Normal(t->OriginalMaterials().front())), 0.0f);
    game->OnResetGame.Invoke();
    for (auto* traveller : {t, steady}) {
        for (auto& m : traveller->OriginalMaterials()) EXPECT_EQ(Length(Normal(m)), 0.0f) << traveller->name();
        for (auto& m : traveller->CloneMaterials()) EXPECT_EQ(Length(Normal(m)), 0.0f) << traveller->name();
    }
    EXPECT_TRUE(a->TrackedTravellers().empty()) << "the portal's lists are emptied on reset";
}

}  // namespace
}  // namespace Pellow::test
