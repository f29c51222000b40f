#include <gtest/gtest.h>

#include <array>

#include "character/Character.h"
#include "character/HeldProp.h"
#include "engine/core/FieldIO.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "mechanics/BasketballHoop.h"
#include "mechanics/BasketballProp.h"
#include "mechanics/DunkIncentive.h"
#include "mechanics/ISmashable.h"
#include "mechanics/Smashable.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {
namespace {

// Stands in for the breakable word: records when it was smashed.
class FakeSmashable : public vb::Component, public ISmashable {
public:
    int smashed = 0;
    float smashedAt = -1;
    void Smash() override {
        ++smashed;
        smashedAt = vb::Time::time();
    }
};

class DunkIncentiveTest : public MechanicsFixture {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        LoadFixture("DunkSign.json");
        sign = Find("Sign")->GetComponent<DunkIncentive>();
        smashable = sign->gameObject()->AddComponent<FakeSmashable>();
        vb::Engine::Step();
    }
    bool AtRest(const vb::Transform* letter) const {
        return letter->localPosition() == vb::Vector3::zero() && letter->localScale() == vb::Vector3::one();
    }
    DunkIncentive* sign = nullptr;
    FakeSmashable* smashable = nullptr;
};

// Three letters, 0.2 s apart and 0.1 s in flight: each leaves a frame plus 0.2 s after the last, the
// broken word replaces the intact one after the third letter's pause, and the burst comes 1 s later.
TEST_F(DunkIncentiveTest, LettersFlyInTurnThenTheWordBreaksAndBursts) {
    ASSERT_EQ(sign->Letters().size(), 3u);
    EXPECT_FALSE(sign->OriginalLetters()->activeSelf());
    sign->StartSequence();
    EXPECT_TRUE(sign->OriginalLetters()->activeSelf());
    for (auto& letter : sign->Letters()) {
        EXPECT_EQ(letter->localPosition(), vb::Vector3(0, 3, -2));
        EXPECT_EQ(letter->localScale(), vb::Vector3(0.2f, 0.2f, 0.2f));
    }
    std::array<float, 3> left{-1, -1, -1}, arrived{-1, -1, -1};
    float broken = -1;
    for (int frame = 0; frame < 150; ++frame) {
        vb::Engine::Step();
        const float now = vb::Time::time();
        for (int i = 0; i < 3; ++i) {
            const vb::Vector3 p = sign->Letters()[i]->localPosition();
            if (left[i] < 0 && p != vb::Vector3(0, 3, -2)) left[i] = now;
            if (arrived[i] < 0 && p == vb::Vector3::zero()) arrived[i] = now;
        }
        if (broken < 0 && sign->FracturedLetters()->activeSelf()) broken = now;
    }
    const float frame = 1.0f / 60.0f;
    // The first letter's flight began before the first step, the others during a step: only the
    // second gap compares two starts seen alike.
    EXPECT_GE(left[1] - left[0], 0.2f - 1e-3f);
    EXPECT_LE(left[1] - left[0], 0.2f + 2 * frame + 1e-3f);
    EXPECT_GE(left[2] - left[1], 0.2f + frame - 1e-3f);
    EXPECT_LE(left[2] - left[1], 0.2f + 2 * frame + 1e-3f);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(arrived[i] - left[i], 0.1f, frame + 1e-3f);
    EXPECT_GE(broken - left[2], 0.2f + frame - 1e-3f);
    EXPECT_LE(broken - left[2], 0.2f + 2 * frame + 1e-3f);
    EXPECT_FALSE(sign->OriginalLetters()->activeSelf());
    ASSERT_EQ(smashable->smashed, 1);
    EXPECT_NEAR(smashable->smashedAt - broken, 1.0f, frame + 1e-3f);
    EXPECT_FALSE(sign->IsSequenceRunning());
}

TEST_F(DunkIncentiveTest, TheBurstSmashesARealSmashableOnTheSign) {
    vb::DestroyImmediate(smashable);
    smashable = nullptr;
    auto* real = sign->gameObject()->AddComponent<Smashable>();
    vb::Engine::Step();
    sign->StartSequence();
    vb::Engine::StepFrames(150);
    EXPECT_TRUE(real->HasBeenSmahed());
}

TEST_F(DunkIncentiveTest, AResetDuringTheFlightStopsItAtRest) {
    sign->StartSequence();
    StepSeconds(0.3f);
    ASSERT_TRUE(sign->IsSequenceRunning());
    game->OnResetGame.Invoke();
    EXPECT_FALSE(sign->IsSequenceRunning());
    StepSeconds(2.0f);
    for (auto& letter : sign->Letters()) EXPECT_TRUE(AtRest(letter.get()));
    EXPECT_FALSE(sign->OriginalLetters()->activeSelf());
    EXPECT_FALSE(sign->FracturedLetters()->activeSelf());
    EXPECT_EQ(smashable->smashed, 0);
}

// Resolves one id to the sign, to hand it to a hoop as its file would.
class OneRef : public vb::RefTable {
public:
    explicit OneRef(vb::Object* o) : _o(o) {}
    vb::Object* Resolve(int64_t id) const override { return id == 1 ? _o : nullptr; }
    int64_t IdOf(const vb::Object* o) const override { return o == _o ? 1 : 0; }

private:
    vb::Object* _o;
};

// The real hoop starts the sign on its first dunk only: a second dunk in the same attempt leaves the
// running sequence alone.
TEST_F(DunkIncentiveTest, TheHoopStartsItOnItsFirstDunkOnly) {
    auto* hoop = vb::SceneFile::InstantiatePrefab("Hoop")->GetComponent<BasketballHoop>();
    ASSERT_NE(hoop, nullptr);
    vb::Json fields = {{"_dunkIncentive", 1}};
    OneRef refs(sign);
    vb::FieldIO reader = vb::FieldIO::Reader(fields, "test", &refs);
    hoop->Serialize(reader);
    ASSERT_TRUE(reader.ok());
    auto* figure = vb::GameObject::Create("Figure")->AddComponent<Character>();
    figure->Init(true, "Player");
    vb::GameObject* go = vb::GameObject::Create("Ball");
    go->SetActive(false);
    go->AddComponent<vb::Rigidbody>()->SetMass(0.6f);
    go->AddComponent<vb::SphereCollider>()->SetRadius(0.12f);
    auto* held = go->AddComponent<HeldProp>();
    auto* ball = go->AddComponent<BasketballProp>();
    go->SetActive(true);
    held->Init(figure);
    vb::Engine::Step();
    const vb::Vector3 c = hoop->HoopCenter();
    for (int i = 0; i <= 24; ++i) {
        ball->transform()->SetPosition(vb::Vector3::LerpUnclamped(c + vb::Vector3(0, 1, 0), c, i / 24.0f));
        vb::Engine::Step();
    }
    ASSERT_TRUE(hoop->IsDunked());
    ASSERT_TRUE(sign->IsSequenceRunning());
    StepSeconds(0.5f);
    const vb::Vector3 first = sign->Letters()[0]->localPosition();
    ASSERT_EQ(first, vb::Vector3::zero()) << "the first letter has landed";
    hoop->BallDunked(held);
    vb::Engine::Step();
    EXPECT_EQ(sign->Letters()[0]->localPosition(), vb::Vector3::zero()) << "not sent back to its start";
    StepSeconds(2.0f);
    EXPECT_EQ(smashable->smashed, 1);
}

}  // namespace
}  // namespace Pellow::test
