/*
 * Keeps the registered puppets, each listed once, and steps the enabled, initiated ones every
 * physics step, dropping references that have become null.
 */
#include "engine/puppet/PuppetModule.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/puppet/Puppet.h"

namespace vb {

void PuppetModule::Register(Puppet* puppet) {
    for (auto& p : _puppets)
        if (p.get() == puppet) return;
    _puppets.emplace_back(puppet);
}

void PuppetModule::Unregister(Puppet* puppet) {
    std::erase_if(_puppets, [puppet](const Ref<Puppet>& p) { return !p || p.get() == puppet; });
}

void PuppetModule::FixedStep() {
    std::erase_if(_puppets, [](const Ref<Puppet>& p) { return !p; });
    if (_puppets.empty()) return;
    // Looping over a copy lets a step register or unregister puppets without invalidating the
    // iteration.
    auto puppets = _puppets;
    float dt = Time::fixedDeltaTime();
    for (auto& ref : puppets)
        if (Puppet* p = ref.get(); p && p->isActiveAndEnabled() && p->initiated())
            Engine::Guarded(p, "FixedStep", [&] { p->FixedStepUpdate(dt); });
}

}  // namespace vb
