#include "hosted/DeferredAnswers.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace vb::hosted {

void DeferredAnswers::Post(std::function<void()> answer, float delaySeconds, std::weak_ptr<void> life) {
    // A life given at all (even one already gone) guards the answer.
    bool guarded = life.owner_before(std::weak_ptr<void>{}) || std::weak_ptr<void>{}.owner_before(life);
    DeferredAnswers& queue = Engine::Module<DeferredAnswers>();
    // Posted between frames, the next frame is already a later one.
    int64_t frame = queue._inFrame ? Time::frameCount() : Time::frameCount() - 1;
    queue._queue.push_back(
        {frame, Time::unscaledTime() + static_cast<double>(delaySeconds), std::move(answer), std::move(life), guarded});
}

size_t DeferredAnswers::Pending() {
    auto* m = Engine::GetModule<DeferredAnswers>();
    return m ? m->_queue.size() : 0;
}

void DeferredAnswers::Update() {
    // Answers posted while these run wait at least for the next frame.
    std::vector<Entry> due;
    double now = Time::unscaledTime() + 1e-6;
    int64_t frame = Time::frameCount();
    for (auto it = _queue.begin(); it != _queue.end();) {
        if (it->frame < frame && it->due <= now) {
            due.push_back(std::move(*it));
            it = _queue.erase(it);
        } else {
            ++it;
        }
    }
    for (Entry& e : due) {
        if (e.guarded && e.life.expired()) continue;
        e.answer();
    }
}

}  // namespace vb::hosted
