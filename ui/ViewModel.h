#pragma once
#include "engine/core/Component.h"

namespace Pellow {

// A screen of the interface. Screens are authored in interface scenes and moved into the view stack
// at start-up.
class ViewModel : public vb::Component {
public:
    virtual void Show() { gameObject()->SetActive(true); }
    virtual void Hide() { gameObject()->SetActive(false); }
};

}  // namespace Pellow
