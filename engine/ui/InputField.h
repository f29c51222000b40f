#pragma once
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace vb {

// A one-line text entry. Tapping it gives it the focus; typed characters go in at the caret,
// Backspace and Delete remove, the arrows, Home and End move the caret; Return ends the edit
// (onEndEdit), Escape ends it restoring the text it started with, and tapping elsewhere ends it too.
// Integer fields accept digits and a leading minus sign only. Works with Input's typed characters,
// so scripted and window typing are the same.
class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler {
public:
    enum class ContentType { Standard, IntegerNumber };

    void Serialize(FieldIO& io) override;
    void OnEnable() override;
    void Update() override;
    void OnPointerClick(PointerEventData&) override {}
    void OnSelect() override { ActivateInputField(); }
    void OnDeselect() override { DeactivateInputField(); }

    const std::string& text() const { return _text; }
    // Raises onValueChanged when the text changes (after the limit and content type apply).
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    int characterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int n) { _characterLimit = n; }
    ContentType contentType() const { return _contentType; }
    void SetContentType(ContentType t) { _contentType = t; }
    Text* textComponent() const { return _textComponent.get(); }
    void SetTextComponent(Text* t) { _textComponent = t; }
    Graphic* placeholder() const { return _placeholder.get(); }
    void SetPlaceholder(Graphic* g) { _placeholder = g; }

    bool isFocused() const { return _focused; }
    int caretPosition() const { return _caret; }  // byte index
    void SetCaretPosition(int p);
    void ActivateInputField();
    void DeactivateInputField();
    // Inserts typed text at the caret as a keyboard would.
    void ProcessText(const std::string& typed);

    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;

private:
    std::string Filter(const std::string& in, size_t insertAt) const;
    void Changed(bool notify);
    void UpdateLabel();

    std::string _text;
    int _characterLimit = 0;
    ContentType _contentType = ContentType::Standard;
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
    bool _focused = false;
    int _caret = 0;
    float _blink = 0;
    std::string _original;
};

VB_ENUM_NAMES(InputField::ContentType, {InputField::ContentType::Standard, "Standard"},
              {InputField::ContentType::IntegerNumber, "IntegerNumber"})

}  // namespace vb
