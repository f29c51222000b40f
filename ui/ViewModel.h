#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace vb {
class RectTransform;
}

namespace Pellow {

// A screen of the interface. Screens are authored in interface scenes and moved into the view stack
// at start-up; showing switches the screen's object on, hiding switches it off.
class ViewModel : public vb::Component {
public:
    void Awake() override;

    virtual void Show() { gameObject()->SetActive(true); }
    virtual void Hide() { gameObject()->SetActive(false); }

    vb::RectTransform* RectTransform() const { return _rectTransform; }

protected:
    vb::RectTransform* _rectTransform = nullptr;
};

}  // namespace Pellow
