/*
 * Checks how an avatar display colours its background from a player's id and how it goes from
 * spinner to portrait. Displays are built by hand from loose parts, and the fixture's generator
 * finishes a portrait when a test calls Complete, so the waiting state can be looked at before the
 * finished one. The service sits between the two: one request serves several displays of a player,
 * and a later render of that player is passed on to them. The last case comes in through the chat
 * row's art instead of through Init.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "tests/online/social/AvatarFixture.h"
#include "ui/avatar/AvatarDisplay.h"
#include "ui/chat/ChatRowArt.h"

namespace Pellow::test {
namespace {

using Texture = AvatarService::Texture;

class AvatarDisplayTest : public AvatarFixture {
protected:
    // Builds the object tree a display needs and hands the parts over through SetParts, which has
    // to come before any Init. The fifth part is left null, so these tests also run a display that
    // lacks it.
    AvatarDisplay* Display(const std::string& name = "Avatar") {
        vb::GameObject* root = vb::GameObject::Create(name);
        auto part = [&](const char* n) {
            vb::GameObject* o = vb::GameObject::Create(n);
            o->transform()->SetParent(root->transform(), false);
            return o;
        };
        auto* background = part("Background")->AddComponent<vb::Image>();
        auto* picture = part("Picture")->AddComponent<vb::RawImage>();
        vb::GameObject* spinner = part("Spinner");
        vb::GameObject* mark = part("SocialMark");
        auto* level = part("Level")->AddComponent<vb::Text>();
        auto* display = root->AddComponent<AvatarDisplay>();
        display->SetParts(picture, background, spinner, mark, nullptr, level);
        return display;
    }
};

// The hue is checked through equalities between ids, not fixed numbers, so the formula's constants
// can change while the rule holds: units 0 and 7 are summed and the result stays in [0, 1).
TEST_F(AvatarDisplayTest, TheHueFollowsOnlyTheIdsFirstAndEighthUnits) {
    const float offline = AvatarDisplay::HueOf("offlinePlayerMasterID");
    EXPECT_EQ(offline, AvatarDisplay::HueOf("offlinePlayerMasterID"));
    EXPECT_GE(offline, 0.0f);
    EXPECT_LT(offline, 1.0f);
    // Same units at 0 and 7, whatever lies between or after.
    EXPECT_EQ(AvatarDisplay::HueOf("A1234567Z"), AvatarDisplay::HueOf("Azzzzzz7"));
    // The sum: swapping the two units changes nothing.
    EXPECT_EQ(AvatarDisplay::HueOf("Bxxxxxx7"), AvatarDisplay::HueOf("7xxxxxxB"));
    // Shorter ids: a missing position counts 0.
    EXPECT_EQ(AvatarDisplay::HueOf("A"), AvatarDisplay::HueOf("A234567"));
    // "A234567" has seven units, so position 7 is missing and it matches "A" alone. "A2345678" has
    // '8' at position 7, which enters the sum and moves the hue.
    EXPECT_NE(AvatarDisplay::HueOf("A"), AvatarDisplay::HueOf("A2345678"));
    const float empty = AvatarDisplay::HueOf("");
    EXPECT_GE(empty, 0.0f);
    EXPECT_LT(empty, 1.0f);
    // Counted in UTF-16 units: the wave is two (its high half first), so "7" is the eighth.
    EXPECT_EQ(AvatarDisplay::HueOf("\xF0\x9F\x91\x8B" "234567"), AvatarDisplay::HueOf("\xED\xA0\xBD" "xxxxxx7"));
    // The emoji fills units 0 and 1, so in "23456Q7" the Q lands on unit 7 and the final '7' on
    // unit 8. Counting bytes or whole code points would pick another character.
    EXPECT_NE(AvatarDisplay::HueOf("\xF0\x9F\x91\x8B" "234567"), AvatarDisplay::HueOf("\xF0\x9F\x91\x8B" "23456Q7"));
    // Full saturation and value: one channel is 1, one is 0.
    vb::Color c = AvatarDisplay::BackgroundOf("offlinePlayerMasterID");
    float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    EXPECT_FLOAT_EQ(hi, 1.0f);
    EXPECT_FLOAT_EQ(lo, 0.0f);
}

// Both displays ask for the same player before a portrait exists, and the generator must see one
// request, not two. Its single completion then has to reach both.
TEST_F(AvatarDisplayTest, DisplaysSpinUntilThePictureAndFollowEveryReRender) {
    auto ada = File(cAda, cAdaMaster, "");
    AvatarDisplay* one = Display("One");
    AvatarDisplay* two = Display("Two");
    one->Init(ada);
    two->Init(ada);
    EXPECT_TRUE(one->Spinner()->activeSelf());
    EXPECT_FALSE(one->AvatarReady());
    EXPECT_EQ(one->LevelText()->text(), "7");
    ASSERT_EQ(generator.requests.size(), 1u);
    Texture first = generator.Complete();
    vb::Engine::StepFrames(2);
    for (AvatarDisplay* d : {one, two}) {
        EXPECT_FALSE(d->Spinner()->activeSelf());
        EXPECT_TRUE(d->AvatarReady());
        EXPECT_EQ(d->Picture()->texture(), first);
        EXPECT_EQ(d->Background()->color(), AvatarDisplay::BackgroundOf(cAdaMaster));
        EXPECT_FALSE(d->SocialMark()->activeSelf()) << "Ada is no friend of the local player";
    }
    // A re-render reaches every enabled display of the player; a disabled one keeps its picture.
    two->SetEnabled(false);
    // Forcing a render makes a new texture although one is already kept. The two textures tell the
    // displays apart: the enabled one moves to the second, the disabled one stays on the first.
    avatars->ForceRenderOfAvatar(cAda);
    Texture second = generator.Complete();
    EXPECT_EQ(one->Picture()->texture(), second);
    EXPECT_EQ(two->Picture()->texture(), first);
}

// With no generator registered no portrait would ever arrive, so the display must settle on the
// service's default picture during Init. No frame is stepped before the checks.
TEST_F(AvatarDisplayTest, OfflineWithoutARendererTheDefaultShowsAtOnce) {
    avatars->RegisterGenerator(nullptr);
    AvatarDisplay* own = Display();
    own->InitForPlayer(ClientPlayerInfo::cOfflineTitlePlayerID, ClientPlayerInfo::cOfflineMasterPlayerID);
    EXPECT_FALSE(own->Spinner()->activeSelf()) << "no spinner for ever";
    EXPECT_EQ(own->Picture()->texture(), avatars->DefaultAvatar());
    EXPECT_EQ(own->Background()->color(), AvatarDisplay::BackgroundOf("offlinePlayerMasterID"));
}

TEST_F(AvatarDisplayTest, AChatRowsSlotShowsTheSendersAvatarWhenItHoldsADisplay) {
    File(cAda, cAdaMaster, "");
    AvatarDisplay* display = Display("Slot");
    // Starts inactive so that the later check proves FillAvatar switched the slot on. The bare
    // slot goes the other way and must end up hidden.
    display->gameObject()->SetActive(false);
    vb::GameObject* bare = vb::GameObject::Create("BareSlot");
    ChatRowArt::FillAvatar(display->gameObject(), {cAda, cAdaMaster, "Ada"});
    ChatRowArt::FillAvatar(bare, {cAda, cAdaMaster, "Ada"});
    EXPECT_TRUE(display->gameObject()->activeSelf());
    EXPECT_FALSE(bare->activeSelf()) << "nothing to draw in";
    EXPECT_EQ(display->ShownPlayer(), cAda);
    EXPECT_EQ(display->LevelText()->text(), "7") << "the kept profile is used";
    Texture portrait = generator.Complete();
    EXPECT_EQ(display->Picture()->texture(), portrait);
    // A sender without an id draws nothing.
    ChatRowArt::FillAvatar(display->gameObject(), {"", "", "?"});
    // The slot was showing Ada just before, so this also proves that a reused row does not keep
    // the previous sender's portrait.
    EXPECT_FALSE(display->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Pellow::test
