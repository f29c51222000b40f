/*
 * Declares a button tied to one quality, which is read with the other serialized fields, while the
 * popup it reports to is handed over at run time by Init.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "rendering/GraphicsQuality.h"

namespace vb {
class Button;
class Image;
class Text;
}  // namespace vb

namespace Pellow {

class GraphicsPopupViewModel;

// One quality of the graphics popup: its name (marked when recommended) and a tint when in force.
class GraphicsButton : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    void Init(GraphicsPopupViewModel* popup);
    void AddRecommendedText();
    void OnPressed();
    void UpdateButtonStates();

    GraphicsQuality Quality() const { return _buttonGraphicsQuality; }
    vb::Text* ButtonText() const { return _buttonText.get(); }
    vb::Image* ButtonImage() const { return _buttonImage.get(); }
    vb::Button* Button() const { return _button.get(); }
    const vb::Color& OnColour() const { return _on; }
    const vb::Color& OffColour() const { return _off; }

private:
    GraphicsQuality _buttonGraphicsQuality = GraphicsQuality::Low;
    vb::Ref<vb::Text> _buttonText;
    vb::Ref<vb::Image> _buttonImage;
    vb::Ref<vb::Button> _button;
    // The tint while this quality is in force; _off is used otherwise. Both are defaults that
    // Serialize can replace.
    vb::Color _on{1.0f, 0.54f, 0.12f, 1};
    vb::Color _off{0.17f, 0.23f, 0.42f, 1};
    // Set by Init; while it is null, a press still sets the quality but refreshes no tints.
    vb::Ref<GraphicsPopupViewModel> _graphicsPopupViewmodel;
};

}  // namespace Pellow
