#pragma once
#include <deque>

#include "engine/render/LineRenderer.h"

namespace vb {

// A ribbon left behind a moving object (tyre tracks, streaks): each frame the object's position is
// added once it has moved `minVertexDistance` from the last point, and points older than `time`
// seconds fall off the tail. The ribbon is drawn in world space, newest point first.
class TrailRenderer : public LineRenderer {
public:
    float time = 5.0f;
    float minVertexDistance = 0.1f;
    bool emitting = true;

    void Clear();
    void LateUpdate() override;
    void Serialize(FieldIO& io) override;

private:
    struct Point {
        Vector3 position;
        float born = 0;
    };
    std::deque<Point> _points;
};

}  // namespace vb
