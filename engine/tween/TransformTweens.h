#pragma once
#include <memory>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/Tweener.h"

namespace vb {

class Transform;

// Tweens of a transform. Each targets the transform: it dies silently with it, and Tween::Kill(transform)
// stops it. Rotations take the shortest way.
std::shared_ptr<Tweener<Vector3>> DOMove(Transform* transform, const Vector3& endValue, float duration);
std::shared_ptr<Tweener<Vector3>> DOLocalMove(Transform* transform, const Vector3& endValue, float duration);
std::shared_ptr<Tweener<Quaternion>> DORotate(Transform* transform, const Vector3& endEuler, float duration);
std::shared_ptr<Tweener<Quaternion>> DORotateQuaternion(Transform* transform, const Quaternion& endValue, float duration);
std::shared_ptr<Tweener<Quaternion>> DOLocalRotate(Transform* transform, const Vector3& endEuler, float duration);
std::shared_ptr<Tweener<Quaternion>> DOLocalRotate(Transform* transform, const Quaternion& endValue, float duration);
std::shared_ptr<Tweener<Vector3>> DOScale(Transform* transform, const Vector3& endValue, float duration);
std::shared_ptr<Tweener<Vector3>> DOScale(Transform* transform, float endValue, float duration);

// Punches: out along `punch` and back to the start value, `vibrato` swings a second, each swing back
// `elasticity` (0..1) of the one before. Rotation punches are Euler degrees on the local rotation.
std::shared_ptr<PathTween> DOPunchPosition(Transform* transform, const Vector3& punch, float duration,
                                           int vibrato = 10, float elasticity = 1.0f);
std::shared_ptr<PathTween> DOPunchScale(Transform* transform, const Vector3& punch, float duration,
                                        int vibrato = 10, float elasticity = 1.0f);
std::shared_ptr<PathTween> DOPunchRotation(Transform* transform, const Vector3& punch, float duration,
                                           int vibrato = 10, float elasticity = 1.0f);
// Shakes of the local position or rotation (Euler degrees) within `strength` per axis, ending at the
// start value. Random from the engine's generator (Random), so seeded runs repeat.
std::shared_ptr<PathTween> DOShakePosition(Transform* transform, float duration, const Vector3& strength,
                                           int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
std::shared_ptr<PathTween> DOShakePosition(Transform* transform, float duration, float strength = 1.0f,
                                           int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
std::shared_ptr<PathTween> DOShakeRotation(Transform* transform, float duration, const Vector3& strength,
                                           int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

}  // namespace vb
