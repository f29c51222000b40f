/*
 * Checks how level targets link into a chain, which point they give to aim at, what a copied
 * target keeps and when the path between two targets is drawn. Each test builds its targets with
 * MakeTarget, links them where needed and reads the result straight back, with no frames stepped.
 * The path test also touches the debug configuration and the engine's list of drawn lines, which
 * outlive a single target, so it restores the first and clears the second before it ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Draw.h"
#include "foundation/config/ConfigFinder.h"
#include "gameflow/LevelTarget.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using vb::Vector3;

class LevelTargetTest : public vb::test::EngineFixture {
protected:
    LevelTarget* MakeTarget(const std::string& name, const Vector3& position) {
        vb::GameObject* go = vb::GameObject::Create(name);
        go->transform()->SetPosition(position);
        return go->AddComponent<LevelTarget>();
    }
};

TEST_F(LevelTargetTest, ChainEndsAtTheFinalTargetAndFollowsSwitches) {
    LevelTarget* start = MakeTarget("Start", {0, 0, 0});
    LevelTarget* trampoline = MakeTarget("Trampoline", {0, 0, 10});
    LevelTarget* hoop = MakeTarget("Hoop", {0, 4, 20});
    start->SwitchNextLevelTarget(trampoline);
    trampoline->SwitchNextLevelTarget(hoop);

    std::vector<std::string> walked;
    // The walk stops only at a null next target, so the last target must stay unlinked; a chain
    // that looped back would never end here.
    for (LevelTarget* t = start; t; t = t->NextTarget()) walked.push_back(t->gameObject()->name());
    EXPECT_EQ(walked, (std::vector<std::string>{"Start", "Trampoline", "Hoop"}));

    trampoline->SwitchNextLevelTarget(nullptr);
    EXPECT_EQ(trampoline->NextTarget(), nullptr);
    // A destroyed next target ends the chain instead of dangling.
    start->SwitchNextLevelTarget(hoop);
    // The trampoline's link was cut above, so start now points straight at the hoop and is the
    // link under test.
    vb::DestroyImmediate(hoop->gameObject());
    EXPECT_EQ(start->NextTarget(), nullptr);
}

TEST_F(LevelTargetTest, AimPointFallsBackToTheOwnPositionOnlyWhenAsked) {
    LevelTarget* target = MakeTarget("Slide", {1, 2, 3});
    // With no aim transform set, the plain getter stays null and only the OrOwnPosition variant
    // falls back, here to (1, 2, 3).
    EXPECT_EQ(target->TargetTransform(), nullptr);
    EXPECT_EQ(target->AimPointOrOwnPosition(), Vector3(1, 2, 3));
    vb::GameObject* aim = vb::GameObject::Create("Aim");
    aim->transform()->SetPosition({4, 5, 6});
    target->SwitchLevelTargetTransform(aim->transform());
    EXPECT_EQ(target->TargetTransform(), aim->transform());
    EXPECT_EQ(target->AimPointOrOwnPosition(), Vector3(4, 5, 6));
}

TEST_F(LevelTargetTest, CopiesKeepTheLinksAndTheMovingFlag) {
    LevelTarget* next = MakeTarget("Hoop", {0, 4, 20});
    vb::GameObject* aim = vb::GameObject::Create("Aim");
    LevelTarget* original = MakeTarget("Cannon", {0, 0, 0});
    original->SwitchNextLevelTarget(next);
    original->SwitchLevelTargetTransform(aim->transform());
    original->SetIsMovingLevelTarget(true);

    // The next target and the aim lie outside the copied object, so the copy must point at the
    // very same objects and not at duplicates.
    vb::GameObject* copy = vb::Instantiate(original->gameObject());
    auto* copied = copy->GetComponent<LevelTarget>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, original);
    EXPECT_EQ(copied->NextTarget(), next);
    EXPECT_EQ(copied->TargetTransform(), aim->transform());
    EXPECT_TRUE(copied->IsMovingLevelTarget());
}

TEST_F(LevelTargetTest, PathToTheNextTargetIsDrawnOnlyWhenAskedAndLinked) {
    DebugConfig* debug = ConfigFinder::Instance()->DebugConfig();
    ASSERT_NE(debug, nullptr);
    // The configuration comes from a shared instance, so the flag is saved here and put back at
    // the end for the tests that follow.
    bool saved = debug->DrawLevelTargetPath;
    LevelTarget* a = MakeTarget("A", {0, 0, 0});
    LevelTarget* b = MakeTarget("B", {0, 0, 5});
    vb::Draw::Clear();

    debug->DrawLevelTargetPath = true;
    EXPECT_EQ(a->DrawPathToNext(), 0);  // no next target
    a->SwitchNextLevelTarget(b);
    EXPECT_EQ(a->DrawPathToNext(), 11);  // every 0.5 m over 5 m, both ends included
    EXPECT_GT(vb::Draw::lineCount(), 0);

    vb::Draw::Clear();
    debug->DrawLevelTargetPath = false;
    EXPECT_EQ(a->DrawPathToNext(), 0);
    EXPECT_EQ(vb::Draw::lineCount(), 0);
    debug->DrawLevelTargetPath = saved;
    vb::Draw::Clear();
}

}  // namespace
}  // namespace Pellow::test
