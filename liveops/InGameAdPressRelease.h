#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace vb {
class Collider;
}

namespace Pellow {

// Turns the pointer into a press and a click on one in-game advertisement object, by a ray from the
// main camera. A click is a press on the object and a release over it within `releaseTimeout` seconds
// and `distanceRadius` pixels of the press; sliding off the object while holding cancels it.
class InGameAdPressRelease : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Update() override;
    void RestClick() { _clickInProgress = false; }

    vb::Event<> ObjectClicked;
    vb::Event<> ObjectPressed;

    bool canInteract = true;
    // When set, hits on this collider's object count instead of the own object.
    vb::Ref<vb::Collider> differentCollider;
    float distanceRadius = 40.0f;
    float releaseTimeout = 0.55f;

    bool clickInProgress() const { return _clickInProgress; }

private:
    bool PointerOnTarget() const;

    float _timeoutTimer = 0.0f;
    bool _clickInProgress = false;
    vb::Vector2 _clickPosition{0, 0};
};

}  // namespace Pellow
