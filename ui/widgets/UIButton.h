#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class Button;
class Graphic;
class Image;
class Text;
}  // namespace vb

namespace Pellow {

// A button and its parts, as the dropdowns hand them out.
class UIButton : public vb::Component {
public:
    enum class Color { Grey = 0, Green = 1, Red = 2, Orange = 3 };

    void Serialize(vb::FieldIO& io) override;
    vb::Text* ButtonText() const { return _buttonText.get(); }
    vb::Button* Button() const { return _button.get(); }

private:
    vb::Ref<vb::Text> _buttonText;
    vb::Ref<vb::Button> _button;
    vb::Ref<vb::Image> _image;
    vb::Ref<vb::Graphic> _shadow;
    vb::Ref<vb::Graphic> _outline;
};

}  // namespace Pellow
