/*
 * Checks that SettingsButton shows its consent button only when the feature locks it receives have
 * GDPRButton set, with null counting as off.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "foundation/config/LocalFeatureLocksConfig.h"
#include "tests/support/EngineFixture.h"
#include "ui/settings/SettingsButton.h"

namespace Pellow::test {
namespace {

class SettingsButtonTest : public vb::test::EngineFixture {};

TEST_F(SettingsButtonTest, TheConsentButtonShowsOnlyWhenTheFeatureSwitchSaysSo) {
    LocalFeatureLocksConfig on;
    on.GDPRButton = true;
    // Left at its defaults, so this case also relies on GDPRButton starting out false.
    LocalFeatureLocksConfig off;
    struct Case {
        LocalFeatureLocksConfig* features;
        bool shown;
    };
    for (const Case& c : {Case{&on, true}, Case{&off, false}, Case{nullptr, false}}) {
        // New objects for each case keep one result from carrying into the next.
        auto* drawer = vb::GameObject::Create("Drawer")->AddComponent<SettingsButton>();
        auto* consent = vb::GameObject::Create("Consent")->AddComponent<vb::Button>();
        drawer->SetConsentButton(consent, c.features);
        // The state must also hold after the drawer's first frame.
        vb::Engine::Step();
        EXPECT_EQ(consent->gameObject()->activeSelf(), c.shown);
    }
}

}  // namespace
}  // namespace Pellow::test
