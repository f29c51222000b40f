/*
 * Links two portals, then steps single frames with at most one debug switch on and counts the
 * lines and labels drawn. FrameWith does the counting, and both tests compare its result with
 * minimums worked out per portal or per traveller. The switches live in the configuration that
 * ConfigFinder hands out, so SetUp saves them and TearDown puts them back.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Draw.h"
#include "foundation/config/ConfigFinder.h"
#include "rendering/portals/PortalPhysicsTraveller.h"
#include "tests/rendering/portals/PortalFixture.h"

namespace Pellow::test {
namespace {

// The portal's design aids: each switch of the debug configuration adds its drawing, none draws nothing.
class PortalDebugDrawingTest : public PortalFixture {
protected:
    void SetUp() override {
        PortalFixture::SetUp();
        debug = ConfigFinder::Instance()->DebugConfig();
        ASSERT_NE(debug, nullptr);
        // Saved in kFlags order, because TearDown restores by the same index. If the assertion
        // above stops SetUp, saved stays empty and TearDown never touches the null debug.
        for (auto flag : kFlags) saved.push_back(debug->*flag);
        a = MakePortal("A", {0, 1.5f, 0}, 0);
        b = MakePortal("B", {10, 1.5f, 0}, 90);
        Link(a, b);
        mainObject->transform()->SetPosition({0, 1.5f, 8});
        Settle(2);
    }
    void TearDown() override {
        for (size_t i = 0; i < saved.size(); ++i) debug->*kFlags[i] = saved[i];
        vb::Draw::Clear();
        PortalFixture::TearDown();
    }
    // Lines and labels of one frame with only that switch on.
    std::pair<int, int> FrameWith(bool DebugConfig::*flag) {
        // Clearing every switch first makes a count independent of earlier calls and of the
        // configured values. A null flag leaves them all off, which gives the baseline.
        for (auto f : kFlags) debug->*f = false;
        if (flag) debug->*flag = true;
        vb::Engine::Step();
        return {vb::Draw::lineCount(), vb::Draw::labelCount()};
    }
    // One list serves saving, clearing and restoring. A switch missing here would keep its
    // configured value during every count.
    static constexpr bool DebugConfig::*kFlags[] = {
        &DebugConfig::DrawPortalLineToPortalCamera, &DebugConfig::DrawThroughPortalUp,
        &DebugConfig::DrawPortalAxis,               &DebugConfig::DrawPortalDirectionRay,
        &DebugConfig::DrawPortalRenderCameraPosition, &DebugConfig::DrawLineToLinkedPortal,
        &DebugConfig::DrawPortalEntryExitText,      &DebugConfig::DrawPortalProximity,
        &DebugConfig::DrawPortalTravellerBoundingSpheres, &DebugConfig::DrawCharacterTeleportedPosition};
    DebugConfig* debug = nullptr;
    std::vector<bool> saved;
    Portal* a = nullptr;
    Portal* b = nullptr;
};

TEST_F(PortalDebugDrawingTest, EachSwitchDrawsItsAidForEveryPortal) {
    struct Case {
        const char* name;
        bool DebugConfig::*flag;
        int minLinesPerPortal, labelsPerPortal;
    };
    const Case cases[] = {
        {"none", nullptr, 0, 0},
        {"line to the main camera", &DebugConfig::DrawPortalLineToPortalCamera, 1, 0},
        {"through-portal up", &DebugConfig::DrawThroughPortalUp, 1, 0},
        {"axis", &DebugConfig::DrawPortalAxis, 1, 0},
        {"forward", &DebugConfig::DrawPortalDirectionRay, 1, 0},
        {"render camera sphere", &DebugConfig::DrawPortalRenderCameraPosition, 8, 0},
        {"line to the partner", &DebugConfig::DrawLineToLinkedPortal, 1, 0},
        {"rendering mode", &DebugConfig::DrawPortalEntryExitText, 0, 1},
        {"proximity spheres", &DebugConfig::DrawPortalProximity, 16, 0},
    };
    for (const Case& c : cases) {
        const auto [lines, labels] = FrameWith(c.flag);
        // A minimum of zero is checked as exactly zero, since "at least 0" would always pass.
        // Other minimums are doubled for the two portals: 16 for the proximity spheres means at
        // least 32 lines. Labels are compared exactly.
        if (c.minLinesPerPortal == 0)
            EXPECT_EQ(lines, 0) << c.name;
        else
            EXPECT_GE(lines, 2 * c.minLinesPerPortal) << c.name;
        EXPECT_EQ(labels, 2 * c.labelsPerPortal) << c.name;
    }
}

TEST_F(PortalDebugDrawingTest, TravellersShowTheirEntryAndTheirBoundingSphere) {
    vb::GameObject* ball = vb::Primitive::Create(vb::PrimitiveType::Sphere);
    ball->transform()->SetPosition({0, 1.5f, 0.6f});
    ball->AddComponent<vb::SphereCollider>();
    // Kinematic, so the fixture's gravity does not pull the ball away from the portal while frames
    // are stepped.
    ball->AddComponent<vb::Rigidbody>()->SetIsKinematic(true);
    auto* traveller = ball->AddComponent<PortalPhysicsTraveller>();
    vb::Engine::Step();
    // Entry is reported by a direct call, so the test need not wait for physics to find the
    // contact.
    a->OnTravellerEnterPortal(traveller);
    // The tracked traveller adds no lines by itself, so those below come from the switch.
    EXPECT_EQ(FrameWith(nullptr).first, 0);
    // Two lines and a box at the tracking portal.
    EXPECT_GE(FrameWith(&DebugConfig::DrawPortalEntryExitText).first, 2 + 12);
    EXPECT_GE(FrameWith(&DebugConfig::DrawPortalTravellerBoundingSpheres).first, 8);
}

}  // namespace
}  // namespace Pellow::test
