/*
 * Answers direction queries in two steps, first the spline parameter between 0 and 1, then the
 * tangent at that parameter.
 */
#include "gameflow/LevelSpline.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(LevelSpline);

vb::Vector3 LevelSpline::GetForwardFromWorldPosition(const vb::Vector3& position) const {
    return _splineComptuter.Tangent(_splineComptuter.Project(position, 0.0f, 1.0f));
}

void LevelSpline::Serialize(vb::FieldIO& io) { io("_splineComptuter", _splineComptuter); }

}  // namespace Pellow
