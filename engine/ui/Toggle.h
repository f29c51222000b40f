#pragma once
#include "engine/ui/Graphic.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace vb {

class ToggleGroup;

// An on/off control; its graphic (the check mark) is shown while on. In a group, see ToggleGroup.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    void Serialize(FieldIO& io) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnPointerClick(PointerEventData&) override;

    bool isOn() const { return _isOn; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return _group.get(); }
    void SetGroup(ToggleGroup* g);
    Graphic* graphic() const { return _graphic.get(); }
    void SetGraphic(Graphic* g) {
        _graphic = g;
        UpdateGraphic();
    }

    UIEvent<bool> onValueChanged;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateGraphic();

    bool _isOn = true;
    Ref<ToggleGroup> _group;
    Ref<Graphic> _graphic;
};

}  // namespace vb
