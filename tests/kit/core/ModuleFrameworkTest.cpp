/*
 * Drives module start-up through small fake modules whose behaviour is scripted by static fields.
 * A test sets those fields, builds the modules with Make, steps the engine so that creation and
 * first-frame hooks run, then calls Initialize on parent and child. The fakes' callbacks write
 * into the fixture's events list, from which order and counts are read, while warnings and errors
 * are read from a log capture. Parent link and watchdog flag are set before Make, since the
 * modules pick them up during their own start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "kit/core/BLModuleAbstract.h"
#include "kit/core/BLModuleInitializer.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "tests/kit/core/KitFixture.h"

namespace Brightloop::test {
namespace {

// One asset type serves all the Fake<N> classes, so taking it out of the asset database affects
// every fake created afterwards, not just one of them.
class FakeSettings : public BLModuleSettingsAbstract<FakeSettings> {
public:
    static constexpr const char* NAME = "FakeSettings";
    static constexpr const char* PATH = "Brightloop/FakeSettings";
};

// AtOnce and Fail report from inside InitializeModule, before that hook returns. Never leaves the
// report to the test or to the watchdog.
enum class Report { AtOnce, Never, Fail };

// A module whose own set-up reports as told; N gives each test module its own class.
template <int N> class Fake : public BLModuleAbstract<Fake<N>, BLModuleCallbacks, FakeSettings> {
public:
    // Static, so a test can set them before the object exists. Each N has its own copies: changing
    // Fake<1>::report leaves Fake<2> alone.
    static inline BLModule* parent = nullptr;
    static inline Report report = Report::AtOnce;
    static inline bool watchdog = true;
    static inline std::vector<std::string>* events = nullptr;

    BLModule* Parent() const override { return parent; }
    // The blanks around the name show up in the missing-settings error, expected as " Fake1
    // Settings is null !", while ordinary log lines are expected with the plain prefix "[BL
    // Fake1]".
    std::string EventName() const override { return " Fake" + std::to_string(N) + " "; }
    std::string RemoteConfigKey() const override { return "Fake" + std::to_string(N); }

protected:
    void InitializeCallbacks() override {
        // The timer is given up here, so the watchdog flag must be set before this hook runs;
        // changing it later has no effect. The this-> is required because the base class depends
        // on N.
        if (!watchdog) this->InitWithoutTimer();
        // The lambdas capture nothing and go through the static Note, so a subscription never
        // holds a pointer to the module.
        this->Callbacks().Initialization.Subscribe([] { Note("Initialization"); });
        this->Callbacks().OnInitialized.Subscribe([](bool ok) { Note(ok ? "OnInitialized(true)" : "OnInitialized(false)"); });
    }
    void InitializeModule() override {
        // With Report::Never neither condition holds, and the module stays in progress after this
        // hook.
        if (report == Report::AtOnce) this->InitializationComplete(true);
        if (report == Report::Fail) this->InitializationComplete(false);
    }

private:
    static void Note(const std::string& what) {
        if (events) events->push_back("Fake" + std::to_string(N) + "." + what);
    }
};

class ModuleFrameworkTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // Must precede any Make: a fake that finds no settings logs an error and stays out of its
        // parent's list.
        AddSettings<FakeSettings>("FakeSettings", "fake", "Fake", "1.0.0");
        Reset<1>();
        Reset<2>();
        Reset<3>();
        // Module logs are shown (the kit core's level, set here as the core would).
        BLRemoteConfig::OverrideDefaultValue("BLLogLevel", BLRemoteValue(int32_t{1}));
    }
    // The static fields outlive a test, whereas events belongs to one fixture object. Without this
    // reset, a fake would keep the last test's script and write through a pointer to a list that
    // is gone.
    template <int N> void Reset() {
        Fake<N>::parent = nullptr;
        Fake<N>::report = Report::AtOnce;
        Fake<N>::watchdog = true;
        Fake<N>::events = &events;
    }
    // The module hierarchy comes from Fake<N>::parent; the argument here only places the
    // transform.
    template <int N> Fake<N>* Make(vb::GameObject* under = nullptr) {
        vb::GameObject* go = vb::GameObject::Create("Fake" + std::to_string(N));
        if (under) go->transform()->SetParent(under->transform(), false);
        return go->AddComponent<Fake<N>>();
    }
    std::vector<std::string> events;
};

// Completion needs both a module's own report and its children's. The parent reports first but
// stays in progress, because the leaf is pending. The leaf then reports from within its
// Initialize, so both OnInitialized events come before the leaf's Initialization event, which is
// raised after the set-up hook.
TEST_F(ModuleFrameworkTest, ALeafReportingAtOnceCompletesBeforeItsInitializationEventAndTellsItsParent) {
    Fake<2>::report = Report::Never;  // the parent's own set-up waits
    Fake<1>::watchdog = Fake<2>::watchdog = false;
    Fake<2>* parent = Make<2>();
    Fake<1>::parent = parent;
    Fake<1>* leaf = Make<1>();
    vb::Engine::Step();
    parent->Initialize();
    parent->InitializationComplete(true);
    EXPECT_EQ(parent->GetInitializationStatus(), InitializationStatus::IN_PROGRESS) << "its child has not completed";
    // Drops whatever the parent's start has noted, so that the exact comparison below covers the
    // leaf's Initialize alone.
    events.clear();
    leaf->Initialize();
    std::vector<std::string> expected{"Fake1.OnInitialized(true)", "Fake2.OnInitialized(true)", "Fake1.Initialization"};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(parent->IsInitialized());
    EXPECT_EQ(parent->TotalSubModules(), 1.0f);
    EXPECT_EQ(parent->TotalSubModulesCompleted(), 1.0f);
}

TEST_F(ModuleFrameworkTest, AChildSwitchedOffRemotelyCompletesWithSuccess) {
    Fake<2>* parent = Make<2>();
    Fake<1>::parent = parent;
    Fake<1>* child = Make<1>();
    // Overrides are accepted only for registered names, so this follows Make<1>(), and it precedes
    // Initialize, where the switch is expected to act.
    BLRemoteConfigManager::Instance()->OverrideDefaultValue("Fake1", BLRemoteValue(std::string("0")));
    vb::Engine::Step();
    vb::LogCapture log;
    // The parent starts first and has to wait for its child. Its completion below therefore shows
    // that a switched-off child still reports to it.
    parent->Initialize();
    child->Initialize();
    EXPECT_TRUE(log.Contains("[BL Fake1] Module disabled ! (Remote =False)", vb::LogLevel::Warning));
    EXPECT_TRUE(child->IsInitialized());
    EXPECT_TRUE(parent->IsInitialized());
    EXPECT_EQ(parent->GetInitializationStatus(), InitializationStatus::COMPLETED);
    EXPECT_TRUE(std::find(events.begin(), events.end(), "Fake1.OnInitialized(true)") == events.end())
        << "a switched-off module's own listeners are cleared first";
}

TEST_F(ModuleFrameworkTest, TheWatchdogFailsAfterTwentySixWaitsAndALateSuccessStillCounts) {
    Fake<1>::report = Report::Never;
    // With the parent's own timer off, its OnInitialized(false) further down can only stem from
    // the child's failure.
    Fake<2>::watchdog = false;
    Fake<2>* parent = Make<2>();
    Fake<1>::parent = parent;
    Fake<1>* slow = Make<1>();
    vb::Engine::Step();
    parent->Initialize();
    slow->Initialize();
    vb::LogCapture log;
    int frames = 0;
    // 5.2 s at 0.01 s a frame is about 520 frames. The limit of 1000 ends the loop if the watchdog
    // never fires.
    while (slow->GetInitializationStatus() != InitializationStatus::COMPLETED && frames < 1000) {
        vb::Engine::Step(0.01f);
        ++frames;
    }
    // 26 waits of 0.2 s of game time: about 5.2 s.
    EXPECT_NEAR(frames * 0.01f, 5.2f, 0.05f);
    EXPECT_TRUE(log.Contains("[BL Fake1] ...initialization failed after"));
    EXPECT_TRUE(log.Contains("[BL Fake1] Is self init : False"));
    EXPECT_EQ(std::count(events.begin(), events.end(), "Fake1.OnInitialized(false)"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Fake2.OnInitialized(false)"), 1) << "the parent's check ran";
    // A failure does not close the matter: status is already COMPLETED, yet a later success is
    // taken, raises OnInitialized(true) once on each module and turns the parent's result round.
    slow->InitializationComplete(true);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Fake1.OnInitialized(true)"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Fake2.OnInitialized(true)"), 1);
    EXPECT_TRUE(parent->IsInitialized());
}

TEST_F(ModuleFrameworkTest, SecondCallsOnlyWarn) {
    Fake<1>* module = Make<1>();
    vb::Engine::Step();
    module->Initialize();
    ASSERT_TRUE(module->IsInitialized());
    vb::LogCapture log;
    module->Initialize();
    // The reverse of a late success: once success is reported, a later false is refused with a
    // warning and IsInitialized stays true.
    module->InitializationComplete(false);
    EXPECT_TRUE(log.Contains("[BL Fake1] Module already initialized !", vb::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("[BL Fake1] End of initialization has already been triggered !", vb::LogLevel::Warning));
    EXPECT_TRUE(module->IsInitialized());
}

TEST_F(ModuleFrameworkTest, WithoutAWatchdogAParentWaitsForEverOnAChildThatNeverReports) {
    Fake<1>::report = Report::Never;
    Fake<1>::watchdog = Fake<2>::watchdog = false;
    Fake<2>* parent = Make<2>();
    Fake<1>::parent = parent;
    Fake<1>* child = Make<1>();
    vb::Engine::Step();
    parent->Initialize();
    child->Initialize();
    // At 60 frames a second this is about 11.7 s, more than twice the 5.2 s after which a watchdog
    // would have failed the child.
    vb::Engine::StepFrames(700);
    EXPECT_EQ(parent->GetInitializationStatus(), InitializationStatus::IN_PROGRESS);
    // Searching for "OnInitialized" leaves the plain "Initialization" events out, as those may
    // well have been raised.
    EXPECT_TRUE(std::none_of(events.begin(), events.end(), [](auto& e) { return e.find("OnInitialized") != std::string::npos; }));
}

TEST_F(ModuleFrameworkTest, TheRemoteLogLevelShowsLogsThatTheSettingsSwitchOff) {
    FakeSettings* settings = FakeSettings::settings();
    settings->logEnabled = false;
    Fake<1>* module = Make<1>();
    // A remote level of 1 shows the line even with the settings off; at level 0 the settings
    // decide.
    struct Case {
        int level;
        bool settingsOn;
        bool shown;
    } cases[] = {{1, false, true}, {0, false, false}, {0, true, true}};
    for (const Case& c : cases) {
        BLRemoteConfigManager::Instance()->OverrideDefaultValue("BLLogLevel", BLRemoteValue(int32_t{c.level}));
        settings->logEnabled = c.settingsOn;
        // A new capture for each case, so a line shown in an earlier case cannot satisfy a later
        // one.
        vb::LogCapture log;
        module->Log("hello");
        EXPECT_EQ(log.Contains("<color=#FFFFFF>[BL Fake1] hello</color>"), c.shown) << c.level << " " << c.settingsOn;
    }
}

TEST_F(ModuleFrameworkTest, AModuleWithoutItsSettingsNeverJoinsItsParent) {
    vb::AssetDatabase::Clear();
    AddSettings<BLMainSettings>("BLMainSettings", "bl_core", "SDK", "2.1.0");
    AddSettings<BLRemoteConfigSettings>("BLRemoteConfigSettings", "bl_remote_config", "RemoteConfig", "2.0.3");
    Fake<2>* parent = nullptr;
    {
        // The parent needs settings; give it its own class with an asset.
        AddSettings<FakeSettings>("FakeSettings", "fake", "Fake", "1.0.0");
        parent = Make<2>();
        // Parent and child share one settings type, so the asset is present only while the parent
        // is made. Clear empties the whole database, hence the two kit assets are added again.
        vb::AssetDatabase::Clear();
        AddSettings<BLMainSettings>("BLMainSettings", "bl_core", "SDK", "2.1.0");
        AddSettings<BLRemoteConfigSettings>("BLRemoteConfigSettings", "bl_remote_config", "RemoteConfig", "2.0.3");
    }
    Fake<1>::parent = parent;
    // Capturing starts before Make because the error is expected during creation; no engine step
    // follows.
    vb::LogCapture log;
    Make<1>();
    EXPECT_TRUE(log.Contains(" Fake1 Settings is null !", vb::LogLevel::Error));
    EXPECT_TRUE(parent->SubModules().empty());
}

TEST_F(ModuleFrameworkTest, ADestroyedChildIsNeverRead) {
    Fake<1>::report = Report::Never;
    Fake<2>* parent = Make<2>();
    Fake<1>::parent = parent;
    Fake<1>* child = Make<1>();
    vb::Engine::Step();
    ASSERT_EQ(parent->SubModules().size(), 1u);
    vb::Destroy(child->gameObject());
    // The child has joined by now and would never report, so it would hold the parent back. Once
    // this step has carried out the destruction, an empty list counts as completed and the parent
    // can finish alone.
    vb::Engine::Step();
    EXPECT_TRUE(parent->SubModules().empty());
    EXPECT_TRUE(parent->IsChildCompleted());
    parent->Initialize();
    EXPECT_TRUE(parent->IsInitialized());
    EXPECT_EQ(parent->TotalSubModulesCompleted(), 0.0f);
}

TEST_F(ModuleFrameworkTest, ManualInitialisationHoldsTheHooksUntilUnlocked) {
    Fake<1>* module = Make<1>();
    vb::Engine::Step();
    module->SetManualInit();
    // While manual mode is on, Initialize leaves the status untouched, so the call has to be made
    // again after unlocking.
    module->Initialize();
    EXPECT_EQ(module->GetInitializationStatus(), InitializationStatus::NOT_INITIALIZED);
    module->UnlockManualInit();
    module->Initialize();
    EXPECT_TRUE(module->IsInitialized());
}

// The initializer holds the modules it is given until ForceInit, then starts them in the order given:
// every creation hook, every first-frame hook, every Initialize.
TEST_F(ModuleFrameworkTest, TheInitializerStartsItsModulesInTheirOrderOnlyWhenForced) {
    Fake<1>::watchdog = Fake<2>::watchdog = Fake<3>::watchdog = false;
    Fake<1>* first = Make<1>();
    Fake<2>* second = Make<2>();
    Fake<3>* dropped = Make<3>();
    BLModuleInitializer initializer;
    // Added in the reverse of their creation order, so the order checked below can only come from
    // the initializer's list.
    initializer.AddModule(second);
    initializer.AddModule(first);
    EXPECT_EQ(initializer.count(), 2u);
    vb::Engine::StepFrames(3);
    // Neither passing frames nor a direct Initialize starts a module that the initializer holds.
    first->Initialize();
    EXPECT_EQ(first->GetInitializationStatus(), InitializationStatus::NOT_INITIALIZED) << "held until forced";
    EXPECT_FALSE(second->IsInitialized());
    events.clear();
    initializer.ForceInit();
    EXPECT_TRUE(first->IsInitialized());
    EXPECT_TRUE(second->IsInitialized());
    // Gives the event's index, or events.size() if it is absent; the assertion below uses that to
    // prove the event was noted before orders are compared.
    auto at = [&](const std::string& e) { return std::find(events.begin(), events.end(), e) - events.begin(); };
    ASSERT_LT(at("Fake2.OnInitialized(true)"), static_cast<long>(events.size()));
    EXPECT_LT(at("Fake2.OnInitialized(true)"), at("Fake1.OnInitialized(true)")) << "in the order they were added";

    initializer.Clear();
    EXPECT_EQ(initializer.count(), 0u);
    initializer.AddModule(dropped);
    vb::Destroy(dropped->gameObject());
    vb::Engine::Step();
    initializer.ForceInit();  // a module destroyed since it was added is passed over
    initializer.AddModule(nullptr);
    // A destroyed module and a null have both been added since Clear, yet only one entry is
    // counted.
    EXPECT_EQ(initializer.count(), 1u);
}

}  // namespace
}  // namespace Brightloop::test
