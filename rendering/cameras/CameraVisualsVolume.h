#pragma once
#include "engine/core/Component.h"

namespace Pellow {

class GraphicsConfig;

// A box in a level that gives the game camera another look (fog, sky, ambient) while the camera is in it.
class CameraVisualsVolume : public vb::Component {
public:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void Serialize(vb::FieldIO& io) override;

    void SetVolumeConfig(GraphicsConfig* config) { _volumeConfig = config; }

private:
    GraphicsConfig* _volumeConfig = nullptr;
};

}  // namespace Pellow
