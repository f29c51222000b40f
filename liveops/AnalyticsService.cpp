#include "liveops/AnalyticsService.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/loading/LoadingController.h"
#include "foundation/services/Service.h"

namespace Pellow {

VB_COMPONENT(AnalyticsService);

using ServiceLocator::Service;

void AnalyticsService::Awake() { Service<AnalyticsService>::Register(this); }

void AnalyticsService::OnDestroy() { Service<AnalyticsService>::Unregister(this, true); }

void AnalyticsService::OnApplicationQuit() { vb::StoredSettings::SetString(cSetABOptionsKey, "false"); }

AnalyticsService::CohortDraw AnalyticsService::DetermineABTestGroup(int r, int cohorts, int poolPerCohort) {
    if (cohorts <= 0 || poolPerCohort <= 0) return {CohortDraw::Kind::Outside, -1};
    if (r < 0) return {CohortDraw::Kind::Outside, -1};
    const int slot = r / poolPerCohort;
    if (slot < cohorts) return {CohortDraw::Kind::Cohort, slot};
    if (slot == cohorts) return {CohortDraw::Kind::Control, -1};
    return {CohortDraw::Kind::Outside, -1};
}

void AnalyticsService::TrackLoadStart() {
    if (!vb::StoredSettings::HasKey(cHaveSetABGroupKey)) {
        // Each cohort and the control group get their share of players; the rest stay outside. The
        // draw is stored either way, so nobody draws again at the next start.
        std::vector<std::string> cohorts;
        std::string control = "control-group";
        int pool = 0;
        if (auto* finder = ConfigFinder::Instance(); finder && finder->AnalyticsConfig()) {
            cohorts = finder->AnalyticsConfig()->ABTestCohorts();
            control = finder->AnalyticsConfig()->ControlGroupCohort;
            pool = finder->AnalyticsConfig()->MaximumABPercentagePoolPerCohort();
        }
        const int n = static_cast<int>(cohorts.size());
        if (n > 0 && pool * (n + 1) > 100)
            vb::Log::Error("[AnalyticsService] Cohort calculation exceed 100% of players. Lower the "
                           "MaximumABPercentagePoolPerCohort");
        const CohortDraw draw = DetermineABTestGroup(vb::Random::Range(0, 100), n, pool);
        std::string chosen;
        if (draw.kind == CohortDraw::Kind::Cohort) chosen = cohorts[draw.index];
        if (draw.kind == CohortDraw::Kind::Control) chosen = control;
        vb::StoredSettings::SetString(cHaveSetABGroupKey, "true");
        vb::StoredSettings::SetString(cActiveABGroupKey, chosen);
        if (chosen.empty()) {
            ActiveABTestCohort.reset();
            _participating = false;
            vb::Log::Info("[AnalyticsService] Not in an A/B cohort");
        } else {
            ActiveABTestCohort = chosen;
            _participating = true;
            vb::Log::Info(std::string(draw.kind == CohortDraw::Kind::Control
                                          ? "[AnalyticsService] AbTest Control group selected: "
                                          : "[AnalyticsService] AbTest group selected: ") +
                          chosen);
        }
    } else {
        std::string stored = vb::StoredSettings::GetString(cActiveABGroupKey);
        if (!stored.empty()) {
            ActiveABTestCohort = stored;
            _participating = true;
            vb::Log::Info("[AnalyticsService] Restored A/B cohort '" + stored + "'");
        } else {
            vb::Log::Info("[AnalyticsService] Not in an A/B cohort");
        }
    }
    Track("Load Start");
}

void AnalyticsService::Init() {
    _initialised = true;
    vb::Log::Info("[AnalyticsService] Initialised");
}

void AnalyticsService::TrackLoadEnd(float loadTimeSeconds) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", loadTimeSeconds);
    // The render-texture service is not in this build; its heights read as 0.
    Track("Load End", {{"Load Time", seconds}, {"Render Texture Max", "0"}, {"Render Texure Min", "0"}});
}

void AnalyticsService::SwitchToABTestGroup(int group) {
    std::vector<std::string> cohorts;
    if (auto* finder = ConfigFinder::Instance(); finder && finder->AnalyticsConfig())
        cohorts = finder->AnalyticsConfig()->ABTestCohorts();
    if (group < 1 || group > static_cast<int>(cohorts.size())) {
        vb::Log::Info("[AnalyticsService] No AB tests exists for selected group");
        return;
    }
    StoreCohortAndRestart(cohorts[group - 1]);
}

void AnalyticsService::SwtichToControlGroup() {
    std::string control = "control-group";
    if (auto* finder = ConfigFinder::Instance(); finder && finder->AnalyticsConfig())
        control = finder->AnalyticsConfig()->ControlGroupCohort;
    StoreCohortAndRestart(control);
}

void AnalyticsService::StoreCohortAndRestart(const std::string& cohort) {
    vb::StoredSettings::SetString(cHaveSetABGroupKey, "true");
    vb::StoredSettings::SetString(cActiveABGroupKey, cohort);
    if (auto* loading = Service<LoadingController>::Get())
        loading->UnloadAllScenesAndRestart(ReloadGameReason::SwitchABTest);
    else
        vb::Log::Error("[AnalyticsService] No loading controller to restart the game with the new cohort");
}

int AnalyticsService::CountTracked(const std::string& name) {
    return static_cast<int>(std::count_if(_events.begin(), _events.end(), [&](auto& e) { return e.name == name; }));
}

void AnalyticsService::TrackJumped(bool wasPerfect, float perfectAngle, float launchedAngle) {
    char perfect[32], distance[32];
    std::snprintf(perfect, sizeof perfect, "%g", perfectAngle);
    std::snprintf(distance, sizeof distance, "%g", std::fabs(launchedAngle - perfectAngle));
    Track("Jumped", {{"Was Perfect", wasPerfect ? "true" : "false"}, {"Perfect Angle", perfect},
                     {"Distance from Perfect", distance}});
}

void AnalyticsService::TrackLevelBegin(const std::string& levelKey, int level) {
    Track("Level Begin", {{"Level Key", levelKey}, {"Level", std::to_string(level)}});
}

void AnalyticsService::TrackLevelFinished(const std::string& levelKey, int flips, float timeTaken) {
    vb::StoredSettings::SetInt("level_fails", 0);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", timeTaken);
    Track("Level Finished", {{"Level Key", levelKey}, {"Flip Count", std::to_string(flips)}, {"Time Taken", seconds}});
}

void AnalyticsService::TrackLevelFailed(const std::string& levelKey, int flips) {
    Track("Level Failed", {{"Level Key", levelKey}, {"Flip Count", std::to_string(flips)}});
}

void AnalyticsService::TrackLevelComplete(const std::string& levelKey, int flips) {
    Track("Level Complete", {{"Level Key", levelKey}, {"Flip Count", std::to_string(flips)}});
}

void AnalyticsService::TrackBonusLevelOffered(const std::string& bonusCampaignID) {
    Track("Bonus Level Offered", {{"Campaign", bonusCampaignID}});
}

void AnalyticsService::Track(std::string name, std::map<std::string, std::string> properties) {
    std::string line = "[AnalyticsService] Event '" + name + "'";
    for (auto& [k, v] : properties) line += " " + k + "=" + v;
    vb::Log::Info(line);
    _events.push_back({std::move(name), std::move(properties)});
}

}  // namespace Pellow
