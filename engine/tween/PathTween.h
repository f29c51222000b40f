#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace vb {

class RandomGenerator;

// A tween through a list of offsets from a start value, one equal share of the time per leg, ending
// on the last offset. Punches and shakes are such paths ending back on zero.
class PathTween : public Tween {
public:
    using Capture = std::function<void()>;
    using Apply = std::function<void(const Vector3& offset)>;

    // `capture` runs when the tween starts (keep the start value); `apply` shows an offset from it.
    PathTween(std::vector<Vector3> offsets, float duration, Capture capture, Apply apply);

    // The offset at a fraction of the path.
    Vector3 Sample(float fraction) const;
    const std::vector<Vector3>& offsets() const { return _offsets; }

    // A punch: swings along `punch`, back past zero by `elasticity` (0..1) of each swing, and decays.
    static std::vector<Vector3> PunchOffsets(const Vector3& punch, float duration, int vibrato, float elasticity);
    // A shake: `vibrato` random swings a second within `strength` per axis, each turned from the opposite
    // of the previous one by up to `randomness` degrees; with fadeOut they shrink to nothing.
    static std::vector<Vector3> ShakeOffsets(const Vector3& strength, float duration, int vibrato, float randomness,
                                             bool fadeOut, RandomGenerator& random);

protected:
    void Startup() override;
    void ApplyLoop(int loop, float position) override;

private:
    std::vector<Vector3> _offsets;
    Capture _capture;
    Apply _apply;
};

}  // namespace vb
