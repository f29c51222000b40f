/*
 * Edits one line of UTF-8 text while the field has the focus, and mirrors it into a Text and a
 * placeholder. Activation saves the starting text; from then on Update turns typed characters and
 * editing keys into changes of _text and _caret, until Return, Escape or lost interactability ends
 * the edit. Both typed and assigned text pass through Filter and then the character limit. The
 * caret is a byte index while the limit counts code points, so the helpers at the top step through
 * text by whole characters.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/ui/EventSystem.h"

namespace vb {

VB_COMPONENT(InputField);

namespace {
// Characters (not bytes) in UTF-8 text.
int CountCodepoints(const std::string& s) {
    int n = 0;
    for (size_t i = 0; i < s.size();) {
        Font::NextCodepoint(s, i);
        ++n;
    }
    return n;
}
// Backs over UTF-8 continuation bytes (10xxxxxx) to the start of the character before i. In "aé"
// (bytes 61 C3 A9), 3 steps to 2, a continuation byte, and then stops at 1.
size_t PreviousBoundary(const std::string& s, size_t i) {
    if (i == 0) return 0;
    --i;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}
// i is a copy, so NextCodepoint advances it here without touching the caller's index.
size_t NextBoundary(const std::string& s, size_t i) {
    if (i >= s.size()) return s.size();
    Font::NextCodepoint(s, i);
    return i;
}
}  // namespace

// Only settings and text are stored; focus, caret and the text saved for Escape belong to a
// running edit.
void InputField::Serialize(FieldIO& io) {
    Selectable::Serialize(io);
    io("text", _text);
    io("characterLimit", _characterLimit);
    io("contentType", _contentType);
    io("textComponent", _textComponent);
    io("placeholder", _placeholder);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

// Copies the accepted characters byte for byte, so multi-byte characters stay whole. insertAt is
// the byte index where the result will go.
std::string InputField::Filter(const std::string& in, size_t insertAt) const {
    std::string out;
    for (size_t i = 0; i < in.size();) {
        size_t start = i;
        uint32_t cp = Font::NextCodepoint(in, i);
        if (cp < 0x20 || cp == 0x7f) continue;  // no control characters in a one-line field
        if (_contentType == ContentType::IntegerNumber) {
            bool digit = cp >= '0' && cp <= '9';
            // A minus passes only as the first accepted character, at the very start, when the
            // text has none there yet: into an empty integer field "-12" stays "-12", but "1-2"
            // becomes "12".
            bool minus = cp == '-' && insertAt == 0 && out.empty() && (_text.empty() || _text[0] != '-');
            if (!digit && !minus) continue;
        }
        out.append(in, start, i - start);
    }
    return out;
}

void InputField::SetText(const std::string& text) {
    std::string before = _text;
    SetTextWithoutNotify(text);
    // Compares the stored results, so a text that filters or shortens to the current one raises
    // nothing.
    if (_text != before) onValueChanged.Invoke(_text);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    std::string old = _text;
    // Cleared before filtering because Filter looks at _text: replacing "-5" by "-7" would
    // otherwise drop the new minus.
    _text.clear();
    std::string filtered = Filter(text, 0);
    // A limit of 0 or less means no limit. The loop counts characters, so a limit of 2 keeps "aé"
    // of "aéb", which is three bytes.
    if (_characterLimit > 0) {
        std::string limited;
        int n = 0;
        for (size_t i = 0; i < filtered.size() && n < _characterLimit; ++n) {
            size_t start = i;
            Font::NextCodepoint(filtered, i);
            limited.append(filtered, start, i - start);
        }
        filtered = limited;
    }
    _text = filtered;
    _caret = std::min(_caret, static_cast<int>(_text.size()));
    UpdateLabel();
}

void InputField::SetCaretPosition(int p) {
    _caret = std::clamp(p, 0, static_cast<int>(_text.size()));
    _blink = 0;
    UpdateLabel();
}

void InputField::ActivateInputField() {
    if (_focused || !IsInteractable()) return;
    // Set before the object is selected: OnSelect calls this method again, and the check above
    // then ends that second call.
    _focused = true;
    _original = _text;
    _caret = static_cast<int>(_text.size());
    _blink = 0;
    if (EventSystem::current().currentSelectedGameObject() != gameObject())
        EventSystem::current().SetSelectedGameObject(gameObject());
    UpdateLabel();
}

// The focus flag is cleared before the selection, so a call back through OnDeselect returns at
// once and onEndEdit is raised once per edit.
void InputField::DeactivateInputField() {
    if (!_focused) return;
    _focused = false;
    if (EventSystem::current().currentSelectedGameObject() == gameObject())
        EventSystem::current().SetSelectedGameObject(nullptr);
    UpdateLabel();
    onEndEdit.Invoke(_text);
}

void InputField::ProcessText(const std::string& typed) {
    std::string add = Filter(typed, static_cast<size_t>(_caret));
    if (_characterLimit > 0) {
        // With limit 5 and "abcd" present, room is 1 and typing "xy" adds only "x". Text already
        // over the limit gives a negative room and takes nothing.
        int room = _characterLimit - CountCodepoints(_text);
        std::string limited;
        for (size_t i = 0; i < add.size() && room > 0; --room) {
            size_t start = i;
            Font::NextCodepoint(add, i);
            limited.append(add, start, i - start);
        }
        add = limited;
    }
    if (add.empty()) return;
    _text.insert(static_cast<size_t>(_caret), add);
    _caret += static_cast<int>(add.size());
    Changed(true);
}

void InputField::Changed(bool notify) {
    _blink = 0;
    UpdateLabel();
    // Listeners run last, when the label already shows the new text.
    if (notify) onValueChanged.Invoke(_text);
}

void InputField::UpdateLabel() {
    if (Text* t = _textComponent.get()) {
        t->SetText(_text);
        t->SetSupportRichText(false);
        // -1 stands for no caret. A focused field shows it during the first half of each
        // one-second blink cycle, which is why edits and caret moves reset _blink to 0.
        t->SetCaret(_focused ? _caret : -1, _focused && _blink < 0.5f);
    }
    if (Graphic* p = _placeholder.get()) p->SetEnabled(_text.empty() && !_focused);
}

void InputField::Update() {
    if (!_focused) return;
    // A field that stops being interactable during an edit ends it and keeps what was typed so
    // far.
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    _blink += Time::unscaledDeltaTime();
    if (_blink > 1.0f) _blink -= 1.0f;
    // Checked before the typed characters, so those of the same frame are dropped. Listeners get
    // the restored text through onValueChanged, then through onEndEdit.
    if (Input::GetKeyDown(KeyCode::Escape)) {
        _text = _original;
        _caret = static_cast<int>(_text.size());
        onValueChanged.Invoke(_text);
        DeactivateInputField();
        return;
    }
    if (!Input::inputString().empty()) ProcessText(Input::inputString());
    // Read after ProcessText, which moves the caret past what it inserted.
    size_t c = static_cast<size_t>(_caret);
    if (Input::GetKeyDown(KeyCode::Backspace) && c > 0) {
        size_t prev = PreviousBoundary(_text, c);
        _text.erase(prev, c - prev);
        _caret = static_cast<int>(prev);
        Changed(true);
    }
    if (Input::GetKeyDown(KeyCode::Delete) && c < _text.size()) {
        _text.erase(c, NextBoundary(_text, c) - c);
        Changed(true);
    }
    if (Input::GetKeyDown(KeyCode::LeftArrow)) SetCaretPosition(static_cast<int>(PreviousBoundary(_text, static_cast<size_t>(_caret))));
    if (Input::GetKeyDown(KeyCode::RightArrow)) SetCaretPosition(static_cast<int>(NextBoundary(_text, static_cast<size_t>(_caret))));
    if (Input::GetKeyDown(KeyCode::Home)) SetCaretPosition(0);
    if (Input::GetKeyDown(KeyCode::End)) SetCaretPosition(static_cast<int>(_text.size()));
    // Handled last, so characters typed in the same frame are part of the text given to onEndEdit.
    if (Input::GetKeyDown(KeyCode::Return)) {
        DeactivateInputField();
        return;
    }
    UpdateLabel();
}

}  // namespace vb
