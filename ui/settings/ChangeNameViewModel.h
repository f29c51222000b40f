#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "foundation/errors/PellowError.h"
#include "foundation/shared/DisplayNameRules.h"
#include "ui/Popup.h"

namespace vb {
class Button;
class InputField;
class Text;
}  // namespace vb

namespace Pellow {

class ProfileService;
class UIService;

// The popup in which the player changes the display name others see: the name is checked on the
// device, sent to the backend, and kept in the read-only save record once the backend took it.
class ChangeNameViewModel : public Popup {
public:
    // Lengths count UTF-16 code units.
    static constexpr int cMinLength = DisplayNameRules::cMinLength;
    static constexpr int cMaxLength = DisplayNameRules::cMaxLength;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnEnable() override;

    void Show() override;
    void InputCheck();
    void ConfirmName();
    void ValidateName(const std::string& name);
    void OnSuccessNameChange();
    void OnFailNameChange(const PellowError& error);

    // Every UTF-16 unit of the text is a letter (Lu, Ll, Lt, Lm, Lo) or a decimal digit (Nd); so a
    // character outside the basic plane (a surrogate pair) fails. An empty text passes.
    static bool IsLettersAndDigits(const std::string& utf8);
    static int Utf16Length(const std::string& utf8);
    // The term of the first rule the name breaks against the stored name; empty when it keeps all.
    static std::string BrokenRule(const std::string& name, const std::string& storedName);

    vb::InputField* NameInputField() const { return _nameInputField.get(); }
    vb::Button* ConfirmButton() const { return _confirmButton.get(); }
    const std::string& NewName() const { return _newName; }

private:
    std::string StoredName() const;

    vb::Ref<vb::Text> _panelTitle;
    vb::Ref<vb::Text> _panelBody;
    vb::Ref<vb::Text> _confirmButtonText;
    vb::Ref<vb::Button> _confirmButton;
    vb::Ref<vb::InputField> _nameInputField;
    vb::Ref<vb::Button> _closeButton;
    std::string _newName;
    bool _isAlphaNumeric = false;
    std::string _localizedTitle;
    std::string _localizedBody;
    ProfileService* _profileService = nullptr;
    UIService* _uiManager = nullptr;
};

}  // namespace Pellow
