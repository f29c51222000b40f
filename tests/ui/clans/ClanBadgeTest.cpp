/*
 * Tests how a clan badge shows its configuration, how its gleam pulses, and how the chooser
 * selects a badge and hands it on. The chooser builds one badge per configured entry, in
 * configuration order, and keeps one of them active. Selecting a badge moves the marker and gives
 * sound and haptic feedback, which the tests count through UISounds. The chosen badge reaches the
 * caller's callback when OK is pressed, not when it is selected. Configurations are compared by
 * pointer, so badges must refer to the shared configuration objects and not to copies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "foundation/config/ClanBadgeConfig.h"
#include "foundation/config/ClanBadgesConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "tests/ui/social/SocialScreensFixture.h"
#include "ui/UISounds.h"
#include "ui/clans/ClanBadge.h"
#include "ui/clans/ClanBadgeSelectPopup.h"
#include "ui/widgets/UIShineEffect.h"

namespace Pellow::test {
namespace {

// The clan badge, its gleam and the badge chooser of the main menu's scene.
class ClanBadgeTest : public SocialScreensFixture {
protected:
    ClanBadgesConfig* Badges() const { return ConfigFinder::Instance()->ClanBadgesConfig(); }
    // Returns the first configuration with this id, or null when there is none, so callers assert
    // on the result before using it.
    ClanBadgeConfig* Badge(const std::string& id) const {
        for (ClanBadgeConfig* b : Badges()->ClanBadges)
            if (b->BadgeID == id) return b;
        return nullptr;
    }
};

TEST_F(ClanBadgeTest, ABadgeShowsItsPicturesAndShinesExactlyWhenItsConfigurationIsShiny) {
    auto* chooser = stack->GetViewModel<ClanBadgeSelectPopup>();
    ASSERT_NE(chooser, nullptr);
    ASSERT_FALSE(chooser->Badges().empty());
    ClanBadge* badge = chooser->Badges().front().get();
    struct Case {
        const char* id;
        bool shiny;
    };
    // A plain one after a shiny one: the gleams go off again.
    for (const Case& c : std::vector<Case>{{"badge_royal", true}, {"badge_default", false}, {"badge_gold", true}}) {
        SCOPED_TRACE(c.id);
        ClanBadgeConfig* config = Badge(c.id);
        ASSERT_NE(config, nullptr);
        ASSERT_EQ(config->Shiny, c.shiny);
        badge->Init(config);
        EXPECT_EQ(badge->ClanBadgeConfig(), config);
        // The path shows which picture was chosen; valid() is checked separately, because a
        // matching path says nothing about the sprite itself.
        EXPECT_EQ(badge->Background()->sprite().texturePath,
                  std::string(ClanBadge::cSpriteFolder) + config->ClanBackground + ".png");
        EXPECT_TRUE(badge->Background()->sprite().valid());
        EXPECT_EQ(badge->Icon()->sprite().texturePath, std::string(ClanBadge::cSpriteFolder) + config->ClanIcon + ".png");
        EXPECT_TRUE(badge->Icon()->sprite().valid());
        EXPECT_EQ(badge->BackgroundShine()->enabled(), c.shiny);
        EXPECT_EQ(badge->IconShine()->enabled(), c.shiny);
    }
    // No configuration: the badge keeps what it shows.
    badge->Init(nullptr);
    EXPECT_EQ(badge->ClanBadgeConfig(), Badge("badge_gold"));
}

TEST_F(ClanBadgeTest, TheGleamComesAndGoesWhileEnabledAndIsInvisibleOtherwise) {
    vb::GameObject* go = vb::GameObject::Create("Gleam");
    auto* gleam = go->AddComponent<vb::Image>();
    // Starts fully transparent, so any alpha seen later was put there by the shine effect.
    gleam->SetColor({1, 1, 1, 0});
    auto* shine = go->AddComponent<UIShineEffect>();
    shine->SetGleam(gleam);
    // Within the glint the gleam shows, at its brightest half-way; between glints it is gone.
    EXPECT_FLOAT_EQ(shine->GlintAt(0.0f), 0.0f);
    EXPECT_GT(shine->GlintAt(0.35f), 0.6f);
    EXPECT_GT(shine->GlintAt(0.35f), shine->GlintAt(0.1f));
    EXPECT_FLOAT_EQ(shine->GlintAt(1.5f), 0.0f);
    // The glint repeats: 2.85 is the same point of the cycle as 0.35. The small tolerance allows
    // for float rounding.
    EXPECT_NEAR(shine->GlintAt(2.5f + 0.35f), shine->GlintAt(0.35f), 1e-4f);
    // Keeps the highest alpha over 60 frames, since a single frame could fall between two glints.
    float brightest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        vb::Engine::Step();
        brightest = std::max(brightest, gleam->color().a);
    }
    EXPECT_GT(brightest, 0.5f);
    // Disabling must clear the alpha at once, before another frame runs, or a gleam stopped
    // half-way would stay on the badge. The 30 frames after it show that it doesn't come back.
    shine->SetEnabled(false);
    EXPECT_FLOAT_EQ(gleam->color().a, 0.0f);
    for (int frame = 0; frame < 30; ++frame) vb::Engine::Step();
    EXPECT_FLOAT_EQ(gleam->color().a, 0.0f);
}

TEST_F(ClanBadgeTest, TheChoosersOwnFirstSelectionIsSilentButLaterOnesPlayAndEveryOneVibrates) {
    auto* scene = stack->GetViewModel<ClanBadgeSelectPopup>();
    ASSERT_NE(scene, nullptr);
    // Cleared before the copy is made, so the counts below belong to the new chooser.
    UISounds::Clear();
    // A chooser made now builds its badges and selects the first.
    vb::GameObject* copy = vb::Instantiate(scene->gameObject());
    // The badges exist as soon as the copy is active: they are read below without stepping a
    // frame.
    copy->SetActive(true);
    auto* chooser = copy->GetComponent<ClanBadgeSelectPopup>();
    ASSERT_NE(chooser, nullptr);
    const auto& badges = chooser->Badges();
    ASSERT_EQ(badges.size(), Badges()->ClanBadges.size());
    for (size_t i = 0; i < badges.size(); ++i) EXPECT_EQ(badges[i]->ClanBadgeConfig(), Badges()->ClanBadges[i]);
    EXPECT_EQ(chooser->ActiveBadge(), badges.front().get());
    EXPECT_TRUE(badges.front()->ActiveMarker()->activeSelf());
    EXPECT_EQ(UISounds::Count("GenericOK"), 0);
    // The chooser's own first selection already vibrated once, so the player's first choice brings
    // the haptic count to 2 but the sound count to 1.
    EXPECT_EQ(UISounds::Count("haptic:Button"), 1);
    badges[2]->SelectedClanBadge();
    EXPECT_EQ(chooser->ActiveBadge(), badges[2].get());
    EXPECT_EQ(UISounds::Count("GenericOK"), 1);
    EXPECT_EQ(UISounds::Count("haptic:Button"), 2);
    // One marker at a time, popping from a tenth of its size.
    int markers = 0;
    for (auto& b : badges) markers += b->ActiveMarker()->activeSelf() ? 1 : 0;
    EXPECT_EQ(markers, 1);
    EXPECT_NEAR(badges[2]->ActiveMarker()->transform()->localScale().x, 0.1f, 1e-4f);
    // The marker's growth from 0.1 to full size must be over by then.
    Seconds(1.1f);
    EXPECT_NEAR(badges[2]->ActiveMarker()->transform()->localScale().x, 1.0f, 1e-3f);
}

TEST_F(ClanBadgeTest, OKHandsTheChosenBadgeOnAndCloseHandsNothing) {
    auto* chooser = stack->GetViewModelAndPushToTop<ClanBadgeSelectPopup>();
    ASSERT_NE(chooser, nullptr);
    const auto& badges = chooser->Badges();
    ASSERT_GE(badges.size(), 3u);
    // The callback captures this by reference and the chooser keeps the callback after closing, so
    // it has to outlive the last OK press.
    std::vector<ClanBadgeConfig*> handed;
    // A null badge would be recorded as a null entry, so the check for an empty list also catches
    // a close that calls back with nothing.
    auto onChosen = [&](ClanBadge* b) { handed.push_back(b ? b->ClanBadgeConfig() : nullptr); };
    // Shown with the current badge: that one is selected.
    chooser->Show(onChosen, badges[1]->ClanBadgeConfig());
    EXPECT_EQ(chooser->ActiveBadge(), badges[1].get());
    badges[2]->SelectedClanBadge();
    chooser->OnClosePressed();
    EXPECT_TRUE(handed.empty());
    EXPECT_FALSE(chooser->Showing());
    // Shown again without a callback: the kept one answers OK.
    Seconds(0.3f);
    chooser->Show(nullptr, badges[1]->ClanBadgeConfig());
    badges[2]->SelectedClanBadge();
    chooser->OnOKPressed();
    // One entry after two rounds: the closed round added none and OK called back once.
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], badges[2]->ClanBadgeConfig());
}

}  // namespace
}  // namespace Pellow::test
