#pragma once
#include "engine/core/Component.h"

namespace vb {
class RectTransform;
}

namespace Pellow {

// A toast that slides in from above its place and back out.
class Notification : public vb::Component {
public:
    static constexpr float cSlideSeconds = 0.5f;

    // Switches the toast on at (0, yDistance) and slides it to (0, -yDistance).
    virtual void Show(float yDistance);
    // Slides it to (0, 70), then switches it off.
    virtual void Hide();
    bool Showing() const { return _showing; }

protected:
    vb::RectTransform* Rect() const;
    bool _showing = false;
};

}  // namespace Pellow
