#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace vb {
class LineRenderer;
}

namespace Pellow {

// Draws the arc the figure would fly if it jumped now, while it leans.
class CharacterLeanHelper : public vb::Component {
public:
    void Init() {}
    // The arc of a launch from `startPosition` along `direction` x `jumpForce`, from 1.5 units out.
    void ShowLeanHelper(const vb::Vector3& startPosition, const vb::Vector3& direction, float jumpForce);
    void HideLeanHelper();
    // The predicted points the curve passes through (the near ones left out).
    const std::vector<vb::Vector3>& ControlPoints() const { return _controlPoints; }
    // Every point of the curve as drawn.
    const std::vector<vb::Vector3>& CurvePoints() const { return _curvePoints; }

private:
    vb::LineRenderer* Line();

    std::vector<vb::Vector3> _controlPoints;
    std::vector<vb::Vector3> _curvePoints;
};

}  // namespace Pellow
