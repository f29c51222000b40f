#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace vb {

class Camera;

// Listeners called with a camera around its drawing. Add returns an id for Remove; listeners added
// or removed during a call take effect from the next call.
class CameraEvent {
public:
    using Listener = std::function<void(Camera*)>;
    int Add(Listener listener) {
        _listeners.emplace_back(++_nextId, std::move(listener));
        return _nextId;
    }
    void Remove(int id) {
        for (auto it = _listeners.begin(); it != _listeners.end(); ++it)
            if (it->first == id) {
                _listeners.erase(it);
                return;
            }
    }
    void Invoke(Camera* camera) const {
        auto copy = _listeners;
        for (auto& [id, l] : copy) l(camera);
    }
    void Clear() { _listeners.clear(); }
    size_t size() const { return _listeners.size(); }

private:
    std::vector<std::pair<int, Listener>> _listeners;
    int _nextId = 0;
};

}  // namespace vb
