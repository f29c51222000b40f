/*
 * Checks which incentive text the interface shows for flips, a perfect release and a dunk. The
 * flip test needs no rig or physics: Turn feeds made-up pelvis directions straight into the flip
 * counter. The text then travels from the character through the interface service to the text
 * manager, which remembers the last text and kind shown.
 */
#include <cmath>

#include "character/CharacterFlipCounter.h"
#include "character/HeldProp.h"
#include "foundation/config/GameConfig.h"
#include "tests/character/HandoffFakes.h"
#include "tests/character/RigFixture.h"
#include "ui/IncentiveTextManager.h"
#include "ui/UIService.h"

namespace Pellow::test {
namespace {

// The figure's feedback reaching the incentive texts of the interface service.
class CharacterFeedbackTest : public RigFixture {
protected:
    void SetUp() override {
        RigFixture::SetUp();
        vb::GameObject* ui = vb::GameObject::Create("UI");
        ui->AddComponent<UIService>();
        vb::GameObject* texts = vb::GameObject::Create("IncentiveTexts");
        texts->transform()->SetParent(ui->transform(), false);
        incentives = texts->AddComponent<IncentiveTextManager>();
        LevelRules level;
        level.flipsForGold = 2;
        character->SetLevel(level);
        character->Reset(figure->transform());
    }
    // Turns the pelvis forwards by `degrees`, 10 degrees a measurement.
    void Turn(float degrees) {
        // The angle carries on from one call to the next, as the counter's own windup does.
        // Turn(320) makes 32 measurements and ends at 320 degrees; a following Turn(360) ends at
        // 680. A test that resets the character must therefore set angle back to 0 as well.
        for (float done = 0; done < degrees; done += 10) {
            angle += 10;
            character->FlipCounter()->Measure(vb::Quaternion::Euler(angle, 0, 0) * vb::Vector3::up(),
                                              character->AxisHelperY()->right(), 10);
        }
    }
    IncentiveTextManager* incentives = nullptr;
    float angle = 0;
};

TEST_F(CharacterFeedbackTest, FlipsShowTheirCountAndTheGoldFlipShowsFeverOnlyWithAPropBonus) {
    // The first flip counts before a full circle: 320 degrees are enough, and 680 are enough for
    // the second, which is the gold one here.
    Turn(320);
    EXPECT_EQ(incentives->LastLowerText(), "+1 flips");
    EXPECT_EQ(incentives->LastKind(), "text");
    Turn(360);  // the gold flip without a prop: no text of its own
    EXPECT_EQ(character->FlipCounter()->Flips(), 2);
    EXPECT_EQ(incentives->LastLowerText(), "+1 flips");
    EXPECT_EQ(incentives->LastKind(), "text");

    HeldProp* ball = characterProps->CreateAndActivateProp("Basketball");
    ASSERT_NE(ball, nullptr);
    character->Reset(figure->transform());
    angle = 0;
    Turn(680);
    EXPECT_TRUE(character->IsFeverMode());
    EXPECT_TRUE(ball->PropBonusAcheived());
    EXPECT_EQ(incentives->LastKind(), "fever") << "the fever combo shows at the gold flip";
}

// The lean of 32 degrees is only 2 away from the jump angle of 30, close enough for a perfect
// release. The dunk is made without a ball, and its text replaces the earlier one.
TEST_F(CharacterFeedbackTest, PerfectReleaseAndDunkShowTheirTexts) {
    EquipAndReset();
    character->Reset(figure->transform());
    GameConfig* game = ConfigFinder::Instance()->GameConfig();
    game->UseTapToJump = false;
    character->StartLeaning(30);
    character->SetLeanFromAngle(32);
    character->Jump(30, 1);
    EXPECT_EQ(incentives->LastKind(), "perfect");
    auto* hoop = vb::GameObject::Create("Hoop")->AddComponent<FakeHoop>();
    character->Dunk(nullptr, hoop);
    EXPECT_EQ(incentives->LastKind(), "dunk");
}

}  // namespace
}  // namespace Pellow::test
