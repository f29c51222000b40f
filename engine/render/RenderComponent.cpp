/*
 * Keeps the list of enabled renderers that all() hands out: OnEnable appends, while OnDisable and
 * the destructor remove. The _registered flag stops a component from being listed twice.
 */
#include "engine/render/RenderComponent.h"

#include <algorithm>

#include "engine/core/FieldIO.h"

namespace vb {

namespace {
std::vector<RenderComponent*>& Registry() {
    static std::vector<RenderComponent*> list;
    return list;
}
void Unregister(RenderComponent* c) {
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}
}  // namespace

RenderComponent::~RenderComponent() {
    // Covers a component destroyed while still enabled, which would otherwise leave a dangling
    // pointer in the list.
    if (_registered) Unregister(this);
}

void RenderComponent::OnEnable() {
    if (!_registered) Registry().push_back(this);
    _registered = true;
}

void RenderComponent::OnDisable() {
    if (_registered) Unregister(this);
    _registered = false;
}

void RenderComponent::Serialize(FieldIO& io) {
    io("castShadows", _castShadows);
    io("receiveShadows", _receiveShadows);
}

const std::vector<RenderComponent*>& RenderComponent::all() { return Registry(); }

}  // namespace vb
