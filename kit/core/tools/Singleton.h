#pragma once
#include <atomic>
#include <mutex>

namespace Brightloop::Tools::Utils {

// A plain object created on first use and kept for the life of the process.
template <class T> class Singleton {
public:
    static T& Instance() { return GetInstance(); }
    static T& GetInstance() {
        T* current = _instance.load(std::memory_order_acquire);
        if (!current) {
            std::lock_guard<std::mutex> lock(_lock);
            current = _instance.load(std::memory_order_relaxed);
            if (!current) {
                current = new T();
                _instance.store(current, std::memory_order_release);
            }
        }
        return *current;
    }

private:
    static inline std::atomic<T*> _instance{nullptr};
    static inline std::mutex _lock;
};

}  // namespace Brightloop::Tools::Utils
