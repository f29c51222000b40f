/*
 * Predicts a launch arc, drops the points close to the start, smooths the rest into a curve and
 * gives that to a line renderer. The kept points and the curve are stored, so hiding can tell
 * whether anything is shown. The renderer is created on the first showing.
 */
#include "character/CharacterLeanHelper.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/LineRenderer.h"
#include "gameflow/TrajectoryPredictor.h"

namespace Pellow {

VB_COMPONENT(CharacterLeanHelper);

namespace {
constexpr float kArcSeconds = 3.0f;
constexpr float kArcStep = 0.1f;
constexpr float kNearCut = 1.5f;
constexpr int kSegmentsPerSpan = 4;
// The game view's width of 10 on its hundred-to-a-unit scale.
constexpr float kLineWidth = 0.1f;

// A uniform Catmull-Rom curve through the points, the ends repeated as their own tangents.
std::vector<vb::Vector3> CatmullRom(const std::vector<vb::Vector3>& p) {
    std::vector<vb::Vector3> out;
    if (p.size() < 2) return p;
    const int n = static_cast<int>(p.size());
    for (int i = 0; i + 1 < n; ++i) {
        // The indexes are clamped at both ends, so the first and last spans have the four points
        // the formula needs.
        const vb::Vector3& p0 = p[std::max(i - 1, 0)];
        const vb::Vector3& p1 = p[i];
        const vb::Vector3& p2 = p[i + 1];
        const vb::Vector3& p3 = p[std::min(i + 2, n - 1)];
        // Each span is sampled at 0, 0.25, 0.5 and 0.75. Its end is the next span's start, so only
        // the last point has to be added after the loop: 5 points give 4 x 4 + 1 = 17.
        for (int k = 0; k < kSegmentsPerSpan; ++k) {
            float t = static_cast<float>(k) / kSegmentsPerSpan;
            float t2 = t * t, t3 = t2 * t;
            out.push_back((p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                           (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
                          0.5f);
        }
    }
    out.push_back(p.back());
    return out;
}
}  // namespace

vb::LineRenderer* CharacterLeanHelper::Line() {
    vb::LineRenderer* line = GetComponent<vb::LineRenderer>();
    if (!line) {
        line = gameObject()->AddComponent<vb::LineRenderer>();
        line->startWidth = line->endWidth = kLineWidth;
        line->startColor = line->endColor = vb::Color::white();
    }
    return line;
}

void CharacterLeanHelper::ShowLeanHelper(const vb::Vector3& startPosition, const vb::Vector3& direction,
                                         float jumpForce) {
    std::vector<vb::Vector3> points =
        TrajectoryPredictor::GetTrajectoryFromVelocity(startPosition, direction * jumpForce, kArcSeconds, kArcStep);
    _controlPoints.clear();
    for (const vb::Vector3& p : points)
        if (vb::Vector3::Distance(p, startPosition) > kNearCut) _controlPoints.push_back(p);
    _curvePoints = CatmullRom(_controlPoints);
    Line()->SetPositions(_curvePoints);
}

void CharacterLeanHelper::HideLeanHelper() {
    // Calling this again while nothing is shown does no work.
    if (_curvePoints.empty() && _controlPoints.empty()) return;
    _controlPoints.clear();
    _curvePoints.clear();
    // Looks the renderer up without Line(), which would create one just to empty it.
    if (vb::LineRenderer* line = GetComponent<vb::LineRenderer>()) line->SetPositions({});
}

}  // namespace Pellow
