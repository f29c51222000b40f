/*
 * Turns the cached variable lists into sorted groups and keeps the list of enabled ids, in the
 * order they were enabled. LoadCachedRemoteVariables parses the live and the full list before it
 * restores the selection, because the restore reads both. Toggles change only the selection in
 * memory and leave live mode; Submit is what writes the ids and the mode to storage.
 */
#include "kit/qa/BLQAManualConfigController.h"

#include <algorithm>
#include <optional>
#include <regex>

#include "engine/core/Log.h"
#include "kit/core/qa/BLQAModePersistenceClient.h"
#include "kit/core/tools/DateUtils.h"
#include "kit/qa/BLQAVariableJson.h"

namespace Brightloop {

namespace {

// Dates of the lists: the kit's invariant form, ISO 8601, or "yyyy-MM-dd HH:mm:ss"; in local time.
std::optional<vb::DateTime> ParseDate(const std::string& text) {
    vb::DateTime out;
    if (DateUtils::TryParseInvariant(text, out)) return out;
    // A result marked as UTC is converted to local time; one of another kind is returned as it was
    // read.
    if (vb::DateTime::TryParseIso8601(text, out))
        return out.Kind() == vb::DateTimeKind::Utc ? out.ToLocalTime() : out;
    static const std::regex simple(R"(\s*(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2})\s*)");
    std::smatch m;
    if (std::regex_match(text, m, simple)) {
        int v[6];
        for (int i = 0; i < 6; ++i) v[i] = std::stoi(m[i + 1].str());
        // The pattern checks only the digits, so the ranges are checked here: "2023-02-30
        // 10:00:00" matches it, but day 30 is past the 28 of that month and gives no date. The
        // month is tested before DaysInMonth is called with it.
        if (v[1] >= 1 && v[1] <= 12 && v[2] >= 1 && v[2] <= vb::DateTime::DaysInMonth(v[0], v[1]) && v[3] < 24 &&
            v[4] < 60 && v[5] < 60)
            return vb::DateTime(v[0], v[1], v[2], v[3], v[4], v[5], 0, vb::DateTimeKind::Local);
    }
    return std::nullopt;
}

// A date field; empty, or text that is not a date (logged), gives `fallback`.
vb::DateTime DateField(const vb::Json& variable, const char* key, const vb::DateTime& fallback) {
    std::string text = BLQAVariableJson::Field(variable, key);
    if (text.empty()) return fallback;
    if (std::optional<vb::DateTime> date = ParseDate(text)) return *date;
    vb::Log::Warning("[BL QA] Variable " + BLQAVariableJson::Field(variable, "id") + ": \"" + key + "\" '" + text +
                     "' is not a date: taken as empty");
    return fallback;
}

}  // namespace

void BLQAManualConfigController::LoadCachedRemoteVariables() {
    _liveVariables = BLQAVariableJson::ParseArray(BLQAModePersistenceClient::GetLiveVariables(), "live variable list");
    ParseAllRemoteVariables(BLQAModePersistenceClient::GetAllVariables());
    RestorePrefsSettings();
}

void BLQAManualConfigController::ParseAllRemoteVariables(const std::string& text) {
    // Everything derived from the previous list is dropped, so pointers into the old groups become
    // invalid. The selection is not touched here.
    _allCohorts.clear();
    _allConfigs.clear();
    _cohortsLookup.clear();
    _configsLookup.clear();
    ABTests.clear();
    GroupedConfigs.clear();
    for (const vb::Json& variable : BLQAVariableJson::ParseArray(text, "full variable list")) {
        std::string type = BLQAVariableJson::Field(variable, "type");
        // Other types are skipped before the id check, so they cannot claim an id or cause a
        // duplicate warning.
        if (type != TYPE_ABTEST && type != TYPE_CONFIG) continue;
        std::string id = BLQAVariableJson::Field(variable, "id");
        // Ids are unique across both kinds: a configuration that reuses the id of an earlier
        // cohort is dropped too.
        if (_cohortsLookup.count(id) || _configsLookup.count(id)) {
            vb::Log::Warning("[BL QA] Variable id '" + id + "' is listed more than once: the first is kept");
            continue;
        }
        if (type == TYPE_ABTEST) AddCohort(variable);
        else AddConfig(variable);
    }
    // Compares the fields as text, the larger first, so "1" (running) comes before "0" and
    // "2024-05-02" before "2024-05-01". The stable sort keeps equal entries in list order.
    auto textDescending = [](const char* key) {
        return [key](const vb::Json& a, const vb::Json& b) {
            return BLQAVariableJson::Field(a, key) > BLQAVariableJson::Field(b, key);
        };
    };
    for (auto& [name, cohorts] : ABTests) std::stable_sort(cohorts.begin(), cohorts.end(), textDescending("is_running"));
    for (auto& [build, configs] : GroupedConfigs)
        std::stable_sort(configs.begin(), configs.end(), textDescending("updated_at"));
}

void BLQAManualConfigController::AddCohort(vb::Json cohort) {
    // A missing start becomes the latest date and a missing end the earliest, so a cohort that
    // lacks either one counts as not running.
    vb::DateTime start = DateField(cohort, "startTs", vb::DateTime::MaxValue());
    vb::DateTime end = DateField(cohort, "endTs", vb::DateTime::MinValue());
    vb::DateTime now = DateUtils::Now();
    // Both bounds are exclusive. The field is written before the copies below are made, so the
    // group, the list and the lookup all carry it.
    cohort["is_running"] = start < now && now < end ? "1" : "0";
    std::string id = BLQAVariableJson::Field(cohort, "id");
    ABTests[BLQAVariableJson::Field(cohort, "name")].push_back(cohort);
    _allCohorts.push_back(cohort);
    _cohortsLookup[id] = cohort;
}

void BLQAManualConfigController::AddConfig(vb::Json config) {
    std::string build = BLQAVariableJson::Field(config, "build");
    if (build.empty()) build = GLOBAL_BUILD;
    GroupedConfigs[build].push_back(config);
    _allConfigs.push_back(config);
    _configsLookup[BLQAVariableJson::Field(config, "id")] = config;
}

void BLQAManualConfigController::RestorePrefsSettings() {
    _enabledVariableIds.clear();
    // Only Auto counts as live; both manual and unknown go on to the stored ids.
    IsLiveMode = BLQAModePersistenceClient::GetQAMode() == BLQAMode::Auto;
    std::vector<std::string> ids;
    if (IsLiveMode) {
        for (const vb::Json& variable : _liveVariables) ids.push_back(BLQAVariableJson::Field(variable, "id"));
    } else {
        std::string text = BLQAModePersistenceClient::GetEnabledVariableIds();
        if (text.empty()) return;
        vb::Json stored = BLQAVariableJson::ParseArray(text, "stored list of enabled variables");
        for (const vb::Json& id : stored) ids.push_back(BLQAVariableJson::TextOf(id));
    }
    // Ids that the full list does not have are left out: with "a" and "b" stored and only "b"
    // listed, just "b" is enabled.
    for (const std::string& id : ids)
        if (_cohortsLookup.count(id) || _configsLookup.count(id)) SetVariableEnabled(id, true);
}

void BLQAManualConfigController::OnCohortToggleChanged(const std::string& id, bool isOn) {
    IsLiveMode = false;
    auto cohort = _cohortsLookup.find(id);
    if (cohort != _cohortsLookup.end()) {
        std::string test = BLQAVariableJson::Field(cohort->second, "name");
        // Switches off all cohorts of the test, this one included, before the id gets its new
        // state, so at most one stays on. With A enabled, turning B on removes A and adds B;
        // turning B off then leaves none.
        for (const vb::Json& other : _allCohorts)
            if (HasKeyWithValue(other, "name", test)) SetVariableEnabled(other, false);
    }
    SetVariableEnabled(id, isOn);
}

void BLQAManualConfigController::OnConfigToggleChanged(const std::string& id, bool isOn) {
    IsLiveMode = false;
    SetVariableEnabled(id, isOn);
}

void BLQAManualConfigController::SetVariableEnabled(const std::string& id, bool isOn) {
    // Looking the id up first keeps it in the list at most once and makes a repeated enable or
    // disable do nothing.
    auto it = std::find(_enabledVariableIds.begin(), _enabledVariableIds.end(), id);
    if (isOn && it == _enabledVariableIds.end()) _enabledVariableIds.push_back(id);
    if (!isOn && it != _enabledVariableIds.end()) _enabledVariableIds.erase(it);
}

void BLQAManualConfigController::SetVariableEnabled(const vb::Json& variable, bool isOn) {
    SetVariableEnabled(BLQAVariableJson::Field(variable, "id"), isOn);
}

void BLQAManualConfigController::ClearSelection() {
    IsLiveMode = false;
    _enabledVariableIds.clear();
}

void BLQAManualConfigController::ClearVariablesSelection() {
    for (const vb::Json& config : _allConfigs) SetVariableEnabled(config, false);
    for (const vb::Json& cohort : _allCohorts) SetVariableEnabled(cohort, false);
}

void BLQAManualConfigController::SetToLiveVariables() {
    IsLiveMode = true;
    // Cleared first, so listed variables that are not in the live set do not stay selected.
    ClearVariablesSelection();
    for (const vb::Json& variable : _liveVariables) SetVariableEnabled(variable, true);
}

bool BLQAManualConfigController::IsVariableEnabled(const std::string& id) const {
    return std::find(_enabledVariableIds.begin(), _enabledVariableIds.end(), id) != _enabledVariableIds.end();
}

std::string BLQAManualConfigController::GetEnabledIdsAsJson() const {
    // An empty selection gives "[]", not empty text.
    vb::Json ids = vb::Json::array();
    for (const std::string& id : _enabledVariableIds) ids.push_back(id);
    return ids.dump();
}

bool BLQAManualConfigController::Submit() {
    // The ids are stored in live mode as well, but RestorePrefsSettings then takes the live list
    // and does not read them.
    BLQAModePersistenceClient::SaveEnabledVariableIds(GetEnabledIdsAsJson());
    BLQAModePersistenceClient::SaveQAMode(IsLiveMode ? BLQAMode::Auto : BLQAMode::manual);
    BLQAModePersistenceClient::DeleteDeprecatedData();
    return true;
}

bool BLQAManualConfigController::HasEverBeenSetup() const {
    // Submit stores Auto or manual, so this is true once either has been saved.
    return BLQAModePersistenceClient::GetQAMode() != BLQAMode::unknown;
}

bool BLQAManualConfigController::GetCachedAdsEnabled() const { return BLQAModePersistenceClient::GetAdsEnabled(); }

bool BLQAManualConfigController::HasKeyWithValue(const vb::Json& object, const char* key, const std::string& value) {
    // A value that is not an object, or lacks the key, does not match, even when the text asked
    // for is empty.
    return object.is_object() && object.contains(key) && BLQAVariableJson::TextOf(object.at(key)) == value;
}

}  // namespace Brightloop
