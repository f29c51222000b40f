#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "character/Character.h"
#include "character/HeldProp.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "mechanics/Backboard.h"
#include "mechanics/BasketballHoop.h"
#include "mechanics/BasketballHoopRefs.h"
#include "mechanics/BasketballProp.h"
#include "mechanics/Hoop.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {
namespace {

using vb::Vector3;

// The hoop prefab at the origin, a figure and the ball it holds.
class BasketballHoopTest : public MechanicsFixture {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        hoop = vb::SceneFile::InstantiatePrefab("Hoop")->GetComponent<BasketballHoop>();
        ASSERT_NE(hoop, nullptr);
        figure = vb::GameObject::Create("Figure")->AddComponent<Character>();
        figure->Init(true, "Player");
        vb::GameObject* go = vb::GameObject::Create("Ball");
        go->SetActive(false);
        go->transform()->SetPosition({0, 6, 0});
        go->AddComponent<vb::Rigidbody>()->SetMass(0.6f);
        go->AddComponent<vb::SphereCollider>()->SetRadius(0.12f);
        held = go->AddComponent<HeldProp>();
        ball = go->AddComponent<BasketballProp>();
        go->SetActive(true);
        held->Init(figure);
        vb::Engine::Step();
    }
    // Carries the held ball in a straight line over `frames` physics frames.
    void Carry(Vector3 from, Vector3 to, int frames = 24) {
        for (int i = 0; i <= frames; ++i) {
            ball->transform()->SetPosition(Vector3::LerpUnclamped(from, to, static_cast<float>(i) / frames));
            vb::Engine::Step();
        }
    }
    // The next attempt: everything reset, the figure holding its ball again.
    void NewAttempt() {
        game->OnResetGame.Invoke();
        game->SetGameInProgress(true);
        game->SetLevelComplete(false);
        figure->SetHasDunked(false);
        held->Init(figure);
    }
    Backboard* Board() const { return hoop->HoopRefs()->ActiveBackboard(); }
    vb::Transform* Pivot() const { return hoop->HoopRefs()->HoopPivot(); }
    static float Bend(vb::Transform* pivot) {
        float x = pivot->localEulerAngles().x;
        return x > 180 ? x - 360 : x;
    }

    BasketballHoop* hoop = nullptr;
    Character* figure = nullptr;
    HeldProp* held = nullptr;
    BasketballProp* ball = nullptr;
};

// A held ball entering the ring dunks, from whichever side it comes.
TEST_F(BasketballHoopTest, HeldBallDunksFromAnySide) {
    const Vector3 c = hoop->HoopCenter();
    EXPECT_NEAR(hoop->HoopRadius(), 0.23f, 1e-4);
    struct Row {
        const char* side;
        Vector3 from;
    };
    const Row rows[] = {{"above", {0, 1, 0}}, {"below", {0, -1, 0}}, {"front", {0, 0.05f, -1}},
                        {"left", {-1, 0.05f, 0}}, {"right", {1, 0.05f, 0}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.side);
        NewAttempt();
        ball->transform()->SetPosition(c + row.from * 2);
        vb::Engine::Step();
        ASSERT_FALSE(hoop->IsDunked());
        Carry(c + row.from, c);
        EXPECT_TRUE(hoop->IsDunked());
        EXPECT_TRUE(figure->HasDunked());
        EXPECT_TRUE(held->HasMadeAction());
    }
}

// A dropped ball falling through the ring, or a held one outside an attempt, does not dunk.
TEST_F(BasketballHoopTest, DroppedBallOrNoAttemptDoesNotDunk) {
    const Vector3 c = hoop->HoopCenter();
    game->SetGameInProgress(false);
    Carry(c + Vector3(0, 1, 0), c - Vector3(0, 0.5f, 0));
    EXPECT_FALSE(hoop->IsDunked()) << "no attempt running";
    game->SetGameInProgress(true);
    ball->transform()->SetPosition(c + Vector3(0, 1.5f, 0));
    vb::Engine::Step();
    held->Drop(Vector3(0, -2, 0), Vector3::zero());
    StepSeconds(1.0f);
    EXPECT_LT(ball->transform()->position().y, c.y - 0.5f) << "the ball fell through the ring";
    EXPECT_FALSE(hoop->IsDunked());
    EXPECT_FALSE(figure->HasDunked());
}

// Outside fever the rim bends to 15 degrees and the board stays whole; in fever it bends on to 30 and
// the board flies apart. The reset puts everything back.
TEST_F(BasketballHoopTest, FeverDunkSmashesTheBoardAndTheResetRestoresIt) {
    const Vector3 c = hoop->HoopCenter();
    Carry(c + Vector3(0, 1, 0), c);
    StepSeconds(1.0f);
    EXPECT_NEAR(Bend(Pivot()), 15, 0.5f);
    EXPECT_FALSE(Board()->Smashed());

    NewAttempt();
    figure->ReachedFeverMode();
    std::vector<Vector3> start;
    for (auto& f : Board()->Fractures()) start.push_back(f->transform()->position());
    ASSERT_EQ(start.size(), 6u);
    Carry(c + Vector3(0, 1, 0), c);
    StepSeconds(0.2f);
    EXPECT_FALSE(Board()->Smashed()) << "the smash waits for the pause and the second bend";
    StepSeconds(0.8f);
    EXPECT_NEAR(Bend(Pivot()), 30, 0.5f);
    ASSERT_TRUE(Board()->Smashed());
    EXPECT_FALSE(Board()->BackboardFull()->activeSelf());
    // The pieces leave at random speeds (down to a fifth of the smash force): give the slowest time.
    StepSeconds(0.3f);
    for (size_t i = 0; i < start.size(); ++i) {
        vb::Rigidbody* piece = Board()->Fractures()[i].get();
        EXPECT_TRUE(piece->gameObject()->activeInHierarchy());
        EXPECT_FALSE(piece->isKinematic());
        EXPECT_GT(Vector3::Distance(piece->transform()->position(), start[i]), 0.1f) << "piece " << i << " flew";
    }

    game->OnResetGame.Invoke();
    EXPECT_FALSE(hoop->IsDunked());
    EXPECT_NEAR(Bend(Pivot()), 0, 1e-3);
    EXPECT_TRUE(Board()->BackboardFull()->activeSelf());
    EXPECT_FALSE(Board()->FractureContainer()->activeSelf());
    for (size_t i = 0; i < start.size(); ++i) {
        vb::Rigidbody* piece = Board()->Fractures()[i].get();
        EXPECT_FALSE(piece->gameObject()->activeSelf());
        EXPECT_TRUE(piece->isKinematic());
        EXPECT_LT(Vector3::Distance(piece->transform()->position(), start[i]), 1e-4f);
    }
    EXPECT_FALSE(hoop->RimCollider()->enabled());
}

// A second dunk during the first bend replaces it; a reset then leaves nothing behind that could still
// smash the board of the new attempt.
TEST_F(BasketballHoopTest, ResetAfterARepeatedDunkLeavesNoBendRunning) {
    figure->ReachedFeverMode();
    hoop->BallDunked(held);
    StepSeconds(0.15f);
    hoop->BallDunked(held);
    StepSeconds(0.15f);
    game->OnResetGame.Invoke();
    EXPECT_FALSE(hoop->IsBending());
    StepSeconds(1.5f);
    EXPECT_FALSE(Board()->Smashed());
    EXPECT_TRUE(Board()->BackboardFull()->activeSelf());
    EXPECT_NEAR(Bend(Pivot()), 0, 1e-3);
}

// After the ring: the net collides with this ball only, the solid rim comes on 0.1 s later, and the
// ball is slowed once when it is 0.3 below the ring.
TEST_F(BasketballHoopTest, NetRimAndBallSlowDown) {
    const Vector3 c = hoop->HoopCenter();
    vb::Cloth* net = hoop->HoopRefs()->ActiveHoop()->Cloth();
    ASSERT_NE(net, nullptr);
    EXPECT_GT(net->worldVertices().size(), 10u) << "the net is built";
    ball->transform()->SetPosition(c + Vector3(0, 0.05f, 0));
    held->Drop(Vector3(0, -3, 0), Vector3::zero());
    hoop->UpdateHoopNetWithBasketball(ball);
    ASSERT_EQ(net->sphereColliders.size(), 1u);
    EXPECT_EQ(net->sphereColliders[0].first.get(), ball->SphereCollider());
    EXPECT_EQ(net->sphereColliders[0].second.get(), nullptr);
    EXPECT_FALSE(hoop->RimCollider()->enabled());
    float fastest = 0, slowedAt = -1;
    for (int i = 0; i < 30; ++i) {
        float before = held->rigidbody()->velocity().magnitude();
        vb::Engine::Step();
        float after = held->rigidbody()->velocity().magnitude();
        fastest = std::max(fastest, before);
        if (after < before * 0.5f && slowedAt < 0) slowedAt = c.y - ball->transform()->position().y;
    }
    EXPECT_TRUE(hoop->RimCollider()->enabled());
    EXPECT_GT(slowedAt, 0.3f);
    EXPECT_LT(slowedAt, 0.45f);
    EXPECT_EQ(hoop->WatchedBall(), nullptr);
}

// Styles and arrangements show their pieces; only the full arrangement throws confetti.
TEST_F(BasketballHoopTest, StylesAndArrangements) {
    auto active = [](const std::string& name) {
        vb::GameObject* go = Find(name);
        return go && go->activeSelf();
    };
    struct Row {
        HoopStyleType style;
        HoopArrangementType arrangement;
        const char* pole;
        const char* board;
    };
    const Row rows[] = {{HoopStyleType::Normal, HoopArrangementType::Full, "NormalPole", "NormalBackboard"},
                        {HoopStyleType::Wood, HoopArrangementType::BackboardOnly, nullptr, "WoodBackboard"},
                        {HoopStyleType::Glass, HoopArrangementType::HoopOnly, nullptr, nullptr}};
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.style));
        hoop->SetStyle(row.style, row.arrangement);
        hoop->OnHoopStyleChanged();
        for (const char* pole : {"NormalPole", "WoodPole", "GlassPole"})
            EXPECT_EQ(active(pole), row.pole && std::string(row.pole) == pole) << pole;
        for (const char* board : {"NormalBackboard", "WoodBackboard", "GlassBackboard"})
            EXPECT_EQ(active(board), row.board && std::string(row.board) == board) << board;
        EXPECT_TRUE(active("BasicHoop"));
        game->OnResetGame.Invoke();
        hoop->BallDunked(held);
        auto* confetti = Find("Confetti")->GetComponent<vb::ParticleSystem>();
        EXPECT_EQ(confetti->isPlaying(), row.arrangement == HoopArrangementType::Full);
        game->OnResetGame.Invoke();
    }
}

}  // namespace
}  // namespace Pellow::test
