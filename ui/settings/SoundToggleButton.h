#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Pellow {

class SettingsToggleButton;

// Gives the sound switch its start state.
class SoundToggleButton : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Start() override;

private:
    vb::Ref<SettingsToggleButton> _soundToggleButton;
};

}  // namespace Pellow
