#pragma once
#include "engine/core/Component.h"

namespace vb {
class ScrollRect;
}

namespace Pellow {

// Puts its scroll view back at the top when created, when enabled and on Reset.
class ResetScrollPanel : public vb::Component {
public:
    void Awake() override;
    void OnEnable() override { Reset(); }
    void Reset();

private:
    vb::ScrollRect* scroll = nullptr;
};

}  // namespace Pellow
