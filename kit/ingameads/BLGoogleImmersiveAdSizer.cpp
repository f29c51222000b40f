/*
 * Supplies the aspect ratio a placement requests and flattens the object it sits on.
 */
#include "kit/ingameads/BLGoogleImmersiveAdSizer.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "kit/ingameads/BLGoogleImmersiveAdSizer3D.h"
#include "kit/ingameads/BLGoogleImmersiveAdSizerCanvas.h"

namespace Brightloop {

VB_COMPONENT(BLGoogleImmersiveAdSizer);
// Scenes name the sizer of their placement's kind.
VB_COMPONENT(BLGoogleImmersiveAdSizer3D);
VB_COMPONENT(BLGoogleImmersiveAdSizerCanvas);

void BLGoogleImmersiveAdSizer::Serialize(vb::FieldIO& io) {
    io("adWidth", adWidth);
    io("adHeight", adHeight);
    io("AdAspectRatio", AdAspectRatio);
}

// Keeps x, which the placement reads as the advertisement's scale: (2, 3, 1) becomes (2, 0, 0).
// Once y and z are 0, nothing is written.
void BLGoogleImmersiveAdSizer::Update() {
    vb::Vector3 s = transform()->localScale();
    if (s.y != 0.0f || s.z != 0.0f) transform()->SetLocalScale(vb::Vector3(s.x, 0.0f, 0.0f));
}

}  // namespace Brightloop
