#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Pellow {

// Sits on a hidden button: three presses within 1.2 s open the developer options panel. Exists only
// where developer tools are allowed (--developer, or a developer build); elsewhere the button it sits
// on is taken away as the scene starts, so a player's build has nothing to press.
class DisplayDebugger : public vb::Component {
public:
    static constexpr float cPressWindowSeconds = 1.2f;

    void Awake() override;
    void OnDestroy() override;
    void Serialize(vb::FieldIO& io) override;

    // One press of the hidden button.
    void OnClick();

    int buttonPressCount() const { return _buttonPressCount; }
    // A press window is open.
    bool check() const { return _check; }

private:
    vb::Routine CloseWindowLater();

    int _buttonPressCount = 0;
    bool _check = false;
    vb::RoutineHandle _window;
    int _clickListener = 0;
};

}  // namespace Pellow
