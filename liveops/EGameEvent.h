#pragma once
#include <any>
#include <functional>
#include <map>
#include <vector>

namespace Pellow {

// The maker's game events. Part of the maker's framework; nothing in the game adds listeners or
// raises them.
enum class EEvents { OnLevelStarted = 0, OnLevelCompleted = 1, OnLevelFailed = 2, OnLevelRestarted = 3, OnMenuStateUpdated = 4 };

// An event's arguments.
class EData {
public:
    EData() = default;
    explicit EData(std::vector<std::any> values) : _values(std::move(values)) {}
    // The element at `index` as T; throws std::bad_any_cast when it is not one.
    template <class T> T Get(size_t index) const { return std::any_cast<T>(_values.at(index)); }
    size_t size() const { return _values.size(); }

private:
    std::vector<std::any> _values;
};

// A static bus from each event to its listeners.
class EGameEvent {
public:
    using Listener = std::function<void(const EData&)>;

    // Returns an id for RemoveListener.
    static int AddListener(EEvents event, Listener listener);
    // Removes it when the event has an entry (the entry may become empty).
    static void RemoveListener(EEvents event, int id);
    static void Invoke(EEvents event, const EData& data);
    static void Clear() { Entries().clear(); }

private:
    static std::map<EEvents, std::vector<std::pair<int, Listener>>>& Entries();
};

}  // namespace Pellow
