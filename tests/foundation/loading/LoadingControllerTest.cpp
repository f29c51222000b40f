/*
 * Runs the game's whole start-up and judges it by the log lines it writes, the scenes and services
 * it leaves and the analytics it sends. The numbered log lines act as markers for steps of the
 * loading chain, so rewording one in the controller breaks these tests. The remote configuration
 * runs once per process and its outcome is remembered; ScriptFetch must therefore set it up before
 * the start that uses it. Captures and listeners likewise have to exist before the steps they
 * observe.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "foundation/loading/LoadingBarViewModel.h"
#include "foundation/loading/UILoadingController.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "engine/core/Time.h"
#include "gameflow/GameController.h"
#include "hosted/FakeMediationSdk.h"
#include "kit/monetisation/BLMax.h"
#include "online/backend/ProfileService.h"
#include "rendering/GraphicsController.h"
#include "tests/foundation/loading/StartUpFixture.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "ui/UIService.h"
#include "ui/screens/ReviewPopupViewModel.h"
#include "ui/screens/SettingsViewModel.h"

namespace Pellow::test {
namespace {

using ServiceLocator::Service;

// Index of the first line at or after `from` whose text is exactly `text`; -1 when none.
int IndexOf(const std::vector<vb::LogEntry>& lines, const std::string& text, int from = 0) {
    // A start beyond the last line simply skips the loop, as happens when the previous match was
    // the final entry.
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].text == text) return i;
    return -1;
}

class LoadingControllerTest : public StartUpFixture {};

TEST_F(LoadingControllerTest, StartUpLogsItsStepsInOrderAndEndsWithPlayBegun) {
    vb::LogCapture log;
    LoadingController* controller = StartGame();
    ASSERT_NE(controller, nullptr);

    // Number 6 is absent on purpose: a first start reaches 5 and waits for the remote
    // configuration, while 6 is written when that run had already completed.
    const std::vector<std::string> expected = {
        "INIT TEST 1", "INIT TEST 2", "INIT TEST 3", "INIT TEST 4", "INIT TEST 5", "INIT TEST 7",
        "LOADING MAIN SCENE...", "LOADING MAIN SCENE 1...", "LOADING MAIN SCENE 2...", "LOADING MAIN SCENE 3...",
        "LOADING MAIN SCENE 4...", "LOADING MAIN SCENE 5...", "Loading UI scene 'UIMainMenu'",
        "Loading UI scene 'UIGameMenu'", "Loading UI scene 'UISettings'", "Loading wormhole scene 'WormholeScene'"};
    auto lines = log.Entries();
    // Each search begins just after the previous match, which is what enforces the order; other
    // lines may stand in between. A match at index 12 makes the next search start at 13.
    int at = 0;
    for (const std::string& line : expected) {
        int found = IndexOf(lines, line, at);
        // Must end the test: going on with -1 would set the cursor back to 0 and let later lines
        // match out of order.
        ASSERT_GE(found, 0) << "missing or out of order: " << line;
        at = found + 1;
    }
    EXPECT_FALSE(log.Contains("INIT TEST 6"));
    // These fragments have to equal the logged wording letter for letter, or their absence would
    // prove nothing.
    for (const char* fault : {"Error In Coroutine", "No scene with the name", "No canvas found", "No wormhole found",
                              "allready exist in viewstack"})
        EXPECT_FALSE(log.Contains(fault, vb::LogLevel::Error)) << fault;

    EXPECT_FALSE(controller->IsLoading());
    EXPECT_TRUE(controller->AllScenesLoaded());
    auto* game = Service<GameController>::Get();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->playing());
    EXPECT_NE(game->Wormhole(), nullptr);
    EXPECT_EQ(analytics->Count("Load Start"), 1);
    EXPECT_EQ(analytics->Count("Load End"), 1);

    // Every screen of the three interface scenes sits in the view stack; the emptied scenes are gone.
    auto* ui = Service<UIService>::Get();
    ASSERT_NE(ui, nullptr);
    // The count covers the whole stack, so adding or removing a screen in the start-up scenes
    // means changing it here.
    EXPECT_EQ(ui->ViewStack()->viewModels().size(), 32u)
        << "with the rating prompt built inside level-complete, the two chats, and the friends tab (its list), the "
           "invite, add-by-id, profile, report, block and remove popups, the social tab, the clans tab (its find-clans "
           "screen), the clan card, the creation form and the badge chooser";
    for (const char* scene : UILoadingController::cStartUpScenes)
        EXPECT_EQ(vb::SceneManager::GetSceneByName(scene), nullptr) << scene;
    EXPECT_EQ(controller->UILoadingController()->uiScenesLoaded(), 3);

    // The bar is full when the screen hides, not stopped at three quarters.
    EXPECT_FLOAT_EQ(controller->LoadingProgress(), 1.0f);
    // Checked on the view as well as the controller, since the controller's progress could reach 1
    // without the bar being told.
    EXPECT_FLOAT_EQ(controller->LoadingScreenViewModel()->loadingBarValue(), 1.0f);
}

TEST_F(LoadingControllerTest, MainSceneServicesAreFetchedOnlyOnceBothMainScenesHaveLoaded) {
    bool mainLoaded = false, audioLoaded = false, seen = false;
    // The scenes are looked up while the marker line is being written. Looking after the start
    // would only show that they loaded at some time, not that they were there before the services
    // were fetched.
    int listener = vb::Log::AddListener([&](const vb::LogEntry& e) {
        if (e.text != "LOADING MAIN SCENE 1...") return;
        seen = true;
        mainLoaded = vb::SceneManager::GetSceneByName(LoadingController::cMainSceneName) != nullptr;
        audioLoaded = vb::SceneManager::GetSceneByName(LoadingController::cAudioSceneName) != nullptr;
    });
    LoadingController* controller = StartGame();
    // The listener holds references to this test's locals, so it is removed before any assertion
    // can return early.
    vb::Log::RemoveListener(listener);
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(mainLoaded);
    EXPECT_TRUE(audioLoaded);
}

TEST_F(LoadingControllerTest, ChainWaitsForTheRemoteConfigurationRunToEnd) {
    struct Case {
        const char* name;
        bool succeeds;
    };
    // Each case brackets its own SetUp and TearDown, because the configuration outcome remembered
    // from the success case would otherwise decide the failure case.
    for (Case c : {Case{"success", true}, Case{"failure", false}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        ScriptFetch(c.succeeds, 40);
        vb::LogCapture log;
        vb::SceneManager::LoadSceneAsync("LoadingScreen");
        // The fetch is scripted with a delay of 40, so after 30 frames the chain must be standing
        // at its wait: 5 written, 7 not.
        vb::Engine::StepFrames(30);
        EXPECT_TRUE(log.Contains("INIT TEST 5"));
        EXPECT_FALSE(log.Contains("INIT TEST 7"));
        ASSERT_NE(RunUntilLoaded(), nullptr);
        EXPECT_EQ(log.Count("INIT TEST 7"), 1);
        // Both cases reach 7; a failed run ends the wait just as a successful one does, and only
        // this flag tells them apart.
        EXPECT_EQ(Murrow_RC::IsInitCompleted(), c.succeeds);
        TearDown();
    }
}

TEST_F(LoadingControllerTest, CompletedRemoteConfigurationStartsTheChainInTheSameFrame) {
    ScriptFetch(true, 1);
    ASSERT_NE(StartGame(), nullptr);
    ASSERT_TRUE(Murrow_RC::IsInitCompleted());

    // A restart finds the run completed: no wait at all.
    vb::LogCapture log;
    int chainFrame = -1, gateFrame = -1;
    int listener = vb::Log::AddListener([&](const vb::LogEntry& e) {
        if (e.text == "INIT TEST 6") gateFrame = static_cast<int>(vb::Time::frameCount());
        if (e.text == "INIT TEST 7") chainFrame = static_cast<int>(vb::Time::frameCount());
    });
    LoadingController* second = RestartAndRun(ReloadGameReason::None);
    vb::Log::RemoveListener(listener);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(log.Contains("INIT TEST 5"));
    // Without this check, two lines that were never written would both leave -1 and pass the
    // comparison below.
    EXPECT_GE(gateFrame, 0);
    EXPECT_EQ(chainFrame, gateFrame);
}

TEST_F(LoadingControllerTest, FailedRemoteConfigurationThenRestartBothStartUpsEnd) {
    ScriptFetch(false, 3);
    // Spans both starts, so each count of 2 further down means once per start.
    vb::LogCapture log;
    ASSERT_NE(StartGame(), nullptr);
    // Ended and completed are separate states: after a failure the run has ended but is not
    // completed, and the chain waits only for the end.
    ASSERT_TRUE(Murrow_RC::HasRunEnded());
    ASSERT_FALSE(Murrow_RC::IsInitCompleted());

    // The run does not happen again in this process: the restart's start-up gets the remembered outcome.
    LoadingController* second = RestartAndRun(ReloadGameReason::None);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(log.Count("[LoadingController] Loading ended"), 2);
    EXPECT_EQ(log.Count("INIT TEST 7"), 2);
    EXPECT_TRUE(Service<GameController>::Get()->playing());
}

TEST_F(LoadingControllerTest, RestartBeforeTheRemoteConfigurationEndsRunsOnlyTheNewChain) {
    // The run ends long after the restart's new controller is waiting for it.
    ScriptFetch(true, 400);
    vb::LogCapture log;
    vb::SceneManager::LoadSceneAsync("LoadingScreen");
    // Long enough for the first controller to reach its wait, far too short for the scripted run
    // to end.
    vb::Engine::StepFrames(10);
    ASSERT_NE(Controller(), nullptr);
    ASSERT_TRUE(Controller()->IsLoading());
    LoadingController* second = RestartAndRun(ReloadGameReason::None);
    ASSERT_NE(second, nullptr);
    // Both controllers came to the wait, but only one went past it: the first chain must not
    // resume when the run ends, or the game would be loaded twice.
    EXPECT_EQ(log.Count("INIT TEST 5"), 2);
    EXPECT_EQ(log.Count("INIT TEST 7"), 1);
    EXPECT_EQ(log.Count("[LoadingController] Loading ended"), 1);
}

TEST_F(LoadingControllerTest, ThrowingStepIsLoggedReportedAndLoadingStillEnds) {
    // A main scene without its graphics controller: the step that needs it fails.
    int listener = vb::SceneManager::AddSceneLoadedListener([](vb::Scene* scene) {
        if (scene->name() != LoadingController::cMainSceneName) return;
        for (auto* graphics : vb::GameObject::FindObjectsOfType<GraphicsController>()) vb::DestroyImmediate(graphics);
    });
    vb::LogCapture log;
    LoadingController* controller = StartGame();
    vb::SceneManager::RemoveListener(listener);
    ASSERT_NE(controller, nullptr);

    const std::string text = "LoadMainScene Error In Coroutine = GraphicsController not found";
    EXPECT_EQ(log.Count(text, vb::LogLevel::Error), 1);
    std::vector<vb::hosted::GAEvent> errors;
    for (const auto& e : gameAnalytics.Events())
        if (e.kind == vb::hosted::GAEvent::Kind::Error) errors.push_back(e);
    // Exactly one report per failure, and a stop here keeps errors[0] from reading an empty list.
    ASSERT_EQ(errors.size(), 1u);
    // The event carries its severity as the number of the enum value in text form.
    EXPECT_EQ(errors[0].status, std::to_string(static_cast<int>(GAErrorSeverity::Critical)));
    EXPECT_EQ(errors[0].name, text);
    // The chain stopped at the failing step, and the completion ran all the same.
    EXPECT_FALSE(log.Contains("LOADING MAIN SCENE 5..."));
    EXPECT_FALSE(log.Contains("Loading UI scene 'UIMainMenu'"));
    EXPECT_FALSE(controller->IsLoading());
    EXPECT_FALSE(controller->LoadingScreenViewModel()->gameObject()->activeSelf());
    // Play begins even though the main scene's chain broke off, because the completion does not
    // depend on its success.
    EXPECT_TRUE(Service<GameController>::Get()->playing());
    EXPECT_EQ(analytics->Count("Load End"), 1);
}

// The game time at which a log line holding a text was first written, or -1.
struct TimedLog {
    vb::LogCapture log;
    std::vector<std::pair<std::string, float>> times;
    // Declared after the vector it fills, since members are initialised in order and the callback
    // may run as soon as it is added. It captures this, so a TimedLog must stay where it was
    // created; copying one would also remove the listener twice.
    int listener = vb::Log::AddListener([this](const vb::LogEntry& e) { times.emplace_back(e.text, vb::Time::time()); });
    ~TimedLog() { vb::Log::RemoveListener(listener); }
    // Matches part of a line and returns the earliest hit, as entries are kept in the order
    // written.
    float At(const std::string& text) const {
        for (auto& [t, when] : times)
            if (t.find(text) != std::string::npos) return when;
        return -1;
    }
};

TEST_F(LoadingControllerTest, MediationModuleHoldsTheStartUpUntilItsSdkAnswersAndNotAFrameLonger) {
    vb::hosted::FakeMediationSdk sdk;
    sdk.Install();
    // With no delay set, the SDK does not answer by itself; only FinishInitialization below makes
    // it.
    sdk.initializeAfter.reset();
    vb::SceneManager::LoadSceneAsync(vb::SceneManager::GetSceneNameByBuildIndex(0));
    vb::LogCapture log;
    // Held past its watchdog, so that only the SDK's answer can end the wait.
    bool held = false;
    // Steps frame by frame so that the watchdog is extended as soon as the module exists. The flag
    // makes that happen once, and 600 frames bound the loop if the marker never comes.
    for (int i = 0; i < 600 && !log.Contains("LOADING MAIN SCENE 1..."); ++i) {
        if (!held && !vb::GameObject::FindObjectsOfType<Brightloop::BLMax>().empty()) {
            Brightloop::BLMax::Instance()->SetMaxInitTime(600);
            held = true;
        }
        vb::Engine::Step();
    }
    ASSERT_TRUE(held);
    vb::Engine::StepFrames(120);
    EXPECT_FALSE(log.Contains("LOADING MAIN SCENE 2...")) << "waits for the SDK";
    EXPECT_EQ(Brightloop::BLMax::Status(), Brightloop::InitializationStatus::IN_PROGRESS);
    sdk.FinishInitialization();
    int64_t completedFrame = -1, passedFrame = -1;
    for (int i = 0; i < 60 && passedFrame < 0; ++i) {
        vb::Engine::Step();
        // Both frames are noted after the same step, so a difference of 0 or 1 is possible. Only
        // the first completed frame is kept; overwriting it would hide a longer wait.
        if (completedFrame < 0 && Brightloop::BLMax::Status() == Brightloop::InitializationStatus::COMPLETED)
            completedFrame = vb::Time::frameCount();
        if (log.Contains("LOADING MAIN SCENE 2...")) passedFrame = vb::Time::frameCount();
    }
    // Both events must have been seen, or the difference would be computed from the -1
    // placeholders.
    ASSERT_GT(completedFrame, 0);
    ASSERT_GT(passedFrame, 0);
    EXPECT_LE(passedFrame - completedFrame, 1) << "the wait ends the frame after the module completes";
    EXPECT_TRUE(Brightloop::BLMax::Instance()->IsInitialized());
    EXPECT_NE(RunUntilLoaded(), nullptr);
}

TEST_F(LoadingControllerTest, TheStartUpNeverWaitsForTheMediationWatchdogWithTheShippedSdkAndGoesOnWhenTheSdkIsSilent) {
    struct Case {
        const char* name;
        bool silent;
        float minWait, maxWait;
    };
    // The lower bound of the silent case proves that the wait really ran until the watchdog, about
    // five seconds of game time; the upper bound of the shipped case proves that it did not.
    for (Case c : {Case{"shipped SDK", false, 0.0f, 0.5f}, Case{"silent SDK", true, 4.9f, 5.5f}}) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp for the test, so each case first takes that world
        // down and builds its own; the framework's TearDown ends the last one.
        TearDown();
        SetUp();
        vb::hosted::FakeMediationSdk silent;
        silent.initializeAfter.reset();
        // Built in both cases but put in place only for the silent one; otherwise the shipped SDK
        // answers.
        if (c.silent) silent.Install();
        TimedLog timed;
        ASSERT_NE(StartGame(900), nullptr);
        float start = timed.At("[BL ApplovinMax] [1.0.0] Initialization started...");
        ASSERT_GE(start, 0.0f);
        // If the second line was never written, At returns -1 and the wait comes out negative, so
        // the minimum check fails.
        float waited = timed.At("LOADING MAIN SCENE 2...") - start;
        EXPECT_GE(waited, c.minWait);
        EXPECT_LE(waited, c.maxWait);
        EXPECT_EQ(Brightloop::BLMax::Instance()->IsInitialized(), !c.silent);
    }
}

TEST_F(LoadingControllerTest, SecondStartOnTheSameSaveFolderReadsTheFirstStartsSaveRecords) {
    // The process id keeps test processes running side by side out of each other's folder;
    // clearing it first drops what an earlier process with the same id may have left.
    auto folder = std::filesystem::temp_directory_path() / ("vb-startup-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(vb::StoredSettings::Open(folder / "settings.db"));
    ASSERT_NE(StartGame(), nullptr);
    auto* info = Service<ProfileService>::Get()->ClientPlayerInfo();
    ASSERT_NE(info, nullptr);
    info->ClientEntityData().Data()->EquipedCharacter = "character_saved_by_first_run";
    info->ClientEntityData().Save();
    // The engine goes down while the store is still open, then the store closes. After that the
    // saved name can only come back from the file.
    vb::Engine::Reset();
    vb::StoredSettings::Close();

    // A new process on the same folder.
    Murrow_RC::ResetForTests();
    Brightloop::BLFirebaseDependencyChecker::ResetForTests();
    ASSERT_TRUE(vb::StoredSettings::Open(folder / "settings.db"));
    vb::LogCapture log;
    ASSERT_NE(StartGame(), nullptr);
    // Fetched again, because the earlier pointer belongs to the engine run that was reset.
    info = Service<ProfileService>::Get()->ClientPlayerInfo();
    EXPECT_EQ(info->ClientEntityData().Data()->EquipedCharacter, "character_saved_by_first_run");
    EXPECT_FALSE(log.Contains("No entity data found in storage"));
    // Closed before the folder is removed, as the settings file is in use until then.
    vb::StoredSettings::Close();
    std::filesystem::remove_all(folder);
}

TEST_F(LoadingControllerTest, LoadingBarFillIsWholePercentClampedToTheBar) {
    struct Case {
        float percent, fill;
    };
    // The percent is a fraction of 1 and is cut, not rounded, to whole hundredths: 0.456 becomes
    // 45 of 100, so 0.45. Values below 0 or above 1 end at the bar's limits.
    for (Case c : {Case{0.456f, 0.45f}, Case{-1.0f, 0.0f}, Case{3.0f, 1.0f}, Case{1.0f, 1.0f}}) {
        auto* bar = vb::GameObject::Create("Bar")->AddComponent<LoadingBarViewModel>();
        bar->SetLoadingBarPercent(c.percent);
        EXPECT_FLOAT_EQ(bar->fill(), c.fill) << c.percent;
    }
}

// The settings screen's rate button reaches the rating prompt, which start-up takes out of the
// level-complete screen into the stack.
TEST_F(LoadingControllerTest, RateTheGameFromSettingsStartsTheReviewFlow) {
    ASSERT_NE(StartGame(), nullptr);
    auto* ui = Service<UIService>::Get();
    ASSERT_NE(ui, nullptr);
    // Taken before the settings screen is pushed to the top, and without moving the prompt itself
    // in the stack.
    auto* review = ui->ViewStack()->GetViewModel<ReviewPopupViewModel>();
    ASSERT_NE(review, nullptr);
    auto* settings = ui->ViewStack()->GetViewModelAndPushToTop<SettingsViewModel>();
    ASSERT_NE(settings, nullptr);
    settings->Show();
    vb::Engine::Step();
    ASSERT_NE(settings->RateButton(), nullptr);
    vb::LogCapture log;
    settings->RateButton()->Press();
    // No frame is stepped after the press, so the flow has to start within the button's own call,
    // and exactly once.
    EXPECT_EQ(review->ReviewFlowsStarted(), 1);
    EXPECT_TRUE(log.Contains("Review flow requested", vb::LogLevel::Info));
}

}  // namespace
}  // namespace Pellow::test
