#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Pellow {

class SettingsToggleButton;

// The holder of the Apple sign-in toggle; there is no Apple sign-in on this platform.
class SignInWithApple : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;

private:
    vb::Ref<SettingsToggleButton> _appleSettingsToggle;
    bool _signedInWithApple = false;
};

}  // namespace Pellow
