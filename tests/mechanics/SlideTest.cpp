#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "mechanics/RedirectRule.h"
#include "mechanics/Slide.h"
#include "mechanics/SlideTriggerCollider.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {
namespace {

using vb::Vector3;

class SlideTest : public MechanicsFixture {
protected:
    Slide* LoadSlide(const char* file) {
        LoadFixture(file);
        vb::Engine::Step();  // Start builds it
        auto* slide = Find("Slide")->GetComponent<Slide>();
        EXPECT_NE(slide, nullptr);
        return slide;
    }
};

// Four capsules on a straight 20-unit spline: each 5 long plus the offset, centred on its quarter,
// along the spline, tagged and triggers, and they lead the figure back to the slide.
TEST_F(SlideTest, TriggerCapsulesTileTheSpline) {
    Slide* slide = LoadSlide("StraightSlide.json");
    const auto& capsules = slide->SlideCapsuleColliders();
    ASSERT_EQ(capsules.size(), 4u);
    const float centres[] = {2.5f, 7.5f, 12.5f, 17.5f};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        vb::CapsuleCollider* c = capsules[k].get();
        EXPECT_LT(Vector3::Distance(c->transform()->position(), {0, 0, centres[k]}), 1e-3f);
        EXPECT_NEAR(c->height(), 5.5f, 1e-3);
        EXPECT_NEAR(c->radius(), 2, 1e-5);
        EXPECT_EQ(c->direction(), 2);
        EXPECT_LT(Vector3::Distance(c->transform()->forward(), {0, 0, 1}), 1e-4f);
        EXPECT_TRUE(c->isTrigger());
        EXPECT_EQ(c->gameObject()->tag(), "Slide");
        vb::Rigidbody* body = c->attachedRigidbody();
        ASSERT_NE(body, nullptr);
        auto* marker = body->GetComponent<SlideTriggerCollider>();
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->Slide(), static_cast<ISlideRide*>(slide));
    }
    slide->CreateOrUpdateSlide();
    EXPECT_EQ(slide->SlideCapsuleColliders().size(), 4u) << "a rebuild replaces the capsules";
}

// The built meshes: the chute spans the spline, a lip sits at each end, and the beams stand evenly
// between 10 % and 90 % of the way.
TEST_F(SlideTest, MeshChannelsFollowTheSpline) {
    Slide* slide = LoadSlide("StraightSlide.json");
    auto chute = Find("SlideMesh")->GetComponent<vb::MeshFilter>()->mesh();
    ASSERT_NE(chute, nullptr);
    ASSERT_EQ(chute->subMeshCount(), 3);
    EXPECT_NEAR(chute->bounds().min().z, 0, 0.2f);
    EXPECT_NEAR(chute->bounds().max().z, 20, 0.2f);
    EXPECT_NEAR(chute->bounds().max().x, 1.2f, 0.01f);
    auto zRange = [&](const std::shared_ptr<vb::Mesh>& m, int sub) {
        float lo = 1e9f, hi = -1e9f;
        for (int i : m->GetIndices(sub)) {
            lo = std::min(lo, m->vertices()[i].z);
            hi = std::max(hi, m->vertices()[i].z);
        }
        return std::pair{lo, hi};
    };
    auto [startLo, startHi] = zRange(chute, 1);
    auto [endLo, endHi] = zRange(chute, 2);
    EXPECT_LT(std::fabs((startLo + startHi) / 2), 0.01f) << "the start lip at the start";
    EXPECT_NEAR((endLo + endHi) / 2, 20, 0.01f) << "the end lip at the end";

    auto beams = Find("Beams")->GetComponent<vb::MeshFilter>()->mesh();
    ASSERT_NE(beams, nullptr);
    const int per = vb::Mesh::GetPrimitive(vb::PrimitiveType::Cylinder)->vertexCount();
    ASSERT_EQ(beams->vertexCount(), 4 * per);
    for (int k = 0; k < 4; ++k) {
        Vector3 sum;
        for (int i = 0; i < per; ++i) sum += beams->vertices()[k * per + i];
        Vector3 centre = sum / static_cast<float>(per);
        EXPECT_NEAR(centre.z, 20 * (0.1f + 0.8f * k / 3), 0.05f) << "beam " << k;
        EXPECT_NEAR(centre.y, -1, 0.05f) << "lowered by the beam offset";
    }
    auto* collider = slide->SplineMeshCollider();
    ASSERT_NE(collider, nullptr);
    EXPECT_GT(collider->triangles().size(), 0u);
    EXPECT_EQ(collider->gameObject()->name(), "Collision");
}

// Tangent queries for a rider: along the spline for a rider going its way, flipped for one riding
// against it; the look-ahead clamps at the ends; the turn is signed about world up.
TEST_F(SlideTest, RiderQueriesOnStraightAndCurvedSplines) {
    Slide* slide = LoadSlide("StraightSlide.json");
    const Vector3 along{0, 0, 1}, against{0, 0, -1}, at{0.5f, 0.2f, 8};
    EXPECT_LT(Vector3::Distance(slide->GetPositionOnSlide(at), {0, 0, 8}), 0.02f);
    EXPECT_NEAR(slide->ProjectFraction(at), 0.4f, 0.002f);
    EXPECT_LT(Vector3::Distance(slide->GetForwardPositionOnSlide(along, at), along), 1e-4f);
    EXPECT_LT(Vector3::Distance(slide->GetForwardPositionOnSlide(against, at), against), 1e-4f);
    EXPECT_LT(Vector3::Distance(slide->GetForwardPositionFromOffset(along, at, 0), slide->GetForwardPositionOnSlide(along, at)),
              1e-6f);
    EXPECT_NEAR(slide->GetTurnAmountOnSlide(along, at), 0, 1e-3);

    // A quarter turn to the right (+x) after a straight: ahead of the bend the look-ahead sees it.
    slide->SetSpline({{0, 0, 0}, {0, 0, 10}, {10, 0, 20}, {10, 0, 30}});
    slide->CreateOrUpdateSlide();
    const Vector3 beforeBend = slide->SplineComputer().Evaluate(0.3f);
    float turn = slide->GetTurnAmountOnSlide(along, beforeBend);
    EXPECT_LT(turn, -5) << "the tangent ahead lies to the right, so from ahead back to here is negative";
    Vector3 aheadDir = slide->GetForwardPositionFromOffset(along, beforeBend, 5);
    EXPECT_GT(aheadDir.x, 0.1f);
    // Near the end the look-ahead stops at the end; riding backwards it runs towards the start.
    const Vector3 nearEnd = slide->SplineComputer().Evaluate(0.98f);
    EXPECT_LT(Vector3::Distance(slide->GetForwardPositionFromOffset(along, nearEnd, 50), slide->SplineComputer().Tangent(1)),
              1e-4f);
    Vector3 back = slide->GetForwardPositionFromOffset(against, nearEnd, 50);
    EXPECT_LT(Vector3::Distance(back, -slide->SplineComputer().Tangent(0)), 1e-4f);
}

// A body dropped into the chute rides it down to the end and, thrown with the slide's exit velocity
// (the redirect rule towards the next target), comes down at that target.
TEST_F(SlideTest, CarriesABodyAlongAndLaunchesItAtTheTarget) {
    Slide* slide = LoadSlide("RideSlide.json");
    vb::GameObject* go = Find("Body");
    auto* body = go->GetComponent<vb::Rigidbody>();
    float furthest = 0, wander = 0;
    bool launched = false;
    Vector3 launchVelocity;
    const Vector3 target{5, 0, 24};
    float nearest = 1e9f;
    for (int i = 0; i < 60 * 12; ++i) {
        vb::Engine::Step();
        Vector3 p = body->position();
        if (!launched) {
            float percent = slide->ProjectFraction(p);
            furthest = std::max(furthest, percent);
            wander = std::max(wander, Vector3::Distance(p, slide->GetPositionOnSlide(p)));
            if (percent >= 0.999f) {
                // The figure's hand-off at the end of the slide.
                launchVelocity = slide->GetFireVelocity(p);
                body->SetVelocity(launchVelocity);
                slide->ToggleSlideCollision(false);
                launched = true;
            }
        } else if (p.y < 0.8f) {
            nearest = std::min(nearest, Vector3::Distance({p.x, 0, p.z}, {target.x, 0, target.z}));
        }
    }
    ASSERT_TRUE(launched) << "reached " << furthest << " of the way";
    EXPECT_LT(wander, 1.5f) << "it stayed in the chute";
    EXPECT_NEAR(launchVelocity.magnitude(), 12, 1e-3);
    EXPECT_LT(nearest, 1.2f) << "it comes down at the next target";
    EXPECT_FALSE(slide->SplineMeshCollider()->enabled());
    game->OnResetGame.Invoke();
    EXPECT_TRUE(slide->SplineMeshCollider()->enabled()) << "the reset makes the chute solid again";
}

// Without a next target the exit falls back to the end tangent tilted about the spline's right.
TEST_F(SlideTest, FallbackExitUsesTheEndTangent) {
    Slide* slide = LoadSlide("StraightSlide.json");
    slide->GetComponent<LevelTarget>()->SwitchNextLevelTarget(nullptr);
    Vector3 d = slide->GetFireDirection(Vector3(0, 0, 20), false);
    EXPECT_LT(Vector3::Distance(d, {0, 0, 1}), 1e-4f) << "angle 0: straight on";
    EXPECT_LT(Vector3::Distance(slide->GetNewAxis(std::nullopt), {0, 0, 1}), 1e-4f);
}

// The nearest point of triangle abc to p.
Vector3 NearestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// The solid chute is the drawn one in fewer pieces: a straight run is a single stretch, the shipped
// chute's gentle curve a third of the drawn stretches, and every point of the drawn surface lies within
// a centimetre of the solid one.
TEST_F(SlideTest, SolidChuteIsTheDrawnSurfaceInFewerPieces) {
    Slide* slide = LoadSlide("StraightSlide.json");
    struct Case {
        const char* what;
        std::vector<Vector3> points;
        float share;  // solid triangles at most this share of one drawn side's
    };
    const Case cases[] = {
        {"straight", {{0, 0, 0}, {0, 0, 20}}, 1.0f / 12},
        {"quarter turn", {{0, 0, 0}, {0, 0, 10}, {10, 0, 20}, {10, 0, 30}}, 1.0f},
        {"the shipped chute", {{0, 8, 0}, {0, 5.5f, 3}, {0, 3, 7}, {0, 1.8f, 12}, {0, 1.6f, 15}}, 1.0f / 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        slide->SetSpline(c.points);
        slide->CreateOrUpdateSlide();
        auto chute = Find("SlideMesh")->GetComponent<vb::MeshFilter>()->mesh();
        ASSERT_NE(chute, nullptr);
        const std::vector<int> drawn = chute->GetIndices(0);  // both sides
        vb::MeshCollider* solid = slide->SplineMeshCollider();
        ASSERT_NE(solid, nullptr);
        const auto& v = solid->vertices();
        const auto& t = solid->triangles();
        ASSERT_GT(t.size(), 0u);
        EXPECT_LE(static_cast<float>(t.size()), c.share * static_cast<float>(drawn.size() / 2));
        float worst = 0;
        for (int i : drawn) {
            const Vector3 p = chute->vertices()[i];
            float nearest = 1e9f;
            for (size_t k = 0; k + 2 < t.size(); k += 3)
                nearest = std::min(nearest, Vector3::Distance(p, NearestOnTriangle(p, v[t[k]], v[t[k + 1]], v[t[k + 2]])));
            worst = std::max(worst, nearest);
        }
        EXPECT_LT(worst, 0.011f);
    }
}

}  // namespace
}  // namespace Pellow::test
