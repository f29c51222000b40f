#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/GameObject.h"

namespace vb {
class MeshRenderer;
}

namespace Pellow {

// Scrolls and twists the tunnel's texture of the wormhole while `scroll` is on.
class WormholeUVScroller : public vb::Component {
public:
    float tunnelTextureTwist = -0.1f;
    float tunnelTextureSpeed = -1.0f;
    float tunnelMeshAnimSpeed = 1.0f;
    bool scroll = true;

    void Start() override;
    void FixedUpdate() override;
    void Serialize(vb::FieldIO& io) override;

    // Toggles the scrolling.
    void DoActivateTrigger() { scroll = !scroll; }

private:
    vb::Ref<vb::GameObject> _tunnel;
    vb::MeshRenderer* Renderer() const;
};

}  // namespace Pellow
