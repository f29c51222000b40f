#pragma once
#include "engine/core/Ref.h"
#include "kit/consent/BLGDPRDisplayAbstract.h"

namespace vb {
class Button;
class Toggle;
}  // namespace vb

namespace Brightloop {

// The popup with three choices (targeted advertising, analytics, age) and a confirm button. Flexible
// starts with every choice on and confirms any choice; ForceAccepting starts with them off and
// confirms only once all three are on.
class BLGdprDisplaySimple : public BLGDPRDisplayAbstract {
public:
    vb::Ref<vb::Button> confirmChoicesButton;
    vb::Ref<vb::Toggle> acceptTargetedAdvertising;
    vb::Ref<vb::Toggle> acceptAnalytics;
    vb::Ref<vb::Toggle> isAboveAgeLimit;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    bool Answerable() const override { return static_cast<bool>(confirmChoicesButton); }

protected:
    void OnShow() override;
    void PressAgree() override;
    // Enables confirm as the choices allow.
    virtual void UpdateConfirm();

private:
    void ReadToggles();
};

}  // namespace Brightloop
