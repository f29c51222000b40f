#pragma once
#include "engine/core/Component.h"

namespace Pellow {

// The game's side of one in-game advertisement placement: forwards a click to the network's own
// placement and records every gesture on an advertisement, so that the in-level screen can ignore the
// tap that belongs to it. Needs an InGameAdPressRelease on the same object to see anything.
class InGameAdPlacementHandler : public vb::Component {
public:
    void Awake() override { OnCreated(); }
    void OnDestroy() override;

    virtual void OnCreated();
    virtual void OnObjectClicked();
    virtual void OnObjectPressed();

private:
    int _clicked = 0, _pressed = 0;
};

}  // namespace Pellow
