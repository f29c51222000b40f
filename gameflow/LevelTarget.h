#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace Pellow {

// One link of a level's chain of aim points: every object that redirects the figure (and the start
// point) carries one, and its next link says where that object sends the figure. The chain ends at the
// level's final target (landing spot or hoop).
class LevelTarget : public vb::Component {
public:
    // Radius of the spheres that draw the link to the next target in the editor.
    static constexpr float cPathSphereRadius = 0.2f;
    // Distance between those spheres along the link.
    static constexpr float cPathSphereSpacing = 0.5f;

    vb::Transform* TargetTransform() const { return _targetTransform.get(); }
    LevelTarget* NextTarget() const { return _nextTarget.get(); }
    bool IsMovingLevelTarget() const { return _isMovingLevelTarget; }
    void SetIsMovingLevelTarget(bool moving) { _isMovingLevelTarget = moving; }

    void SwitchNextLevelTarget(LevelTarget* target) { _nextTarget = target; }
    void SwitchLevelTargetTransform(vb::Transform* target) { _targetTransform = target; }

    // The aim point for users that accept a target without its own aim transform: the transform's
    // position, else this object's position.
    vb::Vector3 AimPointOrOwnPosition() const;

    // Editor aid: when the debug configuration asks for it and a next target exists, a line of small
    // spheres from this aim point to the next one. Returns the number of spheres drawn.
    int DrawPathToNext() const;

    void Serialize(vb::FieldIO& io) override;

private:
    vb::Ref<vb::Transform> _targetTransform;
    vb::Ref<LevelTarget> _nextTarget;
    bool _isMovingLevelTarget = false;
};

}  // namespace Pellow
