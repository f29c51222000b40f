#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace vb {
class Button;
class Image;
class LocalizedText;
}  // namespace vb

namespace Pellow {

// The two-state button of the settings screen: a tint and a label term for on, off and error.
class SettingsToggleButton : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    void OnPressed();
    void ChangeButtonColour();
    void ShowActive();
    void ShowInActive();
    void ShowError();
    // Replaces each key by its translation (the game keeps the keys as terms).
    void Init();

    bool Toggled() const { return _toggled; }
    vb::Button* Button() const { return _button.get(); }
    vb::Image* Image() const { return _image.get(); }
    vb::LocalizedText* Label() const { return _textLocalize.get(); }
    const std::string& OnKey() const { return _onKey; }
    const std::string& OffKey() const { return _offKey; }
    const std::string& ErrorKey() const { return _errorKey; }

    vb::Event<bool> OnToggled;

private:
    void Apply(const vb::Color& tint, const std::string& term);

    vb::Ref<vb::Button> _button;
    vb::Ref<vb::LocalizedText> _textLocalize;
    vb::Ref<vb::Image> _image;
    vb::Color _on{0.2f, 0.75f, 0.3f, 1};
    vb::Color _off{0.35f, 0.38f, 0.45f, 1};
    vb::Color _error{0.85f, 0.25f, 0.2f, 1};
    std::string _onKey = "on";
    std::string _offKey = "off";
    std::string _errorKey = "error";
    bool _toggled = false;
};

}  // namespace Pellow
