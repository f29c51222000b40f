/*
 * Keeps the current quality level for the whole process: the levels, the current index and the
 * change listeners sit in one static State that fills itself on first use. The accessors go
 * through S(), which starts from the built-in levels and replaces them with those of the
 * QualityLevels asset when it has any. Reload discards that state but carries the listeners and
 * their ids over.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <map>

#include "engine/core/AssetDatabase.h"
#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace vb {

VB_ASSET(QualityLevels);

void QualityLevel::Serialize(FieldIO& io) {
    io("name", name);
    io("antiAliasing", antiAliasing);
    io("renderScale", renderScale);
    io("shadows", shadows);
    io("maxLights", maxLights);
}

void QualityLevels::Serialize(FieldIO& io) {
    io("levels", levels);
    io("defaultLevel", defaultLevel);
}

void QualityLevels::OnLoaded() {
    if (levels.empty()) levels = Defaults();
}

std::vector<QualityLevel> QualityLevels::Defaults() {
    return {{"Low", 0, 0.75f, false, 1}, {"Medium", 0, 1.0f, false, 1}, {"High", 2, 1.0f, false, 1}, {"Ultra", 4, 1.0f, false, 1}};
}

namespace {
struct State {
    bool loaded = false;
    std::vector<QualityLevel> levels;
    int current = 0;
    std::map<int, std::function<void(int)>> listeners;
    int nextId = 0;
};
State& S() {
    static State s;
    if (!s.loaded) {
        // Set before the load, so that a call back into S() while the asset loads gets the
        // built-in levels at index 0 instead of loading again.
        s.loaded = true;
        s.levels = QualityLevels::Defaults();
        int def = 2;
        if (auto* asset = AssetDatabase::Load<QualityLevels>("QualityLevels")) {
            if (!asset->levels.empty()) s.levels = asset->levels;
            def = asset->defaultLevel;
        }
        // The list is not empty here, so the upper bound is at least 0. With four levels a default
        // of 9 becomes 3 and -1 becomes 0.
        s.current = std::clamp(def, 0, static_cast<int>(s.levels.size()) - 1);
    }
    return s;
}
}  // namespace

int QualitySettings::GetQualityLevel() { return S().current; }

void QualitySettings::SetQualityLevel(int level) {
    State& s = S();
    level = std::clamp(level, 0, static_cast<int>(s.levels.size()) - 1);
    if (level == s.current) return;
    s.current = level;
    // Loops over a copy, so a listener may add or remove listeners without breaking the iteration;
    // one removed during the round is still called in it.
    auto copy = s.listeners;
    for (auto& [id, l] : copy) l(level);
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (auto& l : S().levels) out.push_back(l.name);
    return out;
}

int QualitySettings::count() { return static_cast<int>(S().levels.size()); }
const QualityLevel& QualitySettings::current() { return S().levels[S().current]; }

int QualitySettings::AddListener(std::function<void(int)> listener) {
    S().listeners[++S().nextId] = std::move(listener);
    return S().nextId;
}
void QualitySettings::RemoveListener(int id) { S().listeners.erase(id); }

void QualitySettings::Reload() {
    auto listeners = std::move(S().listeners);
    int nextId = S().nextId;
    // The fresh State has loaded false, so the next S() call fills it again. The listeners and the
    // id counter are taken out first: without the counter, new ids would start at 1 again and
    // overwrite listeners kept under those ids.
    S() = State{};
    S().listeners = std::move(listeners);
    S().nextId = nextId;
}

}  // namespace vb
