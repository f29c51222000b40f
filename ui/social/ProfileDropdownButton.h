#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace vb {
class Button;
}

namespace Pellow {

class PellowProfile;
class ProfileDropdownOptions;

// The profile popup's options button: opens the options panel, which closes again at the next
// release of the pointer after the press that opened it.
class ProfileDropdownButton : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnDisable() override;

    void Init(std::shared_ptr<PellowProfile> profile);
    void OnPressed();
    vb::Routine WaitForTouch();
    ProfileDropdownOptions* Options() const { return _profileDropdownOptions.get(); }

private:
    vb::Ref<ProfileDropdownOptions> _profileDropdownOptions;
    vb::Ref<vb::Button> _button;
    std::shared_ptr<PellowProfile> _pellowProfile;
};

}  // namespace Pellow
