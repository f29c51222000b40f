/*
 * Moves the main texture's offset on each fixed step, working it out from the running time instead
 * of adding up steps, so no error builds up.
 */
#include "gameflow/WormholeUVScroller.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace Pellow {

VB_COMPONENT(WormholeUVScroller);

void WormholeUVScroller::Serialize(vb::FieldIO& io) {
    io("tunnelTextureTwist", tunnelTextureTwist);
    io("tunnelTextureSpeed", tunnelTextureSpeed);
    io("tunnelMeshAnimSpeed", tunnelMeshAnimSpeed);
    io("tunnel", _tunnel);
    io("scroll", scroll);
}

vb::MeshRenderer* WormholeUVScroller::Renderer() const { return GetComponent<vb::MeshRenderer>(); }

void WormholeUVScroller::Start() {
    // Nothing to scroll without a renderer on this object.
    if (!Renderer()) SetEnabled(false);
}

void WormholeUVScroller::FixedUpdate() {
    // Switching off freezes the texture at its last offset; switching on again jumps to the offset
    // for the current time.
    if (!scroll) return;
    vb::MeshRenderer* renderer = Renderer();
    vb::Material* material = renderer ? renderer->material() : nullptr;
    if (!material) return;
    const float t = vb::Time::time();
    // With the default speeds, t = 10 gives an offset of (-1, -10).
    material->SetMainTextureOffset(vb::Vector2(t * tunnelTextureTwist, t * tunnelTextureSpeed));
}

}  // namespace Pellow
