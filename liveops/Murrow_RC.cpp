/*
 * Drives one remote-configuration run per engine start, from registering defaults through fetch
 * and activation to copying the values into the hub's record and storing them. InitializeFirebase
 * begins the chain and each step starts the next from a service callback, while Start loads the
 * stored values and sets a deadline running once consent is complete. The two race, and whichever
 * reaches EndRun first fixes the outcome; static flags remember it across instances and scene
 * loads. Waiters go through WhenRunEnded, which answers at once or on the InitCompleted event. The
 * rest are readers of the service's current values and the end-of-level hook.
 */
#include "liveops/Murrow_RC.h"

#include "kit/analytics/BLAnalyticsManager.h"
#include "liveops/AdjustLevelEvents.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/core/ExceptionText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/services/Service.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "gameflow/tutorial/TutorialLevel.h"
#include "hosted/MakerRemoteConfig.h"
#include "kit/monetisation/BLAnalytics.h"
#include "kit/monetisation/BLUserConsent.h"
#include "liveops/MP_MurrowObject.h"
#include "liveops/MP_QATracker.h"
#include "liveops/Murrow_RC_Vars.h"

namespace Pellow {

VB_COMPONENT(Murrow_RC);

using vb::hosted::LastFetchStatus;
using vb::hosted::MakerRemoteConfig;
using vb::hosted::TaskState;

namespace {

// Ends the run's memory with the engine: after a reset the engine starts up afresh, fetch and all.
class RunLifetime : public vb::EngineModule {
public:
    void OnEngineReset() override { Murrow_RC::ForgetRun(); }
};

// The service's texts as they are registered.
std::string DefaultText(const vb::Json& value) {
    // A string is taken as it is, because dump() would put JSON quotes around it. Numbers go
    // through dump(): 180 becomes "180".
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    return value.dump();
}

// The service's number reading, truncated toward zero and held to 32 bits.
int ToInt32(double v) {
    // The tests come before the cast because converting NaN or an out-of-range double to int is
    // undefined behaviour. 3.9 gives 3, -3.9 gives -3, 3e9 gives 2147483647 and NaN gives 0.
    if (std::isnan(v)) return 0;
    v = std::trunc(v);
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Accepts a text only if all of it is one decimal integer that fits 32 bits; `out` is written on
// success alone. "250" passes. "12.5" fails because stoll stops after two of the four characters,
// and "3000000000" fits a long long but fails the range test. A text with no digits, or one too
// large even for long long, makes stoll throw, which counts as a plain no.
bool ParseInt32(const std::string& text, int& out) {
    if (text.empty()) return false;
    size_t used = 0;
    try {
        long long v = std::stoll(text, &used, 10);
        if (used != text.size() || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(v);
        return true;
    } catch (...) {
        return false;
    }
}

// This reader and the two below answer with an empty text, false or 0 when the service has no
// instance, so callers need no null check of their own.
std::string Text(const std::string& key) {
    auto* rc = MakerRemoteConfig::DefaultInstance();
    return rc ? rc->GetValue(key).StringValue() : std::string();
}
bool Bool(const std::string& key) {
    auto* rc = MakerRemoteConfig::DefaultInstance();
    return rc && rc->GetValue(key).BooleanValue();
}
int Int(const std::string& key) {
    auto* rc = MakerRemoteConfig::DefaultInstance();
    return rc ? ToInt32(rc->GetValue(key).DoubleValue()) : 0;
}

}  // namespace

void Murrow_RC::Awake() {
    // The flag is static, so it also catches a component from a scene loaded again after the first
    // instance is gone. The early return leaves _runsTheFetch false, which keeps Start from
    // touching the stored values or the deadline on the duplicate.
    if (_runStarted) {
        // The process's run is already under way or over; a second one would be refused anyway.
        vb::Destroy(gameObject());
        return;
    }
    _runStarted = true;
    _runsTheFetch = true;
    _instance = this;
    // Brings in the module whose reset hook calls ForgetRun; without it _runStarted would outlive
    // an engine reset and the next start would get no run.
    vb::Engine::Module<RunLifetime>();
    if (!gameObject()->parentObject()) vb::DontDestroyOnLoad(gameObject());
}

void Murrow_RC::Start() {
    if (!_runsTheFetch) return;
    if (auto* hub = MP_MurrowObject::instance())
        hub->rc_config()->LoadFromStoredSettings();
    else
        vb::Log::Error("[Murrow_RC] No maker's hub in the scene: the stored values are not loaded");
    // EndRunAsFailed is public and may have been called before Start, in which case no deadline is
    // needed. The stored values are loaded before this test because a failed run relies on them.
    if (_runEnded) return;
    // The run follows consent; from then on it has a deadline.
    if (Brightloop::BLUserConsent::IsCompleted())
        StartDeadline();
    else
        _consentSubscription = Brightloop::BLUserConsent::OnComplete().Subscribe(this, [this] { StartDeadline(); });
}

void Murrow_RC::OnDestroy() {
    // The exchange zeroes the id as it is handed over, so the same subscription cannot be removed
    // twice.
    if (_consentSubscription) Brightloop::BLUserConsent::OnComplete().Unsubscribe(std::exchange(_consentSubscription, 0));
    // A duplicate that removes itself never became _instance, so its destruction leaves the first
    // instance's pointer alone.
    if (_instance == this) _instance = nullptr;
}

void Murrow_RC::StartDeadline() {
    // Guards against a second timer if consent is reported again, and against a pointless one
    // after the run is over.
    if (_deadlineStarted || _runEnded) return;
    _deadlineStarted = true;
    vb::StartRoutine(this, Deadline());
}

vb::Routine Murrow_RC::Deadline() {
    // Real time, so a paused or slowed game clock does not stretch the limit.
    co_await vb::WaitForSecondsRealtime(RunDeadlineSeconds);
    if (!_runEnded)
        EndRunAsFailed("no result " + std::to_string(static_cast<int>(RunDeadlineSeconds)) +
                       " s after consent");
}

void Murrow_RC::InitializeFirebase() {
    // The flag is set when a fetch result arrives or the run is ended as failed, not when this
    // method starts.
    if (_isFirebaseInitialized) {
        vb::Log::Warning("Firebase already initialized, skipping initialization");
        return;
    }
    try {
        vb::Log::Info("MP_InitRC");
        Defaults defaults;
        AddDataToFirebaseDefaults(defaults);
        MP_MurrowObject* hub = MP_MurrowObject::instance();
        // Registers what the record holds right now, including stored values if Start has already
        // loaded them. A key the server does not send then reads back as the device's last known
        // value when AfterActivation copies it.
        if (hub && hub->rc_config()) {
            Murrow_RC_Vars& r = *hub->rc_config();
            defaults.emplace_back("test_build", r.test_build);
            defaults.emplace_back("qa_ids", r.qa_ids);
            defaults.emplace_back("app_version", r.app_version);
            defaults.emplace_back("use_force_update", r.use_force_update);
            defaults.emplace_back("banner_close_position", r.banner_close_position);
            defaults.emplace_back("IS_cooldown", r.IS_cooldown);
            defaults.emplace_back("show_IS_at_level_X", r.show_IS_at_level_X);
            defaults.emplace_back("show_IS_every_Y", r.show_IS_every_Y);
            defaults.emplace_back("IS_reward_enabled", r.IS_reward_enabled);
            defaults.emplace_back("IS_reward_Z_seconds", r.IS_reward_Z_seconds);
            defaults.emplace_back("IS_reward_coins", r.IS_reward_coins);
            defaults.emplace_back("IS_reward_close_button", r.IS_reward_close_button);
            defaults.emplace_back("offline_ads_enabled", r.offline_ads_enabled);
            defaults.emplace_back("offline_ads_reward_online_coins", r.offline_ads_reward_online_coins);
            defaults.emplace_back("level_data", r.level_data);
        }
        MakerRemoteConfig* rc = MakerRemoteConfig::DefaultInstance();
        if (!rc) {
            vb::Log::Error("Firebase Remote Config instance is null");
            EndRun(false);
            return;
        }
        MakerRemoteConfig::Defaults texts;
        for (const auto& [key, value] : defaults) texts.emplace_back(key, DefaultText(value));
        // The callbacks hold a Ref and test it first, since the component may be destroyed before
        // the service answers; a raw `this` would dangle.
        vb::Ref<Murrow_RC> self(this);
        rc->SetDefaultsAsync(std::move(texts), [self](TaskState state, const std::string& error) {
            if (!self) return;
            if (state == TaskState::Faulted) {
                vb::Log::Error("Failed to set defaults: " + error);
                self->EndRun(false);
                return;
            }
            vb::Log::Info("RemoteConfig configured and ready!");
            // The fetch starts from this callback so that the defaults are in place before any
            // values are read.
            self->FetchDataAsync();
        });
    } catch (const std::exception& e) {
        // An exception thrown while the defaults are gathered or handed over still ends the run,
        // so waiters get their answer.
        vb::Log::Error(std::string("Error initializing Firebase: ") + e.what());
        EndRun(false);
    }
}

// Appends without looking for duplicates. Keys must match the spelling used by the readers,
// capitals included: SetDataFromFirebase asks for "ball_prices" but "Item_Prices". Price lists are
// single texts with "+" between the entries.
void Murrow_RC::AddDataToFirebaseDefaults(Defaults& d) {
    d.emplace_back("infinityActive", false);
    d.emplace_back("noDeathByTrampoline", true);
    d.emplace_back("secondsBeforeFirstBonusOffer", 180);
    d.emplace_back("secondsBeforeFirstInterstitial", 30);
    d.emplace_back("secondsBeforeFirstInterstitialFirstSession", 60);
    d.emplace_back("secondsNeededForNextBonusOffer", 250);
    d.emplace_back("secondsNeededForNextInterstitial", 30);
    d.emplace_back("showWormhole", true);
    d.emplace_back("skipAfterRewarded", true);
    d.emplace_back("showTripleCoins", 0);
    d.emplace_back("user_cohort", "non_configured");
    d.emplace_back("character_prizes", "4500+9000+15000+12000+12000");
    d.emplace_back("ball_prices", "1500+3000+3000+6000+6000");
    d.emplace_back("pos_prices", "1500+3000+3000+6000+6000");
    d.emplace_back("reward_prices", "50+100+150");
    d.emplace_back("UseStore", false);
    d.emplace_back("UseShopRV", false);
    d.emplace_back("ui_design_and_placements", 0);
    d.emplace_back("ui_shop_version", 0);
    d.emplace_back("shop_player_cam", 0);
    d.emplace_back("halloween_event", 0);
    d.emplace_back("Item_Prices", 0);
}

void Murrow_RC::FetchDataAsync() {
    vb::Log::Info("Fetching data...");
    MakerRemoteConfig* rc = MakerRemoteConfig::DefaultInstance();
    if (!rc) {
        // Ending the run here spares waiters the rest of the deadline.
        EndRunAsFailed("the remote configuration instance went away");
        return;
    }
    vb::Ref<Murrow_RC> self(this);
    // A cache age of zero: every start asks the server.
    rc->FetchAsync(0.0, [self](TaskState state, const std::string&) {
        // The state travels as an int because the class declaration does not name the hosted
        // service's enum.
        if (self) self->FetchComplete(static_cast<int>(state));
    });
}

// Returns true when the caller must stop. `what` opens the logged sentence, as in "The fetch's
// result came after the run had ended".
bool Murrow_RC::DroppedAsLate(const char* what) {
    if (!_runEnded) return false;
    vb::Log::Warning(std::string("[Murrow_RC] ") + what +
                     " came after the run had ended; it is dropped and the stored values stay");
    return true;
}

// The task state only chooses the log line; what happens next depends on the status in the
// service's fetch info.
void Murrow_RC::FetchComplete(int stateValue) {
    auto state = static_cast<TaskState>(stateValue);
    if (state == TaskState::Canceled)
        vb::Log::Info("Fetch canceled.");
    else if (state == TaskState::Faulted)
        vb::Log::Info("Fetch encountered an error.");
    else
        vb::Log::Info("Fetch completed successfully!");
    // Set before the late test, so even a dropped result makes later InitializeFirebase calls
    // refuse.
    _isFirebaseInitialized = true;
    if (DroppedAsLate("The fetch's result")) return;
    MakerRemoteConfig* rc = MakerRemoteConfig::DefaultInstance();
    if (!rc) {
        EndRunAsFailed("the remote configuration instance went away");
        return;
    }
    const vb::hosted::FetchInfo& info = rc->Info();
    switch (info.status) {
        case LastFetchStatus::Success: {
            vb::Ref<Murrow_RC> self(this);
            // The run stays open until activation answers, and the deadline may pass in between.
            // Lateness is therefore tested again here; otherwise late values would overwrite the
            // record after waiters were told that the run failed.
            rc->ActivateAsync([self](TaskState, const std::string&) {
                if (self && !self->DroppedAsLate("The activation")) self->AfterActivation();
            });
            break;
        }
        case LastFetchStatus::Failure:
            if (info.reason == vb::hosted::FetchFailureReason::Throttled)
                vb::Log::Info("Fetch throttled until " + info.throttledEndTime);
            else if (info.reason == vb::hosted::FetchFailureReason::Error)
                vb::Log::Info("Fetch failed for unknown reason");
            // The hub is initialised on the values it already has before EndRun tells the
            // listeners, so they find it ready.
            if (auto* hub = MP_MurrowObject::instance()) hub->Init();
            EndRun(false);
            break;
        // Ends the run now instead of leaving it to the deadline.
        case LastFetchStatus::Pending:
            vb::Log::Info("Latest Fetch call still pending.");
            EndRunAsFailed("the fetch is still pending");
            break;
        default:
            EndRunAsFailed(std::string("the fetch ended with the status ") +
                           vb::hosted::LastFetchStatusName(info.status));
            break;
    }
}

// The order matters: the record is filled before the hub's Init and the QA list use it, and it is
// saved before listeners hear of the end. Without a hub nothing is copied or saved, but the run
// still ends as a success.
void Murrow_RC::AfterActivation() {
    MakerRemoteConfig* rc = MakerRemoteConfig::DefaultInstance();
    vb::Log::Info("Remote data loaded and ready (last fetch time " + (rc ? rc->Info().fetchTime : std::string()) +
                  ").");
    // Copies the shop and screen values; the block below adds the build, QA, advertising and level
    // values. Both must be done before hub->Init().
    SetDataFromFirebase();
    MP_MurrowObject* hub = MP_MurrowObject::instance();
    if (hub && hub->rc_config()) {
        Murrow_RC_Vars& r = *hub->rc_config();
        r.test_build = Bool("test_build");
        r.qa_ids = Text("qa_ids");
        r.app_version = Text("app_version");
        r.use_force_update = Bool("use_force_update");
        r.banner_close_position = Text("banner_close_position");
        r.IS_reward_enabled = Bool("IS_reward_enabled");
        r.IS_reward_Z_seconds = Int("IS_reward_Z_seconds");
        r.IS_reward_coins = Int("IS_reward_coins");
        r.IS_reward_close_button = Text("IS_reward_close_button");
        r.offline_ads_enabled = Bool("offline_ads_enabled");
        r.offline_ads_reward_online_coins = Int("offline_ads_reward_online_coins");
        r.level_data = Text("level_data");
        hub->Init();
        if (auto* qa = MP_QATracker::instance()) qa->Parse_QA_IDS(r.qa_ids);
    }
    vb::Log::Info("================Remote Vars==============");
    if (rc)
        for (const auto& [key, value] : rc->AllValues()) vb::Log::Info(key + " : " + value);
    try {
        LogCohortName(Text("user_cohort"));
    } catch (const std::exception& e) {
        // The analytics back end refusing the event must not keep the run from saving and ending.
        vb::Log::Warning(std::string("[Murrow_RC] The \"Cohort\" event was refused: ") + e.what());
    }
    if (hub && hub->rc_config()) hub->rc_config()->SaveToStoredSettings();
    // Must precede EndRun: handlers may ask initCompleted() while the event is being raised, and
    // WhenRunEnded gives this flag to later callers as the outcome.
    _initCompleted = true;
    EndRun(true);
}

void Murrow_RC::SetDataFromFirebase() {
    MP_MurrowObject* hub = MP_MurrowObject::instance();
    if (!hub || !hub->rc_config()) return;
    Murrow_RC_Vars& r = *hub->rc_config();
    r.Ball_Prices = Text("ball_prices");
    r.Character_Prizes = Text("character_prizes");
    r.Pos_Prices = Text("pos_prices");
    r.Item_Prices = Text("Item_Prices");
    r.Reward_Prices = Text("reward_prices");
    // Derived from the text just read, so the two must change together: "50+100+150" gives the
    // parts "50", "100" and "150".
    r.Reward_Prices_Tab = Murrow_RC_Vars::SplitPrices(r.Reward_Prices);
    // The key and the field differ in name here: "UseStore" fills StoreBtn.
    r.StoreBtn = Bool("UseStore");
    r.UseShopRV = Bool("UseShopRV");
    r.ui_design_and_placements = Int("ui_design_and_placements");
    r.ui_shop_version = Int("ui_shop_version");
    r.shop_player_cam = Int("shop_player_cam");
    r.halloween_event = Int("halloween_event");
}

void Murrow_RC::EndRunAsFailed(const std::string& why) {
    // Tested before anything else so that a late failure neither initialises the hub again nor
    // logs a second end.
    if (_runEnded) return;
    vb::Log::Warning("[Murrow_RC] The run ends as failed (" + why + "); the stored values apply");
    _isFirebaseInitialized = true;
    if (auto* hub = MP_MurrowObject::instance()) hub->Init();
    EndRun(false);
}

void Murrow_RC::EndRun(bool succeeded) {
    if (_runEnded) return;
    // Set before the event is raised. A handler that calls WhenRunEnded is then answered at once
    // instead of subscribing to an event already under way, and one that ends the run again
    // changes nothing.
    _runEnded = true;
    InitCompleted.Invoke(succeeded);
}

int Murrow_RC::WhenRunEnded(vb::Object* owner, std::function<void(bool)> handler) {
    if (_runEnded) {
        // Runs the handler inside this call, before the caller has a return value, so the caller's
        // state must be ready by then. The 0 returned is what CancelWhenRunEnded ignores, so
        // callers can pass the id back without checking it.
        handler(_initCompleted);
        return 0;
    }
    return InitCompleted.Subscribe(owner, std::move(handler));
}

void Murrow_RC::CancelWhenRunEnded(int id) {
    if (id) InitCompleted.Unsubscribe(id);
}

bool Murrow_RC::HasInt(const std::string& key) {
    auto* rc = MakerRemoteConfig::DefaultInstance();
    if (!rc) return false;
    vb::hosted::MakerConfigValue v = rc->GetValue(key);
    int ignored = 0;
    // Only a value the server sent counts: without one the reader's own fallback applies (the campaign
    // service's tuned bonus-offer timings), not the registered default.
    return v.source() == vb::hosted::MakerConfigValue::Source::Remote && ParseInt32(v.StringValue(), ignored);
}

// Unlike HasInt, this does not look at where the value came from, so a registered default counts
// too. A text that is not a whole 32-bit integer gives 0, as "12.5" does.
int Murrow_RC::GetInt(const std::string& key) {
    int v = 0;
    return ParseInt32(Text(key), v) ? v : 0;
}

bool Murrow_RC::HasBool(const std::string& key) { return Bool(key); }
bool Murrow_RC::GetBool(const std::string& key) { return Bool(key); }

void Murrow_RC::LogCohortName(const std::string& name) {
    Brightloop::BLAnalytics::NewHostedDesignEvent("Cohort", {{"name", name}});
}

void Murrow_RC::EndLevel(int lvl) {
    // Runs ahead of the tutorial test, so the hub's checks take place after tutorial levels as
    // well.
    if (auto* hub = MP_MurrowObject::instance()) hub->End_Of_Level_Logic();
    auto* levels = ServiceLocator::Service<LevelController>::Get();
    // With no controller or no active level the pointer is null, and the level is reported like an
    // ordinary one.
    Level* level = levels ? levels->ActiveLevel() : nullptr;
    // Tutorial levels are not progression.
    if (level && level->GetComponent<TutorialLevel>()) return;
    vb::Log::Info("Event lvl" + std::to_string(lvl));
    // Asking the kit without its analytics manager would make a stray one.
    if (Brightloop::BLAnalyticsManager::HasInstance())
        Brightloop::BLAnalytics::NewProgressionEvent(Brightloop::LevelStatus::Complete, std::to_string(lvl),
                                                     Brightloop::BLAnalytics::NO_SCORE);
    // A handler set here replaces the attribution's event; the kit's progression event above is
    // sent either way.
    if (SendLevelEvent)
        SendLevelEvent(lvl);
    else
        AdjustLevelEvents::SendLevelEvent(lvl);
}

// Resets the static state only; an instance that is still alive keeps its own flags. Subscribers
// are dropped without being called, so whoever wants the next run's outcome has to subscribe
// again.
void Murrow_RC::ForgetRun() {
    _runStarted = _runEnded = _initCompleted = false;
    _instance = nullptr;
    InitCompleted.Clear();
    MakerRemoteConfig::ForgetShipped();
}

}  // namespace Pellow
