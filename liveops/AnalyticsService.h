#pragma once
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "liveops/AnalyticsValue.h"
#include "rendering/GraphicsQuality.h"

namespace Pellow {

class Analytics;
class AnalyticsConfig;
class AnalyticsValueStore;
class MapConfig;
class TimeTracker;

// The analytics front end: one tracking operation per game event, each sent with the current super
// properties through the dispatcher on the same object; the player's A/B cohort, drawn once and stored;
// the three remote A/B switches; the engine's error lines as "ConsoleError". Registered as a service
// while it lives. The tracking operations are static and send nothing while no service lives.
class AnalyticsService : public vb::Component {
public:
    static constexpr const char* cHaveSetABGroupKey = "HaveSetABGroup";
    static constexpr const char* cActiveABGroupKey = "ActiveABGroup";
    static constexpr const char* cSetABOptionsKey = "SetABOptions";
    static constexpr const char* cFirstTimeAppVersionKey = "FirstTimeAppVersion";
    static constexpr const char* kLevelFails = "level_fails";
    static constexpr const char* cABTestNoDeathByTrampolineKey = "noDeathByTrampoline";
    static constexpr const char* cABTestShowWormholeKey = "showWormhole";
    static constexpr const char* cABTestShowTripleCoinsKey = "showTripleCoins";
    // The longest exception text an "Mg Exception" event carries.
    static constexpr size_t cExceptionTextLimit = 128;

    // The cohort chosen or restored at start-up; nothing until then, and nothing for a player outside.
    static inline std::optional<std::string> ActiveABTestCohort;
    // The player's flag for showing the wormhole at the end of each map; the level numbering reads it.
    // On until a remote value says otherwise ("showWormhole" defaults to true), so that a game that
    // never reaches its remote configuration still ends every map through the wormhole.
    static inline bool ABTestShowWormhole = true;
    // Every trampoline contact bounces (the remote value "noDeathByTrampoline" when present).
    static inline bool ABTestNoDeathByTrampoline = false;
    // Which triple-coins offer the level-complete screen plays: 0 none.
    static inline int ABTestShowTripleCoins = 0;

    static bool IsParticipatingInABTest() { return _isParticipatingInABTest; }
    // In a cohort, or everyone is tracked: the dispatcher lets events through only then.
    static bool IsTrackingEventsForPlayer();
    // Forgets the cohort and the switches (tests: they are process-wide otherwise).
    static void ResetForTests();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // Restores the stored cohort, or chooses one on the first start; then sends "Load Start".
    void TrackLoadStart();
    // Once, at the end of the start-up: binds the game's services.
    void Init();
    // Sends "Load End" with the load time in seconds.
    void TrackLoadEnd(float loadTimeSeconds);

    // Where a draw r of 0..99 puts a player among `cohorts` cohorts of `poolPerCohort` percentage
    // points each: cohort i for i*P <= r < (i+1)*P, the control group for the next P points, else
    // outside every cohort.
    struct CohortDraw {
        enum class Kind { Cohort, Control, Outside } kind;
        int index;
    };
    static CohortDraw DetermineABTestGroup(int r, int cohorts, int poolPerCohort);

    // Store the cohort and restart the game with it (group counted from 1).
    void SwitchToABTestGroup(int group);
    void SwtichToControlGroup();
    // Adds the cohort switches to the developer options once (until the application quits normally).
    void SetupABSwitchOptions();
    // Reads the three switches from the maker's remote configuration: a boolean switch from any value
    // the server sent ("true" or "false"), the triple-coins value from a whole number.
    void OnABTestingManagerInit(bool status);
    // The switches from a remote configuration that has the key (`has`) and its value (`get`; a boolean
    // switch is on for any value but 0).
    static void ApplyRemoteSwitches(const std::function<bool(const std::string&)>& has,
                                    const std::function<int(const std::string&)>& get);
    void OnGameEventManagerInitialized();

    bool participatingInABTest() const { return _isParticipatingInABTest; }
    bool initialised() const { return _initialised; }

    // The super properties as they stand now.
    AnalyticsProperties GetSuperProperties();

    // The game's events.
    static void TrackLevelBegin();
    static void TrackGraphicsQualityChanged(GraphicsQuality quality);
    static void TrackLevelComplete();
    static void TrackLevelFinished();
    // "Restart Button Location" is the action of the monetization service's last accepted banner.
    static void TrackLevelRetry();
    static void TrackLevelSkipped();
    static void TrackLevelTripleCoins();
    static void TrackZoneComplete(const MapConfig& map);
    static void TrackLevelFailed();
    static void TrackJumped(bool wasPerfect, float perfectAngle, float launchedAngle);
    static void TrackInterstitialAdViewed(const std::string& adDisplayAction, double revenue, const std::string& adNetwork);
    static void TrackRewardedAdViewed(const std::string& adDisplayAction, double revenue, const std::string& adNetwork);
    static void TrackBannerAdViewed(const std::string& adDisplayAction, double revenue, const std::string& adNetwork);
    // The offer and the reward both arrive as "Bonus Level Rewarded"; only the reward has a level.
    static void TrackBonusLevelOffered(const std::string& campaignID);
    static void TrackBonusLevelRewarded(const std::string& adDisplayAction, const std::string& campaignID, int level);
    // The exception's first 128 characters (never half a character of a UTF-8 text).
    static void TrackLumetException(const std::string& exceptionText, const std::string& location);
    // An engine log line; only errors are sent, as "ConsoleError".
    static void TrackError(const vb::LogEntry& entry);
    // Any other event, with the super properties pushed first.
    static void Track(const std::string& name, const AnalyticsProperties& properties);

    // "Distance from Perfect" for a launch at `launched` degrees against `perfect`, with the
    // perfect range `range`.
    static float DistanceFromPerfect(float perfect, float launched, float range);

private:
    static AnalyticsService* Current();
    Analytics* Dispatcher();
    // The dispatcher's settings, else the registry's: where the cohorts and their shares are read.
    AnalyticsConfig* CohortConfig();
    AnalyticsValueStore* ValueStore();
    void PushSuperProperties();
    void Send(const std::string& name, const AnalyticsProperties& properties);
    void StoreCohort(const std::string& cohort);
    void StoreCohortAndRestart(const std::string& cohort);
    void OnLogLine(const vb::LogEntry& entry);
    void TrackErrorNow(const vb::LogEntry& entry);
    void DrainForeignLines();

    static inline bool _isParticipatingInABTest = false;
    bool _initialised = false;
    bool _gameEventsManagerInitialized = false;
    bool _sendingError = false;
    int _logListener = 0;
    int _consentSubscription = 0;
    int _remoteSubscription = 0;
    std::thread::id _mainThread;
    std::mutex _foreignMutex;
    std::vector<vb::LogEntry> _foreignLines;
};

}  // namespace Pellow
