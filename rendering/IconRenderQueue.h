#pragma once
#include <deque>
#include <string>

#include "engine/core/Component.h"

namespace Pellow {

// Icons waiting to be rendered, one a frame. Registered as a service while it lives.
class IconRenderQueue : public vb::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // True while any request waits.
    bool IsRendering() const { return !_requests.empty(); }
    void Enqueue(std::string iconId) { _requests.push_back(std::move(iconId)); }

private:
    std::deque<std::string> _requests;
};

}  // namespace Pellow
