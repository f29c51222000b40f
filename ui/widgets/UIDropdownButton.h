#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/widgets/UIButton.h"

namespace vb {
class GameObject;
}

namespace Pellow {

// A dropdown with a fixed set of buttons handed out in order; it opens with a pop and closes at the
// end of the next tap anywhere.
class UIDropdownButton : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void OnDisable() override;

    void Init();
    void ShowButton(const std::string& label, UIButton::Color color, std::function<void()> callback);
    void OnPressed();
    int ButtonsUsed() const { return _buttonsUsed; }
    vb::GameObject* Container() const { return _dropdownContainer.get(); }
    void SetParts(vb::GameObject* container, std::vector<UIButton*> buttons);

private:
    vb::Routine WaitForTouch();
    vb::Ref<vb::GameObject> _dropdownContainer;
    std::vector<vb::Ref<UIButton>> _dropdownButtons;
    int _buttonsUsed = 0;
};

}  // namespace Pellow
