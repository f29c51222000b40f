#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Pellow {

// The recording mode of developer builds: a button on a canvas of its own toggles `hide`; while it is
// set the in-level screen hides its remotely placed buttons, for clean footage.
class CreativeBuild : public vb::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    void Serialize(vb::FieldIO& io) override;

    // Bound to the canvas button.
    void Hide_UI();
    bool Hide() const { return hide; }
    // The last created recording mode (nothing once it is gone).
    static CreativeBuild* Instance();

private:
    bool hide = false;
    vb::Ref<vb::GameObject> canvas_btn;
};

}  // namespace Pellow
