/*
 * Passes the portal view settings through FieldIO, each under its own name, so a renamed string no
 * longer matches data stored under the old one.
 */
#include "rendering/PortalSceneRenderer.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(PortalSceneRenderer);

void PortalSceneRenderer::Serialize(vb::FieldIO& io) {
    io("_sceneViewTexture", _sceneViewTexture);
    io("_portal", _portal);
    io("_recursionLimit", _recursionLimit);
    io("_nearClipOffset", _nearClipOffset);
    io("_nearClipLimit", _nearClipLimit);
    io("_scenePortalRenderMaterial", _scenePortalRenderMaterial);
}

}  // namespace Pellow
