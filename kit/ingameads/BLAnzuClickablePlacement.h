#pragma once
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"

namespace vb {
class GameObject;
class Image;
}  // namespace vb
namespace vb::hosted {
class AnzuAnimatedTexture;
}

namespace Brightloop {

enum class ClickState { CS__IDLE = 0, CS__WAIT_RELEASE = 1 };
VB_ENUM_NAMES(ClickState, {ClickState::CS__IDLE, "CS__IDLE"}, {ClickState::CS__WAIT_RELEASE, "CS__WAIT_RELEASE"})

// Hold-to-click on a streamed advertisement texture: a press on this object (a ray from the main
// camera, at most 100 units) fills the spinner over clickDuration seconds; the click happens when it
// is full, while still held, or at the release when spinnerWaitForButtonUp is set. Leaving the object
// or letting go early clicks nothing.
class BLAnzuClickablePlacement : public vb::Component {
public:
    static constexpr float kMaxRayDistance = 100.0f;

    float clickDuration = 0.0f;
    vb::Ref<vb::GameObject> clickSpinner;
    bool spinnerWaitForButtonUp = false;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Update() override;

    ClickState clickState() const { return _clickState; }
    float fill() const { return _fill; }

private:
    bool PointerOnThis() const;
    void Interact();
    void ToIdle();

    ClickState _clickState = ClickState::CS__IDLE;
    vb::Ref<vb::Image> _fillObjectImage;
    float _fillStartTime = 0.0f;
    float _fill = 0.0f;
    vb::Ref<vb::hosted::AnzuAnimatedTexture> _animatedTexture;
};

}  // namespace Brightloop
