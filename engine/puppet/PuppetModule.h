#pragma once
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"

namespace vb {

class Puppet;

// Runs the puppets' muscles and pins each physics step, after the components' FixedUpdate (where
// figure code sets springs and weights) and before the physics world simulates (Order 40 < 50).
class PuppetModule final : public EngineModule {
public:
    int Order() const override { return 40; }
    void FixedStep() override;
    void OnEngineReset() override { _puppets.clear(); }

    void Register(Puppet* puppet);
    void Unregister(Puppet* puppet);

private:
    std::vector<Ref<Puppet>> _puppets;
};

}  // namespace vb
