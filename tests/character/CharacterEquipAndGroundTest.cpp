#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/core/Layers.h"
#include "engine/core/Routine.h"
#include "foundation/config/CatalogItemConfig.h"
#include "foundation/config/PlayerConfig.h"
#include "tests/character/RigFixture.h"

namespace Pellow::test {
namespace {

using CharacterEquipAndGroundTest = RigFixture;

TEST_F(CharacterEquipAndGroundTest, EquipItemWearsCharacterItemsAndEndsAtOnceForOthers) {
    // Any other kind of item: the routine ends in its first step and the figure stays undressed.
    CatalogItemConfig hat;
    hat.ItemType = CatalogItemType::InventoryItem;
    vb::RoutineHandle other = vb::StartRoutine(character, character->EquipItem(&hat));
    EXPECT_FALSE(vb::IsRunning(other));
    vb::RoutineHandle none = vb::StartRoutine(character, character->EquipItem(nullptr));
    EXPECT_FALSE(vb::IsRunning(none));
    vb::Engine::StepFrames(5);
    EXPECT_FALSE(outfit->Ready());

    // A character item: the routine runs the swap to its end, and ends only once the rig is set up.
    CatalogCharacterConfig* entry = DefaultEntry();
    ASSERT_EQ(entry->ItemType, CatalogItemType::Character);
    vb::RoutineHandle equip = vb::StartRoutine(character, character->EquipItem(entry));
    int frames = 0;
    while (vb::IsRunning(equip) && frames < 60) {
        vb::Engine::Step();
        ++frames;
    }
    EXPECT_FALSE(vb::IsRunning(equip));
    EXPECT_GT(frames, 0) << "the swap waits for the rig's set-up";
    EXPECT_TRUE(outfit->RigReady());
    EXPECT_EQ(outfit->ActiveOutfit(), entry);
}

TEST_F(CharacterEquipAndGroundTest, CelebrateShowsTheRigsCelebrationOnceDressed) {
    character->Celebrate();  // no rig yet: nothing to do, nothing breaks
    EquipAndReset();
    vb::ClipPlayback* before = rig->ClipPlayer()->current(0);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(before->clip()->name(), "Celebrate");
    character->Celebrate();
    vb::ClipPlayback* now = rig->ClipPlayer()->current(0);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->clip()->name(), "Celebrate");
}

TEST_F(CharacterEquipAndGroundTest, OnGroundCheckLooksOneAndAHalfUnitsDown) {
    // The ground's top is at y = 0; the figure has no rig, so only the ground can be hit.
    struct Case {
        float height;
        bool onGround;
    };
    for (Case c : {Case{0.2f, true}, Case{1.4f, true}, Case{1.6f, false}, Case{5.0f, false}}) {
        figure->transform()->SetPosition({0, c.height, 0});
        vb::Engine::Step();
        EXPECT_EQ(character->OnGroundCheck(), c.onGround) << "at " << c.height;
    }
}

TEST_F(CharacterEquipAndGroundTest, FindGroundPointHitsLandableGroundBelowTheCentreOfMass) {
    EXPECT_FALSE(character->FindGroundPoint().has_value()) << "no rig, no centre of mass";
    EquipAndReset();
    PlayerConfig& config = *ConfigFinder::Instance()->PlayerConfig();
    const int32_t saved = config.LandableLayers;
    config.LandableLayers = vb::Layers::GetMask({"Default"});
    // A trigger between the figure and the ground is looked through.
    vb::GameObject* volume = vb::GameObject::Create("Volume");
    volume->transform()->SetPosition({0, 0.3f, 0});
    auto* box = volume->AddComponent<vb::BoxCollider>();
    box->SetSize({4, 0.2f, 4});
    box->SetIsTrigger(true);
    vb::Engine::Step();

    std::optional<vb::RaycastHit> hit = character->FindGroundPoint();
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
    EXPECT_EQ(hit->collider->gameObject(), ground);

    // Ground on a layer that is not landable is not found.
    config.LandableLayers = vb::Layers::GetMask({"Water"});
    EXPECT_FALSE(character->FindGroundPoint().has_value());
    // Nor ground farther than 10 units below.
    config.LandableLayers = vb::Layers::GetMask({"Default"});
    figure->transform()->SetPosition({0, 12, 0});
    outfit->Reset(figure->transform()->position());
    vb::Engine::StepFrames(3);
    EXPECT_FALSE(character->FindGroundPoint().has_value());
    config.LandableLayers = saved;
}

}  // namespace
}  // namespace Pellow::test
