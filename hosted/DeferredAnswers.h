#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"

namespace vb::hosted {

// Where hosted stand-ins queue their answers: each runs on a later frame than the call that posted
// it, once the given real seconds have passed, in posting order. So no answer re-enters its caller.
class DeferredAnswers : public EngineModule {
public:
    // Runs `answer` on a later frame, `delaySeconds` (unscaled) from now at the soonest. A `life` that
    // has expired by then drops the answer (its sender is gone).
    static void Post(std::function<void()> answer, float delaySeconds = 0.0f, std::weak_ptr<void> life = {});
    // Answers still waiting.
    static size_t Pending();

    int Order() const override { return -100; }
    void BeginFrame() override { _inFrame = true; }
    void Update() override;
    void Render() override { _inFrame = false; }
    void OnEngineReset() override {
        _queue.clear();
        _inFrame = false;
    }

private:
    struct Entry {
        int64_t frame;
        double due;
        std::function<void()> answer;
        std::weak_ptr<void> life;
        bool guarded;
    };
    std::vector<Entry> _queue;
    bool _inFrame = false;
};

}  // namespace vb::hosted
