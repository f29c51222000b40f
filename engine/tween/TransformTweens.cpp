/*
 * Builds tweens that move, turn and scale a Transform. Plain ones give Tween::To a getter, a
 * setter and an end value; punches and shakes build an offset list and play it as a PathTween
 * relative to a start value. Both kinds take the transform as their target.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace vb {

namespace {
// The getters and setters hold a bare Transform pointer, which does not keep it alive; the target
// is what ties a tween to that object. Returns the same tween so that callers can go on
// configuring it.
template <class T> std::shared_ptr<Tweener<T>> Targeted(std::shared_ptr<Tweener<T>> t, Transform* target) {
    t->SetTarget(static_cast<Object*>(target));
    return t;
}

std::shared_ptr<PathTween> Path(Transform* target, std::vector<Vector3> offsets, float duration,
                                PathTween::Capture capture, PathTween::Apply apply) {
    auto t = std::make_shared<PathTween>(std::move(offsets), duration, std::move(capture), std::move(apply));
    t->SetTarget(static_cast<Object*>(target));
    // Built directly rather than by a Tween factory, so it has to be registered here.
    Tween::Register(t);
    return t;
}

// A path over the local position (or scale) of the transform.
std::shared_ptr<PathTween> VectorPath(Transform* tr, std::vector<Vector3> offsets, float duration, bool scale) {
    // Shared by both lambdas: capture writes it when the tween starts and apply reads it on each
    // update. A delayed or sequenced punch therefore begins from the value of that moment, not of
    // its creation.
    auto start = std::make_shared<Vector3>();
    // Offsets are added to the stored start, not to the current value, so updates do not
    // accumulate and a closing zero restores the start. Scale is additive too: scale 1 with offset
    // 0.2 shows 1.2.
    return Path(
        tr, std::move(offsets), duration,
        [tr, start, scale] { *start = scale ? tr->localScale() : tr->localPosition(); },
        [tr, start, scale](const Vector3& o) { scale ? tr->SetLocalScale(*start + o) : tr->SetLocalPosition(*start + o); });
}

std::shared_ptr<PathTween> RotationPath(Transform* tr, std::vector<Vector3> offsets, float duration) {
    // Same sharing as in VectorPath, but the offsets are Euler angles. They are interpolated as
    // angles, then made into a rotation applied in the start rotation's own axes; zero gives back
    // the start.
    auto start = std::make_shared<Quaternion>();
    return Path(
        tr, std::move(offsets), duration, [tr, start] { *start = tr->localRotation(); },
        [tr, start](const Vector3& o) { tr->SetLocalRotation(*start * Quaternion::Euler(o)); });
}
}  // namespace

// World space: under an unrotated, unscaled parent at x = 10, a child at local x = 1 starts from
// 11 here and from 1 in DOLocalMove.
std::shared_ptr<Tweener<Vector3>> DOMove(Transform* tr, const Vector3& end, float duration) {
    return Targeted(Tween::To<Vector3>([tr] { return tr->position(); }, [tr](const Vector3& v) { tr->SetPosition(v); },
                                       end, duration),
                    tr);
}

std::shared_ptr<Tweener<Vector3>> DOLocalMove(Transform* tr, const Vector3& end, float duration) {
    return Targeted(Tween::To<Vector3>([tr] { return tr->localPosition(); },
                                       [tr](const Vector3& v) { tr->SetLocalPosition(v); }, end, duration),
                    tr);
}

std::shared_ptr<Tweener<Quaternion>> DORotateQuaternion(Transform* tr, const Quaternion& end, float duration) {
    return Targeted(Tween::To<Quaternion>([tr] { return tr->rotation(); },
                                          [tr](const Quaternion& q) { tr->SetRotation(q); }, end, duration),
                    tr);
}

// The angles become one orientation up front, so whole turns are lost: 370 degrees about an axis
// ends like 10.
std::shared_ptr<Tweener<Quaternion>> DORotate(Transform* tr, const Vector3& endEuler, float duration) {
    return DORotateQuaternion(tr, Quaternion::Euler(endEuler), duration);
}

std::shared_ptr<Tweener<Quaternion>> DOLocalRotate(Transform* tr, const Quaternion& end, float duration) {
    return Targeted(Tween::To<Quaternion>([tr] { return tr->localRotation(); },
                                          [tr](const Quaternion& q) { tr->SetLocalRotation(q); }, end, duration),
                    tr);
}

// Local counterpart of DORotate, with the same loss of whole turns.
std::shared_ptr<Tweener<Quaternion>> DOLocalRotate(Transform* tr, const Vector3& endEuler, float duration) {
    return DOLocalRotate(tr, Quaternion::Euler(endEuler), duration);
}

std::shared_ptr<Tweener<Vector3>> DOScale(Transform* tr, const Vector3& end, float duration) {
    return Targeted(Tween::To<Vector3>([tr] { return tr->localScale(); },
                                       [tr](const Vector3& v) { tr->SetLocalScale(v); }, end, duration),
                    tr);
}

std::shared_ptr<Tweener<Vector3>> DOScale(Transform* tr, float end, float duration) {
    return DOScale(tr, Vector3(end, end, end), duration);
}

std::shared_ptr<PathTween> DOPunchPosition(Transform* tr, const Vector3& punch, float duration, int vibrato,
                                           float elasticity) {
    // The last argument picks the property: false for position, true for scale. Vibrato 10 over 1
    // second makes 10 swings plus the return to zero, so 11 equal legs.
    return VectorPath(tr, PathTween::PunchOffsets(punch, duration, vibrato, elasticity), duration, false);
}

std::shared_ptr<PathTween> DOPunchScale(Transform* tr, const Vector3& punch, float duration, int vibrato,
                                        float elasticity) {
    return VectorPath(tr, PathTween::PunchOffsets(punch, duration, vibrato, elasticity), duration, true);
}

std::shared_ptr<PathTween> DOPunchRotation(Transform* tr, const Vector3& punch, float duration, int vibrato,
                                           float elasticity) {
    // Here punch holds Euler angles, one per axis.
    return RotationPath(tr, PathTween::PunchOffsets(punch, duration, vibrato, elasticity), duration);
}

std::shared_ptr<PathTween> DOShakePosition(Transform* tr, float duration, const Vector3& strength, int vibrato,
                                           float randomness, bool fadeOut) {
    // The swings are drawn from the generator now, not when the tween starts, so every loop
    // replays the same path.
    return VectorPath(tr, PathTween::ShakeOffsets(strength, duration, vibrato, randomness, fadeOut, Random::Generator()),
                      duration, false);
}

std::shared_ptr<PathTween> DOShakePosition(Transform* tr, float duration, float strength, int vibrato,
                                           float randomness, bool fadeOut) {
    // Equal strength on each axis keeps the random direction unchanged: strength 2 gives a first
    // swing of length 2.
    return DOShakePosition(tr, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}

std::shared_ptr<PathTween> DOShakeRotation(Transform* tr, float duration, const Vector3& strength, int vibrato,
                                           float randomness, bool fadeOut) {
    // Strength limits the Euler angle about each axis; the swings are drawn at the call, as for
    // position.
    return RotationPath(tr, PathTween::ShakeOffsets(strength, duration, vibrato, randomness, fadeOut, Random::Generator()),
                        duration);
}

}  // namespace vb
