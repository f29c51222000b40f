#include <gtest/gtest.h>

#include "engine/core/ObjectPool.h"
#include "engine/physics/Rigidbody.h"
#include "mechanics/LevelCannon.h"
#include "mechanics/RePooler.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {
namespace {

using vb::Vector3;

// A launcher high above nothing, facing world x, firing a weightless ball template that waits inactive.
class LevelCannonTest : public MechanicsFixture {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        LoadFixture("LevelCannon.json");
        cannon = Find("Launcher")->GetComponent<LevelCannon>();
        shot = Find("Shot");
        ASSERT_NE(cannon, nullptr);
    }
    // Live copies of the shot that are out (active).
    static std::vector<vb::GameObject*> Flying() {
        std::vector<vb::GameObject*> out;
        for (vb::Rigidbody* b : vb::GameObject::FindObjectsOfType<vb::Rigidbody>())
            if (vb::ObjectPool::IsPooled(b->gameObject())) out.push_back(b->gameObject());
        return out;
    }
    LevelCannon* cannon = nullptr;
    vb::GameObject* shot = nullptr;
};

// With the defaults: a shot a second along forward at 10 units a second; each starts shrinking 10 s
// after it left and is gone half a second later, so about 11 are out at once.
TEST_F(LevelCannonTest, TheDefaultsKeepAboutElevenShotsInTheAir) {
    EXPECT_FLOAT_EQ(cannon->FireRate(), 1);
    EXPECT_FLOAT_EQ(cannon->FireSpeed(), 10);
    EXPECT_FLOAT_EQ(cannon->ObjectLifetime(), 10);
    StepSeconds(0.9f);
    EXPECT_TRUE(Flying().empty()) << "the first shot comes one interval after enabling";
    StepSeconds(0.2f);
    auto first = Flying();
    ASSERT_EQ(first.size(), 1u);
    auto* body = first[0]->GetComponent<vb::Rigidbody>();
    EXPECT_LT(Vector3::Distance(body->velocity(), {10, 0, 0}), 1e-3f);
    EXPECT_LT(Vector3::Distance(first[0]->transform()->forward(), {1, 0, 0}), 1e-4f) << "turned to the launcher's forward";
    EXPECT_EQ(first[0]->transform()->localScale(), Vector3(0.4f, 0.4f, 0.4f));
    EXPECT_NE(first[0]->GetComponent<RePooler>(), nullptr);

    StepSeconds(9.95f);  // 11.05 s: the first has just begun to shrink
    EXPECT_LT(first[0]->transform()->localScale().x, 0.4f);
    EXPECT_GT(first[0]->transform()->localScale().x, 0.0f);
    size_t most = 0, least = 100;
    for (int i = 0; i < 60 * 5; ++i) {
        vb::Engine::Step();
        most = std::max(most, Flying().size());
        least = std::min(least, Flying().size());
    }
    EXPECT_LE(most, 11u);
    EXPECT_GE(least, 10u);
    int made = 0;
    for (vb::Rigidbody* b : vb::GameObject::FindObjectsOfType<vb::Rigidbody>(true))
        if (vb::ObjectPool::IsPooled(b->gameObject())) ++made;
    EXPECT_LE(made, 12) << "16 shots from at most 12 copies: returned ones are reused";
}

// A returned shot (shrunk to nothing) comes out of the pool again at the template's size, with its
// own single re-pooler.
TEST_F(LevelCannonTest, AReusedShotHasTheTemplatesScale) {
    StepSeconds(1.05f);
    vb::GameObject* first = Flying().at(0);
    StepSeconds(10.6f);  // shrunk and returned
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform()->localScale(), Vector3::zero());
    ASSERT_EQ(vb::ObjectPool::FreeCount(shot), 1);
    StepSeconds(0.5f);  // the next shot takes it
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform()->localScale(), Vector3(0.4f, 0.4f, 0.4f));
    EXPECT_EQ(first->GetComponents<RePooler>().size(), 1u) << "no second re-pooler";
    EXPECT_LT(Vector3::Distance(first->transform()->position(), cannon->transform()->position()), 6.0f);
    StepSeconds(1.0f);
    EXPECT_EQ(first->transform()->localScale(), Vector3(0.4f, 0.4f, 0.4f)) << "the old shrink is not carried on";
}

// Firing only while enabled; re-enabling starts one firing, not two; a game reset changes nothing.
TEST_F(LevelCannonTest, FiresOnlyWhileEnabled) {
    StepSeconds(2.05f);
    EXPECT_EQ(Flying().size(), 2u);
    cannon->SetEnabled(false);
    StepSeconds(3.0f);
    EXPECT_EQ(Flying().size(), 2u) << "silent while disabled";
    cannon->SetEnabled(true);
    StepSeconds(2.05f);
    EXPECT_EQ(Flying().size(), 4u) << "one shot a second again";
    game->OnResetGame.Invoke();
    StepSeconds(1.0f);
    EXPECT_EQ(Flying().size(), 5u) << "the reset leaves the launcher and its shots alone";
}

// Started over (as a level's first attempt does), the next shot is one interval from then, whatever
// time the launcher had already run: every visit of a level shoots on the same steps.
TEST_F(LevelCannonTest, ARestartFiresOneIntervalLaterWhateverRanBefore) {
    StepSeconds(0.7f);
    cannon->RestartFiring();
    StepSeconds(0.9f);
    EXPECT_TRUE(Flying().empty()) << "the shot due a second after the enable waits a second from the restart";
    StepSeconds(0.2f);
    EXPECT_EQ(Flying().size(), 1u);
    StepSeconds(1.0f);
    EXPECT_EQ(Flying().size(), 2u) << "one firing, not two";
}

// Without a template nothing is fired, and the data check says so.
TEST_F(LevelCannonTest, NothingIsFiredWithoutATemplate) {
    auto* bare = vb::GameObject::Create("Bare")->AddComponent<LevelCannon>();
    std::vector<std::string> problems;
    bare->CheckData(problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "field '_projectileTemplate': no projectile body set");
    cannon->SetEnabled(false);
    StepSeconds(2.5f);
    EXPECT_TRUE(Flying().empty());
}

}  // namespace
}  // namespace Pellow::test
