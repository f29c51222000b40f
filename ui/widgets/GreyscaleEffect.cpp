/*
 * Enabling stores the colour of each graphic found under the object and puts its grey in place;
 * disabling writes the stored colours back.
 */
#include "ui/widgets/GreyscaleEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace Pellow {

VB_COMPONENT(GreyscaleEffect);

vb::Color GreyscaleEffect::Grey(const vb::Color& c) {
    // The weights add up to 1, so white stays white.
    float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {y, y, y, c.a};
}

void GreyscaleEffect::OnEnable() {
    _saved.clear();
    for (vb::Graphic* g : gameObject()->GetComponentsInChildren<vb::Graphic>(true)) {
        // Stored before the overwrite, as the grey cannot be turned back into the colour.
        _saved.push_back({vb::Ref<vb::Graphic>(g), g->color()});
        g->SetColor(Grey(g->color()));
    }
}

void GreyscaleEffect::OnDisable() {
    for (Saved& s : _saved)
        if (s.graphic) s.graphic->SetColor(s.color);
    _saved.clear();
}

}  // namespace Pellow
