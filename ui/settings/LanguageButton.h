/*
 * Declares a button that is reused for whichever language Init gives it, so its name, code and
 * popup are run-time state and not part of the serialized fields.
 */
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace vb {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace vb

namespace Pellow {

class FlagImage;
class LanguagePopupViewModel;

// One language of the language popup: its translated name, its flag, a tint when it is current.
class LanguageButton : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    // May be called again to bind the button to another language; popup may be null, and a press
    // then skips the redraw and the closing.
    void Init(const std::string& languageName, LanguagePopupViewModel* popup);
    void OnPressed();
    void UpdateButtonColours();

    bool ActiveButton() const { return _activeButton; }
    const std::string& LanguageName() const { return _languageName; }
    const std::string& LanguageCode() const { return _languageCode; }
    vb::Image* ButtonImage() const { return _buttonImage.get(); }
    void SetButtonImage(vb::Image* image);
    vb::Text* ButtonText() const { return _buttonText.get(); }
    FlagImage* Flag() const { return _flagImage.get(); }
    vb::Button* Button() const { return _button.get(); }
    const vb::Color& OnColour() const { return _on; }
    const vb::Color& OffColour() const { return _off; }
    vb::RectTransform* Rect() const;

private:
    vb::Ref<vb::Text> _buttonText;
    vb::Ref<vb::Image> _buttonImage;
    vb::Ref<FlagImage> _flagImage;
    vb::Ref<vb::Button> _button;
    vb::Color _on{1.0f, 0.54f, 0.12f, 1};
    vb::Color _off{0.17f, 0.23f, 0.42f, 1};
    // Holds the result of the last UpdateButtonColours, so it can be out of date between a
    // language change and that call. The popup reads it to find the button to scroll to.
    bool _activeButton = false;
    std::string _languageName;
    // Derived from _languageName in Init; this is the value that a press applies and saves.
    std::string _languageCode;
    vb::Ref<LanguagePopupViewModel> _languagePopupViewModel;
};

}  // namespace Pellow
