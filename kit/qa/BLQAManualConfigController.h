#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/FieldIO.h"

namespace Brightloop {

// The model of the QA configuration screen: the cached variable lists as A/B tests (cohorts grouped
// by test) and configurations (grouped by build), and the tester's selection: at most one cohort per
// test and any configurations, or the live set. Submit stores it for the next start of the game.
class BLQAManualConfigController {
public:
    static constexpr const char* TYPE_ABTEST = "ABTEST";
    static constexpr const char* TYPE_CONFIG = "CONFIG";
    static constexpr const char* GLOBAL_BUILD = "Global";

    // Test name to cohorts, by name; build to configurations, by build from the last in byte order.
    std::map<std::string, std::vector<vb::Json>> ABTests;
    std::map<std::string, std::vector<vb::Json>, std::greater<>> GroupedConfigs;
    bool IsLiveMode = false;

    void LoadCachedRemoteVariables();
    // A variable whose "id" came before is left out, and so is the text of a date that does not
    // read: both are logged.
    void ParseAllRemoteVariables(const std::string& text);
    void RestorePrefsSettings();

    void OnCohortToggleChanged(const std::string& id, bool isOn);
    void OnConfigToggleChanged(const std::string& id, bool isOn);
    void SetVariableEnabled(const std::string& id, bool isOn);
    void SetVariableEnabled(const vb::Json& variable, bool isOn);
    // Clear all: nothing selected, not live.
    void ClearSelection();
    void SetToLiveVariables();
    // Removes every known configuration and cohort from the selection.
    void ClearVariablesSelection();
    bool IsVariableEnabled(const std::string& id) const;
    std::string GetEnabledIdsAsJson() const;
    bool Submit();
    bool HasEverBeenSetup() const;
    bool GetCachedAdsEnabled() const;
    static bool HasKeyWithValue(const vb::Json& object, const char* key, const std::string& value);

    int EnabledVariablesCount() const { return static_cast<int>(_enabledVariableIds.size()); }
    const std::vector<std::string>& enabledVariableIds() const { return _enabledVariableIds; }
    const std::vector<vb::Json>& allCohorts() const { return _allCohorts; }
    const std::vector<vb::Json>& allConfigs() const { return _allConfigs; }

private:
    void AddCohort(vb::Json cohort);
    void AddConfig(vb::Json config);

    std::vector<vb::Json> _allCohorts, _allConfigs;
    std::map<std::string, vb::Json> _cohortsLookup, _configsLookup;
    std::vector<std::string> _enabledVariableIds;
    vb::Json _liveVariables = vb::Json::array();
};

}  // namespace Brightloop
