/*
 * Loads a folder of JSON term tables, one per language, and answers text lookups from the table of
 * the current language. Files are parsed into local maps first, and Load swaps them into one
 * shared state under its mutex, so a failed read leaves the loaded texts as they were. Load and a
 * real change of language then call the registered listeners after the lock is released. A term
 * without text comes back as itself, which also holds before the first Load. The formatting
 * functions at the end use none of this state.
 */
#include "engine/text/Localization.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"

namespace vb {

namespace {

using Table = std::map<std::string, std::string, std::less<>>;

// The mutex guards every other field. Between calls, current is either empty or a key of tables.
struct State {
    std::mutex mutex;
    std::map<std::string, Table, std::less<>> tables;
    std::string current;
    // "<code>\n<term>" for every missing term already reported.
    std::set<std::string, std::less<>> reported;
    // Ids only grow, so walking the map runs the listeners in the order they were added.
    std::map<int, std::function<void()>> listeners;
    int nextListener = 1;
};

// Takes no lock itself: callers must hold the mutex before they touch any other field.
State& GetState() {
    static State state;
    return state;
}

// Listeners run without the lock, so that they may call back in (read texts, remove themselves).
void NotifyListeners() {
    // Works on a copy, so a listener removed by another one during this round is still called once
    // more, and one added meanwhile waits for the next change. Call this with the mutex free,
    // since it is not recursive.
    std::vector<std::function<void()>> listeners;
    {
        std::lock_guard lock(GetState().mutex);
        for (auto& [id, listener] : GetState().listeners) listeners.push_back(listener);
    }
    for (auto& listener : listeners) listener();
}

// Reads one table; every problem goes to `problems` (the table is skipped when false).
bool ReadTable(const std::filesystem::path& file, Table& table, std::vector<std::string>& problems) {
    Json json;
    std::string error;
    if (!JsonFile::Read(file.string(), json, error)) {
        problems.push_back("Localization: " + error + "; skipped");
        return false;
    }
    if (!json.is_object()) {
        problems.push_back("Localization: " + file.string() + " is malformed (not an object of terms); skipped");
        return false;
    }
    for (auto& [term, text] : json.items()) {
        // One bad term costs only itself; the rest of the table is still used.
        if (!text.is_string()) {
            problems.push_back("Localization: " + file.string() + ": term \"" + term + "\" is not text; skipped");
            continue;
        }
        table.emplace(term, text.get<std::string>());
    }
    return true;
}

// Every table of the folder; false with the reason when the folder cannot be read.
bool ReadFolder(const std::filesystem::path& folder, std::map<std::string, Table, std::less<>>& tables,
                std::vector<std::string>& problems) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::is_directory(folder, ec)) {
        problems.push_back("Localization: cannot read the folder " + folder.string() + ": not a folder");
        return false;
    }
    // A failing increment ends the loop with ec set, so the check below tells an error from the
    // normal end and a half-read folder is not accepted.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A folder named like a table is reported, not skipped silently.
        if (it->path().extension() == ".json") files.push_back(it->path());
    }
    if (ec) {
        problems.push_back("Localization: cannot read the folder " + folder.string() + ": " + ec.message());
        return false;
    }
    // In name order, so that the log reads the same on every machine.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        Table table;
        // The file name without its extension is the language code: "en.json" fills tables["en"].
        // An unreadable file is left out without failing the folder.
        if (ReadTable(file, table, problems)) tables[file.stem().string()] = std::move(table);
    }
    if (tables.empty()) {
        problems.push_back("Localization: no term table in " + folder.string());
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> Localization::Check(const std::filesystem::path& folder,
                                             std::map<std::string, std::set<std::string>>* terms) {
    std::map<std::string, Table, std::less<>> tables;
    std::vector<std::string> problems;
    ReadFolder(folder, tables, problems);
    // Codes and terms are added to whatever the caller's map already holds. A table with no terms
    // adds no entry for its code.
    if (terms)
        for (auto& [code, table] : tables)
            for (auto& [term, text] : table) (*terms)[code].insert(term);
    return problems;
}

bool Localization::Load(const std::filesystem::path& folder) {
    std::map<std::string, Table, std::less<>> tables;
    std::vector<std::string> problems;
    bool read = ReadFolder(folder, tables, problems);
    for (const std::string& p : problems) Log::Error(p);
    if (!read) return false;
    {
        std::lock_guard lock(GetState().mutex);
        State& s = GetState();
        // Clearing reported lets a term still missing from the new tables be logged again.
        s.tables = std::move(tables);
        s.reported.clear();
        // Keeps the chosen language when the new tables have it. Otherwise "en" is taken, or the
        // first code in sorted order: with "de" and "fr" that is "de". begin() is valid because
        // ReadFolder returns true only with at least one table.
        if (!s.tables.contains(s.current)) s.current = s.tables.contains("en") ? "en" : s.tables.begin()->first;
    }
    // Runs even when the code stayed the same, because the texts behind it may have changed.
    NotifyListeners();
    return true;
}

// Drops the listeners without calling them. nextListener keeps counting, so an id from before the
// reset cannot remove a listener added later.
void Localization::Reset() {
    std::lock_guard lock(GetState().mutex);
    State& s = GetState();
    s.tables.clear();
    s.current.clear();
    s.reported.clear();
    s.listeners.clear();
}

std::string Localization::CurrentLanguageCode() {
    std::lock_guard lock(GetState().mutex);
    return GetState().current;
}

bool Localization::SetCurrentLanguage(std::string_view code) {
    bool found, changed = false;
    std::string kept;
    {
        std::lock_guard lock(GetState().mutex);
        State& s = GetState();
        found = s.tables.find(code) != s.tables.end();
        if (found) {
            // Choosing the current language again succeeds without waking the listeners.
            changed = s.current != code;
            s.current = std::string(code);
        } else {
            kept = s.current;
        }
    }
    if (!found) {
        Log::Warning("Localization: no language \"" + std::string(code) + "\"; keeping \"" + kept + "\"");
        return false;
    }
    if (changed) NotifyListeners();
    return true;
}

bool Localization::HasLanguage(std::string_view code) {
    std::lock_guard lock(GetState().mutex);
    return GetState().tables.find(code) != GetState().tables.end();
}

std::vector<std::string> Localization::Languages() {
    std::lock_guard lock(GetState().mutex);
    std::vector<std::string> codes;
    for (auto& [code, table] : GetState().tables) codes.push_back(code);
    return codes;
}

std::string Localization::Get(std::string_view term) {
    std::string code;
    {
        std::lock_guard lock(GetState().mutex);
        State& s = GetState();
        auto table = s.tables.find(s.current);
        if (table != s.tables.end()) {
            auto text = table->second.find(term);
            if (text != table->second.end()) return text->second;
        }
        std::string key = s.current + '\n' + std::string(term);
        // insert reports false for a code and term already seen, so a text looked up every frame
        // is logged once per language until Load or Reset.
        if (!s.reported.insert(std::move(key)).second) return std::string(term);
        code = s.current;
    }
    Log::Warning("Localization: no text for \"" + std::string(term) + "\" in language \"" + code + "\"");
    return std::string(term);
}

// Unlike Get, a miss here is neither logged nor recorded.
bool Localization::HasTerm(std::string_view term) {
    std::lock_guard lock(GetState().mutex);
    State& s = GetState();
    auto table = s.tables.find(s.current);
    return table != s.tables.end() && table->second.find(term) != table->second.end();
}

// Replaces "{0}", "{1}" and so on with args, and turns doubled braces into single ones. With the
// argument "5", "{{{0}}}" gives "{5}". Inserted text is not scanned again, so braces inside an
// argument stay as they are.
std::string Localization::FormatText(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            size_t close = pattern.find('}', i + 1);
            std::string_view digits =
                close == std::string_view::npos ? std::string_view() : pattern.substr(i + 1, close - i - 1);
            size_t index = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            // The whole text between the braces must be a number within args. Anything else, such
            // as "{name}", "{0:F2}" or "{2}" with one argument, is copied out unchanged.
            if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size() && index < args.size()) {
                out += args[index];
                i = close;
                continue;
            }
        }
        out += c;
    }
    return out;
}

int Localization::AddLanguageChangedListener(std::function<void()> listener) {
    std::lock_guard lock(GetState().mutex);
    int id = GetState().nextListener++;
    GetState().listeners[id] = std::move(listener);
    return id;
}

void Localization::RemoveLanguageChangedListener(int id) {
    std::lock_guard lock(GetState().mutex);
    GetState().listeners.erase(id);
}

namespace {
template <typename T>
std::string ShortestText(T value) {
    char buf[400];
    // Starts as an error so that values failing the range test, NaN included, fall through to the
    // second conversion.
    std::to_chars_result result{buf, std::errc::value_too_large};
    // Fixed notation keeps small numbers free of exponents: 0.00001 gives "0.00001", where the
    // plain overload gives "1e-05". From 1e15 on the plain overload chooses, so 1e20 gives
    // "1e+20".
    if (value < T(1e15) && value > T(-1e15)) result = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::fixed);
    if (result.ec != std::errc()) result = std::to_chars(buf, buf + sizeof(buf), value);
    return std::string(buf, result.ptr);
}
}  // namespace

// The float overload matters: 0.1f gives "0.1", but widened to double first it would give
// "0.10000000149011612".
std::string Localization::FloatText(float value) { return ShortestText(value); }
std::string Localization::FloatText(double value) { return ShortestText(value); }

}  // namespace vb
