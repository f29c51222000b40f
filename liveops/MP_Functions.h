#pragma once
#include "engine/core/Component.h"

namespace Pellow {

// An empty piece of the maker's framework: its start and per-frame steps do nothing.
class MP_Functions : public vb::Component {
public:
    void Start() override {}
    void Update() override {}
};

}  // namespace Pellow
