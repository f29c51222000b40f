#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace vb {

class GameObject;
class Text;

// A control that shows one of several options and, when tapped, a list of them to choose from. The
// list is the object `list`; each option is a copy of `itemTemplate` (a child of the list holding a
// Button and, in it, a Text), made when the list opens. Choosing an option closes the list and sets
// the value; onValueChanged hears each change of value.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    void Serialize(FieldIO& io) override;
    void OnPointerClick(PointerEventData&) override { Press(); }
    // A tap: opens the list, or closes it when it shows.
    void Press();

    int value() const { return _value; }
    // Clamped to the options; raises onValueChanged when the value changes.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    const std::vector<std::string>& options() const { return _options; }
    void SetOptions(std::vector<std::string> options);
    // The parts a scene sets: the caption showing the chosen option, the list and its row template.
    void SetCaptionText(Text* caption) {
        _captionText = caption;
        RefreshCaption();
    }
    void SetList(GameObject* list) { _list = list; }
    void SetItemTemplate(GameObject* item, float itemHeight) {
        _itemTemplate = item;
        _itemHeight = itemHeight;
    }
    void Show();
    void Hide();
    bool IsExpanded() const;
    // The option rows made by the last Show, in order.
    const std::vector<Ref<GameObject>>& Items() const { return _items; }

    UIEvent<int> onValueChanged;

private:
    void RefreshCaption();

    std::vector<std::string> _options;
    int _value = 0;
    Ref<Text> _captionText;
    Ref<GameObject> _list;
    Ref<GameObject> _itemTemplate;
    float _itemHeight = 100;
    std::vector<Ref<GameObject>> _items;
};

}  // namespace vb
