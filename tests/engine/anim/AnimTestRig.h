#pragma once
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace vb::test {

// A three-bone arm under an animator: Rig / Arm / Hand, with the hand 1 unit below the arm.
struct AnimTestRig {
    GameObject* root = nullptr;
    Animator* animator = nullptr;
    Transform* arm = nullptr;
    Transform* hand = nullptr;

    static constexpr int kDeferred = 0;
    AnimTestRig() { Build(); }
    // For fixtures, whose members are made before the engine is reset.
    explicit AnimTestRig(int) {}
    void Build() {
        root = GameObject::Create("Rig");
        animator = root->AddComponent<Animator>();
        GameObject* a = GameObject::Create("Arm");
        a->transform()->SetParent(root->transform(), false);
        GameObject* h = GameObject::Create("Hand");
        h->transform()->SetParent(a->transform(), false);
        h->transform()->SetLocalPosition({0, -1, 0});
        arm = a->transform();
        hand = h->transform();
    }
};

// A clip turning `bone` about Z from `from` to `to` degrees over `length` seconds.
inline std::shared_ptr<AnimationClip> TurnClip(const char* name, const char* bone, float from, float to, float length,
                                               WrapMode wrap = WrapMode::Clamp) {
    auto clip = std::make_shared<AnimationClip>(name);
    BoneTrack& t = clip->Track(bone);
    t.AddRotationKey(0, Quaternion::Euler(0, 0, from));
    if (length > 0) t.AddRotationKey(length, Quaternion::Euler(0, 0, to));
    clip->SetWrapMode(wrap);
    clip->RecalculateLength();
    return clip;
}

// The bone's turn about Z in degrees, in (-180, 180].
inline float TurnZ(const Transform* t) {
    float z = t->localEulerAngles().z;
    return z > 180 ? z - 360 : z;
}

}  // namespace vb::test
