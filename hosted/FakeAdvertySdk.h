#pragma once
#include <memory>
#include <vector>

#include "hosted/AdvertySdk.h"

namespace vb::hosted {

// A scriptable network for tests: each enabled placement registers (and then activates, unless told
// not to), fails to register, or hears nothing. Tests raise paid and browser events themselves.
class FakeAdvertySdk : public AdvertySdk {
public:
    enum class RegisterAnswer { Registered, Failed, Silence };

    RegisterAnswer registerAnswer = RegisterAnswer::Registered;
    bool activate = true;

    void Install() { SetInstance(this); }
    void Reset();
    const std::vector<std::shared_ptr<Placement>>& placements() const { return _placements; }
    void SetPlacementActive(Placement& placement, bool active) { SetActive(placement, active); }

    void EnablePlacement(const std::shared_ptr<Placement>& placement) override;

private:
    std::vector<std::shared_ptr<Placement>> _placements;
};

}  // namespace vb::hosted
