#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Pellow {

class AIManager;

// A decorative crown that pops in.
class Crown : public vb::Component {
public:
    static constexpr float cPopInDuration = 0.6f;

    void Start() override;
    // From half size to full size with an elastic overshoot.
    void PopIn();

private:
    vb::Ref<AIManager> _aiManager;
};

}  // namespace Pellow
