#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"

namespace vb {
class RectTransform;
}

namespace Pellow {

// Lifts a view clear of the on-screen keyboard while it is open.
class RaiseUIOnKeyboard : public vb::Component {
public:
    static constexpr float cMargin = 25.0f;

    void Start() override;
    void RaiseKeyboard();
    void LowerKeyboard() { AdjustChatPositionForKeyboard(0); }
    // k: the keyboard's height in canvas units.
    void AdjustChatPositionForKeyboard(float k);
    // How far the view rises for a keyboard k high (0 when it clears it).
    float RaiseFor(float k) const;
    vb::Vector2 InitialAnchoredPosition() const { return _initialAnchoredPosition; }

private:
    vb::Routine RaiseRoutine();
    float CanvasBottomY(const vb::RectTransform* rect) const;

    vb::RectTransform* _container = nullptr;
    vb::RectTransform* _viewModelRect = nullptr;
    vb::Vector2 _initialAnchoredPosition;
};

}  // namespace Pellow
