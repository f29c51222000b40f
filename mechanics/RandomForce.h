#pragma once
#include "engine/core/Component.h"

namespace Pellow {

// Gives its body one random shove, never downwards, and a random spin each time it is enabled.
class RandomForce : public vb::Component {
public:
    static constexpr float cForce = 100.0f;
    static constexpr float cSpin = 150.0f;

    void CheckData(std::vector<std::string>& problems) const override;
    void OnEnable() override;
};

}  // namespace Pellow
