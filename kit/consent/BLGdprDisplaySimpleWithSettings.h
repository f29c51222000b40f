#pragma once
#include "engine/core/Ref.h"
#include "kit/consent/BLGdprDisplaySimple.h"

namespace vb {
class GameObject;
}

namespace Brightloop {

// The popup that opens on one Agree button, with a Settings button that leads to the three choices;
// an overlay covers the confirm button exactly while it is disabled.
class BLGdprDisplaySimpleWithSettings : public BLGdprDisplaySimple {
public:
    vb::Ref<vb::GameObject> confirmButtonOverlay;
    vb::Ref<vb::GameObject> firstFrame;
    vb::Ref<vb::GameObject> secondFrame;
    vb::Ref<vb::Button> AgreeButton;
    vb::Ref<vb::Button> SettingsButton;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    // It opens on its first frame when it has one: Agree answers there, or Settings leads to confirm.
    bool Answerable() const override;

protected:
    void OnShow() override;
    void PressAgree() override;
    void UpdateConfirm() override;
};

}  // namespace Brightloop
