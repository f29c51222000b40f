/*
 * Runs an endless routine from Start that flips the main texture's horizontal offset between 0 and
 * 0.5.
 */
#include "mechanics/UVAnimator.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace Pellow {

VB_COMPONENT(UVAnimator);

void UVAnimator::Serialize(vb::FieldIO& io) { io("blinkSpeed", blinkSpeed); }

void UVAnimator::CheckData(std::vector<std::string>& problems) const {
    if (!GetComponent<vb::MeshRenderer>()) problems.push_back("UVAnimator: no mesh renderer on its object to blink");
}

void UVAnimator::Start() {
    rend = GetComponent<vb::MeshRenderer>();
    vb::StartRoutine(this, Blink());
}

vb::Routine UVAnimator::Blink() {
    while (true) {
        // The exact comparison works because offset only ever holds these two values; the first
        // pass shows 0.5 at once, before any wait.
        offset = offset == 0.0f ? 0.5f : 0.0f;
        if (vb::MeshRenderer* r = rend.get(); r && r->material()) r->material()->SetMainTextureOffset({offset, 0});
        co_await vb::WaitForSeconds(blinkSpeed);
    }
}

}  // namespace Pellow
