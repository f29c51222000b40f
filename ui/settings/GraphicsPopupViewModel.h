#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "ui/Popup.h"

namespace vb {
class Button;
}

namespace Pellow {

class GraphicsButton;

// The graphics popup: one button per quality (Ultra never offered), the one in force tinted.
class GraphicsPopupViewModel : public Popup {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Show() override;
    void UpdateStates();

    const std::vector<vb::Ref<GraphicsButton>>& Buttons() const { return _graphicsButtons; }
    GraphicsButton* UltraButton() const { return _ultraGraphicsButton.get(); }
    vb::Button* CloseButton() const { return _closeButton.get(); }

private:
    vb::Ref<GraphicsButton> _ultraGraphicsButton;
    std::vector<vb::Ref<GraphicsButton>> _graphicsButtons;
    vb::Ref<vb::Button> _closeButton;
};

}  // namespace Pellow
