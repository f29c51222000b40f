/*
 * Resolves aim points along a chain of targets and, if the debug configuration asks for it, draws
 * the link to the next one.
 */
#include "gameflow/LevelTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Draw.h"
#include "foundation/config/ConfigFinder.h"

namespace Pellow {

VB_COMPONENT(LevelTarget);

vb::Vector3 LevelTarget::AimPointOrOwnPosition() const {
    if (vb::Transform* t = _targetTransform.get()) return t->position();
    return transform()->position();
}

int LevelTarget::DrawPathToNext() const {
    LevelTarget* next = _nextTarget.get();
    if (!next) return 0;
    ConfigFinder* finder = ConfigFinder::Instance();
    ::Pellow::DebugConfig* debug = finder ? finder->DebugConfig() : nullptr;
    if (!debug || !debug->DrawLevelTargetPath) return 0;
    vb::Vector3 from = AimPointOrOwnPosition(), to = next->AimPointOrOwnPosition();
    // Rounding up keeps the gap at or below the spacing: a distance of 1.2 gives 2.4, so 3 steps
    // and 4 spheres 0.4 apart. At least one step avoids dividing by zero when both points
    // coincide.
    int steps = std::max(1, static_cast<int>(std::ceil((to - from).magnitude() / cPathSphereSpacing)));
    for (int i = 0; i <= steps; ++i)
        vb::Draw::WireSphere(vb::Vector3::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(steps)),
                             cPathSphereRadius, vb::Color::yellow());
    return steps + 1;
}

void LevelTarget::Serialize(vb::FieldIO& io) {
    io("_targetTransform", _targetTransform);
    io("_nextTarget", _nextTarget);
    io("_isMovingLevelTarget", _isMovingLevelTarget);
}

}  // namespace Pellow
