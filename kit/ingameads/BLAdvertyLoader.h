#pragma once
#include "engine/core/Component.h"

namespace vb {
class Camera;
}

namespace Brightloop {

// Starts and stops the camera-measured network's SDK and gives it the camera that sees the placements.
class BLAdvertyLoader : public vb::Component {
public:
    void OnDestroy() override;

    void StartAdverty();
    // Adds the SDK's update loop and visibility check to the camera's object, once.
    void SetCamera(vb::Camera* camera);
    void OnAdPaid(double price);
    void OnBrowserOpened();
    void OnBrowserClosed();

private:
    bool _started = false;
    int _paid = 0;
    int _opened = 0;
    int _closed = 0;
};

}  // namespace Brightloop
