#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Pellow {

// The analytics front end: the player's A/B cohort and the start-up's load events. There is no
// analytics back end in this build: events are kept in memory (and logged) in the order sent.
// Registered as a service while it lives.
class AnalyticsService : public vb::Component {
public:
    static constexpr const char* cHaveSetABGroupKey = "HaveSetABGroup";
    static constexpr const char* cActiveABGroupKey = "ActiveABGroup";
    static constexpr const char* cSetABOptionsKey = "SetABOptions";

    struct TrackedEvent {
        std::string name;
        std::map<std::string, std::string> properties;
    };

    // The cohort chosen or restored at start-up; nothing until then.
    static inline std::optional<std::string> ActiveABTestCohort;
    // The player's flag for showing the wormhole at the end of each map; the level numbering reads it.
    // On until a remote value says otherwise ("showWormhole" defaults to true), so that a game that
    // never reaches its remote configuration still ends every map through the wormhole.
    static inline bool ABTestShowWormhole = true;
    // Every trampoline contact bounces (the remote value "noDeathByTrampoline" when present).
    static inline bool ABTestNoDeathByTrampoline = false;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // Restores the stored cohort, or chooses one on the first start; then sends "Load Start".
    void TrackLoadStart();
    // Once, at the end of the start-up.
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

    bool participatingInABTest() const { return _participating; }
    bool initialised() const { return _initialised; }

    // Sends an event with its properties (kept in memory and logged).
    static void Track(std::string name, std::map<std::string, std::string> properties = {});
    // The attempt's events, with the level's key and the figure's flips.
    static void TrackLevelBegin(const std::string& levelKey, int level);
    static void TrackLevelFinished(const std::string& levelKey, int flips, float timeTaken);
    static void TrackLevelFailed(const std::string& levelKey, int flips);
    static void TrackLevelComplete(const std::string& levelKey, int flips);
    static void TrackBonusLevelOffered(const std::string& bonusCampaignID);
    static void TrackJumped(bool wasPerfect, float perfectAngle, float launchedAngle);

    // Every event sent in this process, oldest first.
    static const std::vector<TrackedEvent>& TrackedEvents() { return _events; }
    static int CountTracked(const std::string& name);
    static void ClearTrackedEvents() { _events.clear(); }

private:
    void StoreCohortAndRestart(const std::string& cohort);

    bool _participating = false;
    bool _initialised = false;
    static inline std::vector<TrackedEvent> _events;
};

}  // namespace Pellow
