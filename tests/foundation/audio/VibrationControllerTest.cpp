/*
 * Checks which haptic pulses reach a recording desktop device, depending on a switch kept in the
 * stored settings under "vibration". The controller reads the switch on the first engine frame, so
 * tests store a value, make the controller, step once and then pulse. Before that frame pulses are
 * dropped, but a switch set by code already counts and is written to the settings.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/DesktopHaptics.h"
#include "engine/input/Haptics.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/audio/VibrationController.h"
#include "foundation/storage/DataStore.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using vb::HapticKind;
using Kinds = std::vector<HapticKind>;

class VibrationControllerTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        vb::Haptics::SetDevice(std::make_unique<vb::DesktopHaptics>());
    }
    void TearDown() override {
        EngineFixture::TearDown();
        vb::StoredSettings::UseInMemory();
    }
    // Refers to the device's live record, which grows until Clear is called. It relies on the
    // desktop device installed in SetUp.
    static const Kinds& Felt() { return vb::Haptics::desktop()->calls(); }
    // The data store sits on the same object, and its declared defaults decide the switch when
    // nothing is stored.
    VibrationController* Make(std::vector<DataStoreData> defaults) {
        auto* go = vb::GameObject::Create("Services");
        go->AddComponent<DataStore>(std::move(defaults));
        return go->AddComponent<VibrationController>();
    }
    // The order matters, because the expected list is compared in sequence.
    static void PulseAll(VibrationController* v) {
        v->LargeVibration();
        v->MediumVibration();
        v->SmallVibration();
        v->ButtonVibration();
    }
};

TEST_F(VibrationControllerTest, PulsesReachTheDeviceOnlyWhileSwitchedOn) {
    struct Case {
        std::vector<DataStoreData> defaults;
        std::optional<int64_t> stored;
        bool on;
    };
    // A stored 2 counts as on, so the switch is not limited to 0 and 1. With no stored value and
    // no declared default it is off.
    std::vector<Case> cases = {
        {DataStore::StandardDefaults(), std::nullopt, true},  // the default is on
        {DataStore::StandardDefaults(), 0, false},
        {DataStore::StandardDefaults(), 2, true},
        {{{"firstinstalldatetime", "-1", DataStoreData::ValueType::Int}}, std::nullopt, false},  // undeclared
    };
    for (const Case& c : cases) {
        // Each case needs a new first frame, since that is when the switch is read.
        vb::test::EngineFixture::TearDown();
        vb::test::EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        vb::Haptics::desktop()->Clear();
        if (c.stored) vb::StoredSettings::SetLong("vibration", *c.stored);
        VibrationController* v = Make(c.defaults);
        PulseAll(v);  // before the first frame the switch is not read yet: dropped
        EXPECT_TRUE(Felt().empty());
        vb::Engine::Step();
        EXPECT_EQ(v->Vibration(), c.on);
        PulseAll(v);
        Kinds expected;
        if (c.on) expected = {HapticKind::Heavy, HapticKind::Medium, HapticKind::Light, HapticKind::Selection};
        EXPECT_EQ(Felt(), expected);
    }
}

TEST_F(VibrationControllerTest, TheSwitchIsStoredAtOnce) {
    vb::StoredSettings::SetLong("vibration", 0);
    VibrationController* v = Make(DataStore::StandardDefaults());
    vb::Engine::Step();
    v->MediumVibration();
    EXPECT_TRUE(Felt().empty());
    v->EnableVibration(true);
    // No frame is stepped between the call and this read, so the write cannot be left for a later
    // update.
    EXPECT_EQ(vb::StoredSettings::GetLong("vibration", -1), 1);
    v->MediumVibration();
    // The pulse dropped earlier is not replayed once the switch goes on.
    EXPECT_EQ(Felt(), Kinds{HapticKind::Medium});
    v->EnableVibration(false);
    EXPECT_EQ(vb::StoredSettings::GetLong("vibration", -1), 0);
}

TEST_F(VibrationControllerTest, SwitchSetBeforeTheFirstFrameIsKept) {
    for (bool on : {true, false}) {
        vb::test::EngineFixture::TearDown();
        vb::test::EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        vb::Haptics::desktop()->Clear();
        // If the first frame simply loaded the stored value, it would undo the call below and the
        // checks would fail.
        vb::StoredSettings::SetLong("vibration", on ? 0 : 1);  // stored: the opposite
        VibrationController* v = Make(DataStore::StandardDefaults());
        v->EnableVibration(on);
        vb::Engine::Step();
        EXPECT_EQ(v->Vibration(), on);
        EXPECT_EQ(vb::StoredSettings::GetLong("vibration", -1), on ? 1 : 0);
        v->LargeVibration();
        EXPECT_EQ(Felt(), on ? Kinds{HapticKind::Heavy} : Kinds{});
    }
}

}  // namespace
}  // namespace Pellow::test
