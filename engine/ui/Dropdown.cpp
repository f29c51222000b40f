/*
 * Keeps a chosen index within a list of option strings and shows the choice through scene objects
 * held by Ref. A tap goes through Press to Show, which builds a row per option, or to Hide. A
 * row's button then calls Hide and SetValue on its dropdown. Value changes pass through
 * SetValueWithoutNotify, which clamps the index and refreshes the caption.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace vb {

VB_COMPONENT(Dropdown);

void Dropdown::Serialize(FieldIO& io) {
    Selectable::Serialize(io);
    io("options", _options);
    io("value", _value);
    io("captionText", _captionText);
    io("list", _list);
    io("itemTemplate", _itemTemplate);
    io("itemHeight", _itemHeight);
}

void Dropdown::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::SetValueWithoutNotify(int value) {
    // Empty options need their own case, since std::clamp is undefined when the upper bound (-1)
    // is below the lower (0). With three options, 7 becomes 2.
    _value = _options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(_options.size()) - 1);
    RefreshCaption();
}

void Dropdown::SetValue(int value) {
    const int before = _value;
    SetValueWithoutNotify(value);
    // Compares after clamping: with three options and value 2, SetValue(9) stays at 2 and raises
    // nothing.
    if (_value != before) onValueChanged.Invoke(_value);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    _options = std::move(options);
    SetValueWithoutNotify(_value);
}

bool Dropdown::IsExpanded() const { return _list && _list->activeSelf(); }

void Dropdown::Show() {
    if (!_list || !_itemTemplate) return;
    // Rows outlive Hide and are destroyed here on the next Show, so Items() still lists them while
    // the list is closed.
    for (auto& item : _items)
        if (item) DestroyImmediate(item.get());
    _items.clear();
    Transform* parent = _itemTemplate->transform()->parent();
    for (int i = 0; i < static_cast<int>(_options.size()); ++i) {
        GameObject* row = Instantiate(_itemTemplate.get(), parent);
        row->SetActive(true);
        // Keeps the template's x and stacks downward: at height 100, row 2 sits at y = -200.
        if (auto* rt = row->GetComponent<RectTransform>())
            rt->SetAnchoredPosition({rt->anchoredPosition().x, -_itemHeight * static_cast<float>(i)});
        if (auto* label = row->GetComponentInChildren<Text>(true)) label->SetText(_options[static_cast<size_t>(i)]);
        if (auto* button = row->GetComponent<Button>()) {
            // The listener holds a Ref, not a bare this, so a click after the dropdown is gone
            // does nothing.
            Ref<Dropdown> self(this);
            button->onClick.AddListener([self, i] {
                if (!self) return;
                // Hides before setting the value, so onValueChanged listeners already find the
                // list closed.
                self->Hide();
                self->SetValue(i);
            });
        }
        _items.emplace_back(row);
    }
    _list->SetActive(true);
}

void Dropdown::Hide() {
    if (_list) _list->SetActive(false);
}

void Dropdown::RefreshCaption() {
    if (_captionText && _value >= 0 && _value < static_cast<int>(_options.size()))
        _captionText->SetText(_options[static_cast<size_t>(_value)]);
}

}  // namespace vb
