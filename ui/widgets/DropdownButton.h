#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace vb {
class GameObject;
}

namespace Pellow {

// A button that opens a container until the next release of a touch anywhere.
class DropdownButton : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void OnDisable() override;
    void OnPressed();
    vb::GameObject* Container() const { return _dropdownContainer.get(); }

private:
    vb::Routine CloseOnRelease();
    vb::Ref<vb::GameObject> _dropdownContainer;
};

}  // namespace Pellow
