/*
 * Each test places an object at a known pose, adds a Resetter, moves the object away and fires the
 * game's reset event by hand. The checks follow that call with no engine step between, so the
 * whole reset has to happen inside the event. They cover what comes back, what stays as it was,
 * and how the enabled switch decides whether the event has an effect.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "mechanics/Resetter.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {
namespace {

using vb::Quaternion;
using vb::Vector3;

class ResetterTest : public MechanicsFixture {
protected:
    vb::GameObject* Crate(const Vector3& at, const Vector3& euler) {
        vb::GameObject* go = vb::GameObject::Create("Crate");
        go->transform()->SetPositionAndRotation(at, Quaternion::Euler(euler));
        return go;
    }
};

// The reset puts position and rotation back; a body also stops. Its constraints, kinematic switch and
// sleep stay as the attempt left them.
TEST_F(ResetterTest, PoseAndVelocitiesComeBackAndNothingElse) {
    struct Row {
        const char* name;
        bool body;
    };
    for (const Row& row : {Row{"without a body", false}, Row{"with a body", true}}) {
        SCOPED_TRACE(row.name);
        vb::GameObject* go = Crate({1, 2, 3}, {0, 200, 10});
        vb::Rigidbody* body = nullptr;
        if (row.body) {
            body = go->AddComponent<vb::Rigidbody>();
            body->SetUseGravity(false);
            go->AddComponent<vb::BoxCollider>();
        }
        auto* resetter = go->AddComponent<Resetter>();
        // The remembered angles must lie in 0 up to but not including 360. The turn of 200 about y
        // shows the difference: read as a signed angle it would be -160 and fail.
        Vector3 e = resetter->InitialRotation();
        for (float a : {e.x, e.y, e.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        vb::Engine::Step();
        go->transform()->SetPositionAndRotation({9, 9, 9}, Quaternion::Euler(45, 0, 0));
        if (body) {
            body->SetVelocity({3, 0, 0});
            body->SetAngularVelocity({0, 2, 0});
            body->SetConstraints(vb::RigidbodyConstraints::FreezePositionY);
        }
        game->OnResetGame.Invoke();
        EXPECT_LT(Vector3::Distance(go->transform()->position(), {1, 2, 3}), 1e-4f);
        // Rotations are compared by the angle between them, because one rotation can be written as
        // several sets of Euler angles.
        EXPECT_LT(Quaternion::Angle(go->transform()->rotation(), Quaternion::Euler(0, 200, 10)), 1e-2f);
        if (body) {
            EXPECT_EQ(body->velocity(), Vector3::zero());
            EXPECT_EQ(body->angularVelocity(), Vector3::zero());
            EXPECT_EQ(body->constraints(), vb::RigidbodyConstraints::FreezePositionY) << "left as it was";
            // The object is already back at its start here, so the second reset only has to show
            // that it leaves the kinematic switch on.
            body->SetIsKinematic(true);
            game->OnResetGame.Invoke();
            EXPECT_TRUE(body->isKinematic()) << "left as it was";
        }
    }
}

// A disabled resetter leaves its object where the attempt put it.
TEST_F(ResetterTest, ADisabledResetterDoesNotReset) {
    vb::GameObject* go = Crate({0, 1, 0}, {});
    // The object moves right after this with no step between, so the start pose must be taken
    // while the component is being added.
    auto* resetter = go->AddComponent<Resetter>();
    go->transform()->SetPosition({4, 1, 0});
    resetter->SetEnabled(false);
    game->OnResetGame.Invoke();
    EXPECT_LT(Vector3::Distance(go->transform()->position(), {4, 1, 0}), 1e-5f);
    // Switching it back on is enough: the same component answers the next event, and still with
    // the first pose, not the one it had while disabled.
    resetter->SetEnabled(true);
    game->OnResetGame.Invoke();
    EXPECT_LT(Vector3::Distance(go->transform()->position(), {0, 1, 0}), 1e-5f);
}

}  // namespace
}  // namespace Pellow::test
