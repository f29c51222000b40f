#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "kit/core/BLSingleton.h"

namespace vb {
class Camera;
}

namespace Brightloop {

// Starts the screen-measured network's SDK once for the process and tells each caller whether it
// initialised within 10 s.
class BLGadsmeSDKInitializer : public BLSingleton<BLGadsmeSDKInitializer> {
public:
    static constexpr float kTimeLimit = 10.0f;

    vb::Ref<vb::Camera> mainCamera;

    void Initialize(std::function<void(bool)> callback);
    bool initializationRequested() const { return _initializationRequested; }

private:
    vb::Routine WaitForInitialization(std::function<void(bool)> callback);

    bool _initializationRequested = false;
};

}  // namespace Brightloop
