#pragma once
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vb {
class FieldIO;
}

namespace Pellow {

// A uniform Catmull-Rom curve through world-space control points, addressed by
// percent 0..1 over the whole curve. Level tracks and channels are laid out with it; the end points
// are duplicated as phantom neighbours so the curve passes through every control point.
class Spline {
public:
    Spline() = default;
    explicit Spline(std::vector<vb::Vector3> points);

    const std::vector<vb::Vector3>& points() const { return _points; }
    void SetPoints(std::vector<vb::Vector3> points);
    int segmentCount() const;

    // Position at percent (clamped to 0..1). With one point, that point; with none, zero.
    vb::Vector3 Evaluate(float percent) const;
    // Unit direction of travel at percent; zero when the curve has no length there.
    vb::Vector3 Tangent(float percent) const;
    // Percent of the point of the curve nearest to `position`, searched within [from, to].
    float Project(const vb::Vector3& position, float from = 0.0f, float to = 1.0f) const;
    // The path's frame at percent as a rotation: forward along the tangent, right level (across world
    // up), up across both, as the meshes laid along the path are framed. A vertical stretch keeps the
    // frame of the nearest level direction; a curve without length answers identity.
    vb::Quaternion Orientation(float percent) const;
    // Arc length between two percents, by fine polyline sampling.
    float Length(float from = 0.0f, float to = 1.0f) const;

    void Serialize(vb::FieldIO& io);

private:
    // Segment index and local parameter 0..1 within it for a percent.
    void Locate(float percent, int& segment, float& local) const;
    vb::Vector3 Control(int index) const;

    std::vector<vb::Vector3> _points;
};

}  // namespace Pellow
