/*
 * Gathers the game's facts and turns them into named analytics events, and decides which A/B
 * cohort the player is in. The static functions for game events find the registered service, push
 * fresh super properties to the dispatcher and then send, in that order, because a platform may
 * merge the last super properties into what it sends. Level begin, complete and fail also go
 * straight to further services. Awake hooks the engine log so that error lines become events too,
 * with lines from other threads queued until Update. Cohort and switch values are shared by the
 * class and outlive one instance.
 */
#include "liveops/AnalyticsService.h"

#include <algorithm>

#include "character/Character.h"
#include "character/CharacterFlipCounter.h"
#include "character/HumanoidOutfit.h"
#include "economy/wallet/CurrencyService.h"
#include "engine/core/Application.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/MapConfig.h"
#include "foundation/config/PlayerConfig.h"
#include "foundation/loading/LoadingController.h"
#include "foundation/services/Service.h"
#include "foundation/time/TimeTracker.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "gameflow/LevelAward.h"
#include "gameflow/LevelController.h"
#include "gameflow/PlayerController.h"
#include "gameflow/developer/SROptions.h"
#include "hosted/GameAnalyticsService.h"
#include "hosted/MakerRemoteConfig.h"
#include "kit/analytics/BLAnalyticsManager.h"
#include "kit/monetisation/BLAnalytics.h"
#include "kit/monetisation/BLUserConsent.h"
#include "liveops/Analytics.h"
#include "liveops/AnalyticsConfig.h"
#include "liveops/MonetizationService.h"
#include "liveops/Murrow_RC.h"
#include "rendering/GraphicsController.h"
#include "rendering/RenderTextureService.h"

namespace Pellow {

VB_COMPONENT(AnalyticsService);

using ServiceLocator::Service;

namespace {

AnalyticsConfig* RegistryConfig() {
    auto* finder = ConfigFinder::Instance();
    return finder ? finder->AnalyticsConfig() : nullptr;
}

// Keeps an enum's name beside its number, so that a platform can choose; the hosted backend's JSON
// writes the number.
template <class E> AnalyticsEnum EnumValue(E value) { return {vb::EnumToString(value), static_cast<int>(value)}; }

int LevelNumber(GameController* game) { return game ? game->Level() : 0; }

// The sources of the level events, looked up when the event is sent.
struct LevelFacts {
    // These initialisers run in declaration order: `level` reads `levels`, so it must stay below
    // it. A missing service leaves its pointer null, and the methods then answer 0, an empty key,
    // false or LevelAward::None instead of failing.
    GameController* game = Service<GameController>::Get();
    LevelController* levels = Service<LevelController>::Get();
    GraphicsController* graphics = Service<GraphicsController>::Get();
    Level* level = levels ? levels->ActiveLevel() : nullptr;

    int AverageFPS() const { return graphics ? graphics->AverageFPSSinceReset() : 0; }
    int Flips() const {
        // The flips come from the present player figure on every call, not from a stored copy, so
        // the facts must be read before that figure is replaced.
        Character* figure = PlayerController::PlayerFigure();
        CharacterFlipCounter* counter = figure ? figure->FlipCounter() : nullptr;
        return counter ? counter->Flips() : 0;
    }
    AnalyticsEnum Award() const { return EnumValue(level ? level->GetAwardLevelFromFlips(Flips()) : LevelAward::None); }
    std::string Key() const { return level ? level->UniqueLevelKey() : std::string(); }
    float TimeTaken() const { return game ? game->TimeSpentOnLevel() : 0.0f; }
    bool CanContinue() const {
        return game && level && level->LevelCompleted(Flips(), game->ActiveLevelKeyAwardStringWithPlaycount());
    }
};

}  // namespace

// Works without a live service, so it asks the registry's configuration and not one set on a
// dispatcher. A cohort member, the control group included, is tracked even when not everyone is.
bool AnalyticsService::IsTrackingEventsForPlayer() {
    AnalyticsConfig* config = RegistryConfig();
    return _isParticipatingInABTest || (config && config->TrackEveryone());
}

// Clears the shared values only: a cohort draw in the stored settings stays, and the next
// TrackLoadStart reads it back.
void AnalyticsService::ResetForTests() {
    ActiveABTestCohort.reset();
    _isParticipatingInABTest = false;
    ABTestShowWormhole = true;
    ABTestNoDeathByTrampoline = false;
    ABTestShowTripleCoins = 0;
}

AnalyticsService* AnalyticsService::Current() { return Service<AnalyticsService>::Get(); }

void AnalyticsService::Awake() {
    Service<AnalyticsService>::Register(this);
    // Recorded before the listener is added, because OnLogLine compares each line's thread with
    // it. Awake must therefore run on the thread that may call the platforms.
    _mainThread = std::this_thread::get_id();
    _logListener = vb::Log::AddListener([this](const vb::LogEntry& entry) { OnLogLine(entry); });
}

void AnalyticsService::Start() {
    SetupABSwitchOptions();
    // If the kit's analytics are ready already, waiting for the consent event could mean waiting
    // for something that has passed, so the handler is called directly. The remote configuration
    // below follows the same pattern.
    if (Brightloop::BLAnalyticsManager::HasInstance() && Brightloop::BLAnalyticsManager::Instance()->IsInitialized())
        OnGameEventManagerInitialized();
    else
        _consentSubscription = Brightloop::BLUserConsent::OnComplete().Subscribe(this, [this] { OnGameEventManagerInitialized(); });
    if (Murrow_RC::HasRunEnded())
        OnABTestingManagerInit(false);
    else
        _remoteSubscription = Murrow_RC::InitCompleted.Subscribe(this, [this](bool status) { OnABTestingManagerInit(status); });
    vb::StoredSettings::SetString(cFirstTimeAppVersionKey, vb::Application::version());
}

void AnalyticsService::Update() { DrainForeignLines(); }

void AnalyticsService::OnDestroy() {
    // The listener and both subscriptions call into this object, so they are removed before it
    // goes. Exchanging each id for 0 marks it as released.
    vb::Log::RemoveListener(std::exchange(_logListener, 0));
    if (_consentSubscription) Brightloop::BLUserConsent::OnComplete().Unsubscribe(std::exchange(_consentSubscription, 0));
    if (_remoteSubscription) Murrow_RC::InitCompleted.Unsubscribe(std::exchange(_remoteSubscription, 0));
    Service<AnalyticsService>::Unregister(this, true);
}

// The stored flag says that the switches were added in this run; clearing it lets the next run add
// them to its new developer options.
void AnalyticsService::OnApplicationQuit() { vb::StoredSettings::SetString(cSetABOptionsKey, "false"); }

// Looked up at each use, not cached: a dispatcher on the same object wins over the registered one,
// and null means that the event is dropped.
Analytics* AnalyticsService::Dispatcher() {
    if (Analytics* own = gameObject()->GetComponent<Analytics>()) return own;
    return Service<Analytics>::Get();
}

AnalyticsConfig* AnalyticsService::CohortConfig() {
    Analytics* dispatcher = Dispatcher();
    return dispatcher ? dispatcher->AnalyticsConfig() : RegistryConfig();
}

AnalyticsValueStore* AnalyticsService::ValueStore() {
    if (AnalyticsValueStore* own = gameObject()->GetComponent<AnalyticsValueStore>()) return own;
    return Service<AnalyticsValueStore>::Get();
}

// ---- cohorts ----

AnalyticsService::CohortDraw AnalyticsService::DetermineABTestGroup(int r, int cohorts, int poolPerCohort) {
    // Either count at zero or below means there are no shares to hand out, and stopping here also
    // keeps the division below from dividing by zero.
    if (cohorts <= 0 || poolPerCohort <= 0) return {CohortDraw::Kind::Outside, -1};
    if (r < 0) return {CohortDraw::Kind::Outside, -1};
    // Each share is a run of `poolPerCohort` numbers, cohorts first, then the control group. With
    // 3 cohorts and a pool of 10, a draw of 25 gives slot 2, the last cohort; 34 gives slot 3, the
    // control group; 40 gives slot 4, outside.
    const int slot = r / poolPerCohort;
    if (slot < cohorts) return {CohortDraw::Kind::Cohort, slot};
    if (slot == cohorts) return {CohortDraw::Kind::Control, -1};
    return {CohortDraw::Kind::Outside, -1};
}

// Settles the cohort first and sends the event last, because the dispatcher lets events through
// only for tracked players. A first start draws and stores; later starts read the stored name
// back.
void AnalyticsService::TrackLoadStart() {
    if (!vb::StoredSettings::HasKey(cHaveSetABGroupKey)) {
        // Each cohort and the control group get their share of players; the rest stay outside. The
        // draw is stored either way, so nobody draws again at the next start.
        std::vector<std::string> cohorts;
        std::string control = "control-group";
        // Without a configuration the list stays empty and the pool 0, so the draw ends outside,
        // and that result is stored like any other.
        int pool = 0;
        if (AnalyticsConfig* config = CohortConfig()) {
            cohorts = config->ABTestCohorts();
            control = config->ControlGroupCohort;
            pool = config->MaximumABPercentagePoolPerCohort();
        }
        const int n = static_cast<int>(cohorts.size());
        const CohortDraw draw = DetermineABTestGroup(vb::Random::Range(0, 100), n, pool);
        std::string chosen;
        if (draw.kind == CohortDraw::Kind::Cohort) chosen = cohorts[draw.index];
        if (draw.kind == CohortDraw::Kind::Control) chosen = control;
        StoreCohort(chosen);
        if (chosen.empty()) {
            vb::Log::Info("[AnalyticsService] Not in an A/B cohort");
        } else {
            vb::Log::Info(std::string(draw.kind == CohortDraw::Kind::Control
                                          ? "[AnalyticsService] AbTest Control group selected: "
                                          : "[AnalyticsService] AbTest group selected: ") +
                          chosen);
        }
    } else {
        std::string stored = vb::StoredSettings::GetString(cActiveABGroupKey);
        if (!stored.empty()) {
            ActiveABTestCohort = stored;
            _isParticipatingInABTest = true;
            vb::Log::Info("[AnalyticsService] Already partcicipating in ABTest Cohort: " + stored);
        }
    }
    vb::Log::Info(std::string("[AnalyticsService] IsParticipatingInABTest = ") +
                  (_isParticipatingInABTest ? "True" : "False") + ", " + ActiveABTestCohort.value_or(""));
    // Null, not an empty list: for null properties the hosted backend's body leaves out the super
    // properties too, which this function does not push.
    if (Analytics* analytics = Dispatcher()) analytics->TrackEvent("Load Start", nullptr);
}

// Writes the stored and the in-memory state together so that they agree. The first key only marks
// that a draw was made; the second holds the name.
void AnalyticsService::StoreCohort(const std::string& cohort) {
    vb::StoredSettings::SetString(cHaveSetABGroupKey, "true");
    vb::StoredSettings::SetString(cActiveABGroupKey, cohort);
    if (cohort.empty()) {
        ActiveABTestCohort.reset();
        _isParticipatingInABTest = false;
    } else {
        ActiveABTestCohort = cohort;
        _isParticipatingInABTest = true;
    }
}

void AnalyticsService::SetupABSwitchOptions() {
    // This runs from Start and again from Init, so the stored flag keeps the same switches from
    // being added twice, also after a restart within the run.
    if (vb::StoredSettings::GetString(cSetABOptionsKey) == "true") return;
    SROptions* options = SROptions::Current();
    // Without the developer options there is nothing to add; a later run that has them adds them.
    if (!options) return;
    AnalyticsConfig* config = CohortConfig();
    const std::vector<std::string> cohorts = config ? config->ABTestCohorts() : std::vector<std::string>{};
    // The check below only logs; the switches are added all the same. Three cohorts at 25 points
    // need 25 * 4 = 100 and pass; at 30 points they need 120 and log the error.
    const int pool = config ? config->MaximumABPercentagePoolPerCohort() : 0;
    // The cohorts and the control group each take a share.
    if (pool * (static_cast<int>(cohorts.size()) + 1) > 100)
        vb::Log::Error("[AnalyticsService] Cohort calculation exceed 100% of players. Lower the "
                       "MaximumABPercentagePoolPerCohort");
    // The options outlive this service (a restart makes a new one): they call the one living then.
    for (int i = 0; i < std::min<int>(static_cast<int>(cohorts.size()), 8); ++i)
        options->AddABCohortSwitch("Switch AB Cohort to: " + cohorts[i], [i] {
            if (AnalyticsService* service = Current()) service->SwitchToABTestGroup(i + 1);
        });
    options->AddABCohortSwitch("Switch AB Cohort to: Control Group", [] {
        if (AnalyticsService* service = Current()) service->SwtichToControlGroup();
    });
    vb::StoredSettings::SetString(cSetABOptionsKey, "true");
}

void AnalyticsService::SwitchToABTestGroup(int group) {
    vb::Log::Info("Attempting: " + std::to_string(group));
    AnalyticsConfig* config = CohortConfig();
    const std::vector<std::string> cohorts = config ? config->ABTestCohorts() : std::vector<std::string>{};
    if (group < 1 || group > static_cast<int>(cohorts.size())) {
        vb::Log::Error("[AnalyticsService] No AB tests exists for selected group");
        return;
    }
    vb::Log::Info("[AnalyticsService] AbTest group selected: " + cohorts[group - 1]);
    StoreCohortAndRestart(cohorts[group - 1]);
}

void AnalyticsService::SwtichToControlGroup() {
    AnalyticsConfig* config = CohortConfig();
    std::string control = config ? config->ControlGroupCohort : "control-group";
    vb::Log::Info("[AnalyticsService] AbTest group selected: " + control);
    StoreCohortAndRestart(control);
}

// Stores before restarting, because the restarted game finds its cohort through the stored keys in
// TrackLoadStart. Without a loading controller the new cohort is kept all the same, and only the
// restart does not happen.
void AnalyticsService::StoreCohortAndRestart(const std::string& cohort) {
    StoreCohort(cohort);
    if (auto* loading = Service<LoadingController>::Get())
        loading->UnloadAllScenesAndRestart(ReloadGameReason::SwitchABTest);
    else
        vb::Log::Error("[AnalyticsService] No loading controller to restart the game with the new cohort");
}

// The unnamed argument is the outcome of the configuration's start; it is not needed, since each
// key is tested for a value of its own.
void AnalyticsService::OnABTestingManagerInit(bool) {
    // The boolean switches come as "true" or "false", which the maker's whole-number reading refuses:
    // they are read from the server's value itself. Without one (the configuration unreachable) each
    // switch keeps its value.
    vb::hosted::MakerRemoteConfig* rc = vb::hosted::MakerRemoteConfig::DefaultInstance();
    auto isTripleCoins = [](const std::string& key) { return key == cABTestShowTripleCoinsKey; };
    ApplyRemoteSwitches(
        [&](const std::string& key) {
            if (isTripleCoins(key)) return Murrow_RC::HasInt(key);
            // Only a value that came from the server counts; a default held on the device reads as
            // absent and leaves the switch alone.
            return rc && rc->GetValue(key).source() == vb::hosted::MakerConfigValue::Source::Remote;
        },
        [&](const std::string& key) {
            if (isTripleCoins(key)) return Murrow_RC::GetInt(key);
            return rc && rc->GetValue(key).BooleanValue() ? 1 : 0;
        });
}

void AnalyticsService::ApplyRemoteSwitches(const std::function<bool(const std::string&)>& has,
                                           const std::function<int(const std::string&)>& get) {
    // A value the configuration holds replaces the switch, false as well as true; an absent one keeps it.
    if (has(cABTestNoDeathByTrampolineKey)) ABTestNoDeathByTrampoline = get(cABTestNoDeathByTrampolineKey) != 0;
    if (has(cABTestShowWormholeKey)) ABTestShowWormhole = get(cABTestShowWormholeKey) != 0;
    if (has(cABTestShowTripleCoinsKey)) ABTestShowTripleCoins = get(cABTestShowTripleCoinsKey);
}

// Reached directly from Start or when the consent flow completes. Until then the Track functions
// skip the kit's progression events, which are not queued.
void AnalyticsService::OnGameEventManagerInitialized() {
    vb::Log::Info("[AnalyticsService] Lumet GameEventManager is initialized and ready");
    _gameEventsManagerInitialized = true;
}

void AnalyticsService::Init() {
    // The subscription is made on the first call only, so calling Init again does not report each
    // quality change twice. The graphics controller must be registered by then, as later calls do
    // not try again.
    if (!_initialised)
        if (GraphicsController* graphics = Service<GraphicsController>::Get())
            graphics->OnGraphicsQualityChangedByPlayer.Subscribe(
                this, [](GraphicsQuality quality) { TrackGraphicsQualityChanged(quality); });
    _initialised = true;
    // The developer options are made with the main scene, after this service started.
    SetupABSwitchOptions();
    vb::Log::Info("[AnalyticsService] Initialised");
}

// ---- properties ----

AnalyticsProperties AnalyticsService::GetSuperProperties() {
    AnalyticsProperties p;
    // A missing service leaves its entries out instead of sending zeros, so the list holds between
    // 3 and 11 entries; the reservation fits the full list.
    p.reserve(11);
    if (TimeTracker* time = Service<TimeTracker>::Get()) {
        p.emplace_back("Seconds Since Install", static_cast<int>(time->GetSecondsSinceInstall()));
        p.emplace_back("Total Seconds Played", static_cast<int>(time->GetTotalSecondsPlayed()));
    }
    if (AnalyticsValueStore* store = ValueStore()) p.emplace_back("Fails On Level", store->GetValue(kLevelFails));
    if (GameController* game = Service<GameController>::Get()) p.emplace_back("Level", game->Level());
    if (LevelController* levels = Service<LevelController>::Get()) {
        CampaignLevelsConfig* campaign = levels->ActiveCampaign();
        p.emplace_back("Campaign", campaign ? campaign->CampaignID : std::string());
    }
    if (GraphicsController* graphics = Service<GraphicsController>::Get()) {
        p.emplace_back("Current Graphics Level", EnumValue(graphics->GraphicsQualityLevel()));
        p.emplace_back("Recommended Graphics Level", EnumValue(graphics->RecommendedGraphicsQuality()));
    }
    if (CurrencyService* currency = Service<CurrencyService>::Get()) p.emplace_back("Soft Currency", currency->SoftCurrency());
    p.emplace_back("AB Cohort", ActiveABTestCohort.value_or(""));
    p.emplace_back("First Time App Version", vb::StoredSettings::GetString(cFirstTimeAppVersionKey));
    p.emplace_back("AB NoDeathByTrampoline", ABTestNoDeathByTrampoline);
    return p;
}

void AnalyticsService::PushSuperProperties() {
    if (Analytics* analytics = Dispatcher()) analytics->SetSuperProperties(GetSuperProperties());
}

// Does not push super properties itself: callers do that first, so that the platforms hold the
// current ones when the event arrives.
void AnalyticsService::Send(const std::string& name, const AnalyticsProperties& properties) {
    if (Analytics* analytics = Dispatcher()) analytics->TrackEvent(name, properties);
}

void AnalyticsService::Track(const std::string& name, const AnalyticsProperties& properties) {
    AnalyticsService* self = Current();
    if (!self) return;
    self->PushSuperProperties();
    self->Send(name, properties);
}

// ---- the catalogue ----

void AnalyticsService::TrackLoadEnd(float loadTimeSeconds) {
    PushSuperProperties();
    RenderTextureService* textures = Service<RenderTextureService>::Get();
    Send("Load End", {{"Load Time", AnalyticsNumberText(loadTimeSeconds)},
                      {"Render Texture Max", std::to_string(textures ? textures->MaxRenderTextureResolution() : 0)},
                      {"Render Texure Min", std::to_string(textures ? textures->MinRenderTextureResolution() : 0)}});
}

void AnalyticsService::TrackLevelBegin() {
    AnalyticsService* self = Current();
    if (!self) return;
    self->PushSuperProperties();
    // An empty list and not null, so the hosted backend still merges the super properties into the
    // event.
    self->Send("Level Begin", {});
    const int level = LevelNumber(Service<GameController>::Get());
    // This call and the next go straight to their services, past the dispatcher and its check that
    // the player is tracked. Level 12 is "Level-12" here and "12" for the kit.
    vb::hosted::GameAnalyticsService::Instance().NewProgressionEvent(vb::hosted::GAProgressionStatus::Start,
                                                                     {"Level-" + std::to_string(level)}, std::nullopt);
    if (self->_gameEventsManagerInitialized)
        Brightloop::BLAnalytics::NewProgressionEvent(Brightloop::LevelStatus::Start, std::to_string(level), "",
                                                     Brightloop::BLAnalytics::NO_SCORE);
}

void AnalyticsService::TrackGraphicsQualityChanged(GraphicsQuality quality) {
    AnalyticsService* self = Current();
    if (!self) return;
    self->PushSuperProperties();
    GraphicsController* graphics = Service<GraphicsController>::Get();
    self->Send("Graphics Level Changed",
               {{"Recommended Quality", EnumValue(graphics ? graphics->RecommendedGraphicsQuality() : GraphicsQuality::Low)},
                {"Quality Set To", EnumValue(quality)}});
}

void AnalyticsService::TrackLevelComplete() {
    AnalyticsService* self = Current();
    if (!self) return;
    self->PushSuperProperties();
    // Reset after the push, so this event still carries the fails the level took: after three
    // fails it reports 3, while the store already holds 0 for the next level.
    if (AnalyticsValueStore* store = self->ValueStore()) store->SetValue(kLevelFails, 0);
    LevelFacts f;
    self->Send("Level Complete", {{"Average FPS", f.AverageFPS()},
                                  {"Level Award", f.Award()},
                                  {"Level Key", f.Key()},
                                  {"Time Taken", f.TimeTaken()},
                                  {"Flip Count", f.Flips()}});
    const int level = LevelNumber(f.game);
    vb::Log::Info("Level " + std::to_string(level));
    Murrow_RC::EndLevel(level);
    if (self->_gameEventsManagerInitialized) {
        // The score of the progression event is the player's soft currency balance, or 0 without
        // the service.
        CurrencyService* currency = Service<CurrencyService>::Get();
        Brightloop::BLAnalytics::NewProgressionEvent(Brightloop::LevelStatus::Complete, std::to_string(level), "",
                                                     currency ? currency->SoftCurrency() : 0);
    }
}

void AnalyticsService::TrackLevelFinished() {
    AnalyticsService* self = Current();
    if (!self) return;
    self->PushSuperProperties();
    // As in TrackLevelComplete, the push comes first and the reset second. When both events are
    // sent for one level with no fail between them, the later one reports 0 fails.
    if (AnalyticsValueStore* store = self->ValueStore()) store->SetValue(kLevelFails, 0);
    LevelFacts f;
    self->Send("Level Finished", {{"Average FPS", f.AverageFPS()},
                                  {"Level Award", f.Award()},
                                  {"Can Continue", f.CanContinue()},
                                  {"Level Key", f.Key()},
                                  {"Time Taken", f.TimeTaken()},
                                  {"Flip Count", f.Flips()}});
}

void AnalyticsService::TrackLevelRetry() {
    AnalyticsService* self = Current();
    if (!self) return;
    self->PushSuperProperties();
    LevelFacts f;
    MonetizationService* monetization = Service<MonetizationService>::Get();
    self->Send("Level Retry", {{"Restart Button Location",
                                monetization ? monetization->LastAdCheckedFromAction() : std::string()},
                               {"Average FPS", f.AverageFPS()},
                               {"Can Continue", f.CanContinue()},
                               {"Level Key", f.Key()}});
}

namespace {
// Callers build this list before Track looks for the service, so the facts are read even when the
// event is then dropped.
AnalyticsProperties RewardedLevelProperties() {
    LevelFacts f;
    return {{"Flip Count", f.Flips()},
            {"Time Taken", f.TimeTaken()},
            {"Average FPS", f.AverageFPS()},
            {"Level Award", f.Award()},
            {"Level Key", f.Key()}};
}
}  // namespace

void AnalyticsService::TrackLevelSkipped() { Track("Level Skipped", RewardedLevelProperties()); }

void AnalyticsService::TrackLevelTripleCoins() { Track("Level Triple Coins", RewardedLevelProperties()); }

void AnalyticsService::TrackZoneComplete(const MapConfig& map) { Track("Zone Complete", {{"Map", map.Name}}); }

void AnalyticsService::TrackLevelFailed() {
    AnalyticsService* self = Current();
    if (!self) return;
    // Counted first, so that the event's "Fails On Level" includes this fail.
    if (AnalyticsValueStore* store = self->ValueStore()) store->IncrementValue(kLevelFails);
    self->PushSuperProperties();
    Character* figure = PlayerController::PlayerFigure();
    HumanoidOutfit* rig = figure ? figure->Rig() : nullptr;
    self->Send("Level Failed", {{"Object Hit", rig ? rig->LastFailObjectName() : std::string()},
                                {"Target Number", figure ? figure->CurrentLevelTargetNumber() : 0}});
    const int level = LevelNumber(Service<GameController>::Get());
    vb::hosted::GameAnalyticsService::Instance().NewProgressionEvent(vb::hosted::GAProgressionStatus::Fail,
                                                                     {"Level-" + std::to_string(level)}, std::nullopt);
    if (self->_gameEventsManagerInitialized) {
        CurrencyService* currency = Service<CurrencyService>::Get();
        Brightloop::BLAnalytics::NewProgressionEvent(Brightloop::LevelStatus::Fail, std::to_string(level), "",
                                                     currency ? currency->SoftCurrency() : 0);
    }
}

float AnalyticsService::DistanceFromPerfect(float perfect, float launched, float range) {
    const float edge = launched < perfect ? perfect - range : perfect + range;
    return range - (launched - edge);
}

void AnalyticsService::TrackJumped(bool wasPerfect, float perfectAngle, float launchedAngle) {
    PlayerConfig* player = ConfigFinder::Instance() ? ConfigFinder::Instance()->PlayerConfig() : nullptr;
    const float range = player ? player->PerfectRange : 0.0f;
    Track("Jumped", {{"Was Perfect", wasPerfect},
                     {"Perfect Angle", perfectAngle},
                     {"Distance from Perfect", DistanceFromPerfect(perfectAngle, launchedAngle, range)}});
}

namespace {
// The three ad events share this shape and differ only in name. The revenue goes as text, so a
// reader of the events has to parse it.
AnalyticsProperties AdViewedProperties(const std::string& action, double revenue, const std::string& network) {
    return {{"Ad Network", network}, {"Ad Revenue", AnalyticsNumberText(revenue)}, {"Ad Display Action", action}};
}
}  // namespace

void AnalyticsService::TrackInterstitialAdViewed(const std::string& action, double revenue, const std::string& network) {
    Track("Interstitial Ad Viewed", AdViewedProperties(action, revenue, network));
}
void AnalyticsService::TrackRewardedAdViewed(const std::string& action, double revenue, const std::string& network) {
    Track("Rewarded Ad Viewed", AdViewedProperties(action, revenue, network));
}
void AnalyticsService::TrackBannerAdViewed(const std::string& action, double revenue, const std::string& network) {
    Track("Banner Ad Viewed", AdViewedProperties(action, revenue, network));
}

void AnalyticsService::TrackBonusLevelOffered(const std::string& campaignID) {
    Track("Bonus Level Rewarded", {{"Bonus Campaign ID", campaignID}});
}

void AnalyticsService::TrackBonusLevelRewarded(const std::string& action, const std::string& campaignID, int level) {
    Track("Bonus Level Rewarded",
          {{"Bonus Campaign ID", campaignID}, {"Bonus Level", std::to_string(level)}, {"Ad Display Action", action}});
}

namespace {
// The first `limit` characters of a UTF-8 text: a cut inside a character would leave a text that the
// back ends' JSON refuses.
std::string FirstCharacters(const std::string& text, size_t limit) {
    // Goes byte by byte but counts only bytes that start a character. With a limit of 2, "aéb" has
    // one byte for a, two for é and one for b: the count reaches 2 at é, its second byte is passed
    // over, and the stop comes at b, leaving 3 bytes.
    size_t characters = 0, end = 0;
    for (; end < text.size(); ++end) {
        const bool continuation = (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80;
        if (continuation) continue;
        if (characters == limit) break;
        ++characters;
    }
    return text.substr(0, end);
}
}  // namespace

void AnalyticsService::TrackLumetException(const std::string& exceptionText, const std::string& location) {
    Track("Mg Exception", {{"Location", location}, {"Exception", FirstCharacters(exceptionText, cExceptionTextLimit)}});
}

// ---- the engine's error lines ----

void AnalyticsService::OnLogLine(const vb::LogEntry& entry) {
    if (entry.level != vb::LogLevel::Error) return;
    if (std::this_thread::get_id() == _mainThread) {
        TrackErrorNow(entry);
        return;
    }
    // A line from another thread waits for the main thread's next frame: the platforms are not
    // thread-safe.
    std::lock_guard lock(_foreignMutex);
    _foreignLines.push_back(entry);
}

void AnalyticsService::DrainForeignLines() {
    std::vector<vb::LogEntry> lines;
    {
        std::lock_guard lock(_foreignMutex);
        // The queue is taken in one swap and sent after the lock is released, so other threads can
        // go on logging while the platforms work. Lines that arrive meanwhile wait for the next
        // Update.
        lines.swap(_foreignLines);
    }
    for (const vb::LogEntry& entry : lines) TrackErrorNow(entry);
}

void AnalyticsService::TrackError(const vb::LogEntry& entry) {
    // Goes through OnLogLine, not TrackErrorNow, so that callers on other threads are queued as
    // well.
    if (AnalyticsService* self = Current()) self->OnLogLine(entry);
}

void AnalyticsService::TrackErrorNow(const vb::LogEntry& entry) {
    // An error logged while an error is being sent (a platform's own failure) is not sent again, or
    // one failing platform would loop for ever.
    if (_sendingError || entry.level != vb::LogLevel::Error) return;
    // Covers failures logged on this thread before Send returns. A backend's failure callback that
    // comes later finds the flag clear again, which is why the hosted backend's platform drops
    // error lines that begin with its own prefix. The flag has no lock and belongs to the main
    // thread.
    _sendingError = true;
    // The engine logs an exception that escaped a callback or a routine as an error line of its own
    // form; the back ends count those apart from ordinary errors.
    const bool exception = entry.text.starts_with("Exception in ");
    const AnalyticsEnum type = exception ? AnalyticsEnum{"Exception", 4} : AnalyticsEnum{"Error", 0};
    PushSuperProperties();
    // The kind is sent twice, as a name and as an enum, which the hosted backend writes as its
    // number.
    Send("ConsoleError", {{"Type", type.name},
                          {"Log String", entry.text},
                          {"StackTrace", std::string()},
                          {"LogType", type}});
    _sendingError = false;
}

}  // namespace Pellow
