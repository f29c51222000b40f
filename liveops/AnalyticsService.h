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

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // Restores the stored cohort, or chooses one on the first start; then sends "Load Start".
    void TrackLoadStart();
    // Once, at the end of the start-up.
    void Init();
    // Sends "Load End" with the load time in seconds.
    void TrackLoadEnd(float loadTimeSeconds);

    // Store the cohort and restart the game with it (group counted from 1).
    void SwitchToABTestGroup(int group);
    void SwtichToControlGroup();

    bool participatingInABTest() const { return _participating; }
    bool initialised() const { return _initialised; }

    // Every event sent in this process, oldest first.
    static const std::vector<TrackedEvent>& TrackedEvents() { return _events; }
    static int CountTracked(const std::string& name);
    static void ClearTrackedEvents() { _events.clear(); }

private:
    static void Track(std::string name, std::map<std::string, std::string> properties = {});
    void StoreCohortAndRestart(const std::string& cohort);

    bool _participating = false;
    bool _initialised = false;
    static inline std::vector<TrackedEvent> _events;
};

}  // namespace Pellow
