#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Pellow {

// A start-up stand-in: before the first frame it waits a second and loads the scene with build index 1.
// Does nothing where developer tools are not allowed.
class Test : public vb::Component {
public:
    static constexpr float cDelaySeconds = 1.0f;
    void Start() override;

private:
    vb::Routine LoadLater();
};

}  // namespace Pellow
