// The HumanoidOutfit's animated poses and its cosmetic items.
#include "character/HumanoidOutfit.h"

#include <algorithm>
#include <cmath>

#include "character/Character.h"
#include "character/IHoopGrabPoints.h"
#include "character/ISlideRide.h"
#include "character/IVesselRide.h"
#include "character/OutfitIK.h"
#include "character/RDCollisionDetector.h"
#include "character/RootMotionRedirect.h"
#include "character/TargetPosePhysics.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/Muscle.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/storage/StoredSettings.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tweener.h"
#include "foundation/audio/SoundController.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/services/Service.h"
#include "foundation/utils/TransformDeepChildExtension.h"

namespace Pellow {

namespace {

// These wrappers give each easing a plain float-to-float signature, so that it can be handed to
// PlayPose as its curve argument. Poses that pass nullptr instead leave the shape of the blend to
// the clip player.
float CircOut(float t) { return vb::Easing::Evaluate(vb::Ease::OutCirc, t); }
float CircInOut(float t) { return vb::Easing::Evaluate(vb::Ease::InOutCirc, t); }
float SineInOut(float t) { return vb::Easing::Evaluate(vb::Ease::InOutSine, t); }

// Negative on purpose: PlayPose sets a speed only when it is 0 or more, so this value leaves the
// playback running at whatever speed Play gave it. Zero could not serve here, because many poses
// below pass 0 as a real speed.
constexpr float kKeepSpeed = -1.0f;

}  // namespace

// ---------------------------------------------------------------- poses

const std::string& HumanoidOutfit::Either(const std::string& own, const std::string& fallback) {
    // The outfit's own clip wins over the shared one. The result is a reference to one of the
    // arguments, so both must outlive its use. If both are empty, the empty name goes on to
    // PlayPose, which warns and plays nothing.
    return own.empty() ? fallback : own;
}

// Every pose below goes through here. The result is null without a clip player, with an empty clip
// name or when Play itself yields nothing, so callers must test it before attaching an end action.
vb::ClipPlayback* HumanoidOutfit::PlayPose(const std::string& clip, float fade, int layer,
                                           std::function<float(float)> curve, float speed) {
    if (!_clipPlayer) return nullptr;
    if (clip.empty()) {
        vb::Log::Warning("HumanoidOutfit '" + name() + "': no clip for this pose");
        return nullptr;
    }
    vb::ClipPlayback* p = _clipPlayer->Play(clip, fade, layer, std::move(curve));
    if (p && speed >= 0) p->SetSpeed(speed);
    return p;
}

namespace {
// Has static lifetime because Either can return a reference to it when there is no player config.
const std::string kNone;
}

#define PC(field) (_playerConfig ? _playerConfig->field : kNone)

void HumanoidOutfit::PlayLeaningAnimation() { PlayPose(Either(_leaningClip, PC(LeaningClip)), 0.75f, 0, CircOut, 0); }

void HumanoidOutfit::PlayCrouchAnimation() {
    PlayPose(_leaningClip.empty() ? PC(LeaningClip) : _crouchClip, 0.75f, 0, CircOut, 0);
}

void HumanoidOutfit::PlayJumpAnimation() { PlayPose(Either(_releasedClip, PC(ReleasedClip)), 0.15f, 0, CircInOut, 0); }

void HumanoidOutfit::PlayTuckAnimation() {
    Character* c = character();
    // The switch happens at the exact threshold too: with no config the limit is 5, so a flat
    // distance of 5 already picks the slice clip and 5.1 still picks the flip. Without a character
    // there is no distance to ask for, and the flip is used.
    float switchDistance = _playerConfig ? _playerConfig->TuckSliceSwitchDistance : 5.0f;
    if (c && c->DistanceToLandingSpotFlat() <= switchDistance)
        PlayPose(_sliceLandClip, _playerConfig ? _playerConfig->TuckSliceSwitchTransitionTime : 1.0f, 0, nullptr, 0);
    else
        PlayPose(Either(_flipClip, PC(FlipClip)), _playerConfig ? _playerConfig->TuckAnimationSpeed : 0.5f, 0, CircOut, 0);
}

void HumanoidOutfit::PlayReleaseAnimation() {
    // StretchedAnimationSpeed is passed as the fade, not as the playback speed, which is 0 here.
    // TuckAnimationSpeed is used the same way in the tuck pose, so raising either value changes
    // the blend into the pose, not the clip's rate.
    PlayPose(Either(_releasedClip, PC(ReleasedClip)), _playerConfig ? _playerConfig->StretchedAnimationSpeed : 0.5f, 0,
             CircOut, 0);
}

void HumanoidOutfit::PlayPostTrampoline() {
    // This pose plays on layer 1 while the others use layer 0, so it lies over the base pose and
    // has to be faded out when it ends; otherwise the layer would keep its weight. The player
    // handle is captured and tested again because the player may be gone by then.
    vb::Ref<vb::ClipPlayer> player = _clipPlayer;
    if (auto* p = PlayPose(_postTrampolineClip, 0.1f, 1, nullptr, 0.6f))
        p->SetEndAction([player] {
            if (player) player->FadeLayer(1, 0, 0.5f);
        });
}

void HumanoidOutfit::PlayWormhole() { PlayPose(_wormholeClip, 1.0f, 0, nullptr, 0.9f); }

void HumanoidOutfit::PlayVesselClip(IVesselRide* vessel) {
    if (vessel) PlayPose(vessel->AnimationClip(), vessel->AnimationTransitionSpeed(), 0, nullptr, 0);
}

void HumanoidOutfit::PlayInjuryAnimation(InjuryType type) {
    switch (type) {
        case InjuryType::Head:
            PlayPose(_injuryHeadClip3, 0.5f, 0, nullptr, 0.5f);
            break;
        case InjuryType::Legs:
            PlayPose(_injuryLegClip, 0.5f, 0, nullptr, kKeepSpeed);
            break;
        // A hit with no known place is shown as a body hit, so a deadly hit still gets a pose.
        case InjuryType::None:
        case InjuryType::Body:
            PlayPose(_injuryBodyClip, 0.5f, 0, nullptr, kKeepSpeed);
            break;
    }
}

void HumanoidOutfit::PlayGrabbedHoopClip() { PlayPose(Either(_grabbedHoopClip, PC(GrabbedHoopClip)), 0.5f, 0, nullptr, 0); }

void HumanoidOutfit::PlayDropFromHoopAnimation() {
    // The fallback is the shared released clip, the same one the jump and release poses fall back
    // on.
    PlayPose(Either(_dropFromHoopClip, PC(ReleasedClip)), 0.5f, 0, nullptr, kKeepSpeed);
}

// A fade of 0 cuts straight to the idle, which a restart needs; PlayHoldingWeaponIdle blends to
// the same clip over 0.5.
void HumanoidOutfit::ResetToIdlePose() { PlayPose(_holdingWeaponIdleClip, 0, 0, nullptr, 0); }

void HumanoidOutfit::PlayHoldingWeaponIdle() { PlayPose(_holdingWeaponIdleClip, 0.5f, 0, nullptr, 0); }

void HumanoidOutfit::PlayBreathingIdle() { PlayPose(_breathingIdleClip, 0.5f, 0, nullptr, kKeepSpeed); }

void HumanoidOutfit::PlayLandingAnimation(std::function<void()> onComplete) {
    auto* p = PlayPose(_landingClip, 0.5f, 0, nullptr, kKeepSpeed);
    // The callback depends on a playback: if PlayPose returns null, onComplete is dropped without
    // being called. The slice and stand-up poses follow the same rule.
    if (p && onComplete) p->SetEndAction(std::move(onComplete));
}

void HumanoidOutfit::PlaySliceAnimation(std::function<void()> onComplete) {
    auto* p = PlayPose(_sliceLandClip, _playerConfig ? _playerConfig->SliceAnimationDuration : 0.5f, 0, CircInOut, kKeepSpeed);
    if (p && onComplete) p->SetEndAction(std::move(onComplete));
}

void HumanoidOutfit::PlayStandUpAnimation(std::function<void()> onComplete) {
    auto* p = PlayPose(_standUpClip, 0.5f, 0, nullptr, kKeepSpeed);
    if (p && onComplete) p->SetEndAction(std::move(onComplete));
}

void HumanoidOutfit::PlayStandUpFromLieingFaceDownAnimation() {
    PlayPose(_standUpFromFaceDownClip, 1.0f, 0, CircInOut, kKeepSpeed);
}

void HumanoidOutfit::PlayDanceAnimation() { PlayPose(_danceClip, 2.0f, 0, SineInOut, kKeepSpeed); }

void HumanoidOutfit::PlayDabAnimation() { PlayPose(Either(_dabClip, PC(DabClip)), 0.5f, 0, nullptr, kKeepSpeed); }

void HumanoidOutfit::PlayFistBumpAnimation() {
    vb::Ref<HumanoidOutfit> self(this);
    if (auto* p = PlayPose(_fistBumpClip, 0.3f, 0, nullptr, kKeepSpeed))
        p->SetEndAction([self] {
            if (self) self->PlayBreathingIdle();
        });
}

void HumanoidOutfit::PlayWalk() {
    // The configured walk speed is halved to get the clip speed: the default 2.0 gives 1.0, equal
    // to the default for running, which is used unhalved.
    PlayPose(Either(_walkClip, PC(WalkClip)), 0.25f, 0, nullptr, (_playerConfig ? _playerConfig->WalkSpeed : 2.0f) * 0.5f);
}

void HumanoidOutfit::PlayRun() {
    PlayPose(Either(_runClip, PC(RunClip)), 0.25f, 0, nullptr, _playerConfig ? _playerConfig->RunSpeed : 1.0f);
}

void HumanoidOutfit::Celebrate() {
    vb::Ref<HumanoidOutfit> self(this);
    // Cuts in without a fade, then hands over to the weapon idle at the clip's end. JustEquiped
    // ends the same way but blends in over 0.5.
    if (auto* p = PlayPose(Either(_celebrateClip, PC(CelebrateClip)), 0, 0, nullptr, kKeepSpeed))
        p->SetEndAction([self] {
            if (self) self->PlayHoldingWeaponIdle();
        });
}

void HumanoidOutfit::JustEquiped() {
    vb::Ref<HumanoidOutfit> self(this);
    if (auto* p = PlayPose(Either(_equipedClip, PC(EquipedClip)), 0.5f, 0, nullptr, kKeepSpeed))
        p->SetEndAction([self] {
            if (self) self->PlayHoldingWeaponIdle();
        });
}

#undef PC

// ---------------------------------------------------------------- cosmetic items

void HumanoidOutfit::SetItemActive(int index, bool active) {
    if (!_itemsObjs) return;
    // A damaged stored index must not reach past the holder's children.
    if (index < 0 || index >= _itemsObjs->childCount()) {
        vb::Log::Error("HumanoidOutfit '" + name() + "': no cosmetic item " + std::to_string(index) + " (the holder has " +
                       std::to_string(_itemsObjs->childCount()) + ")");
        return;
    }
    _itemsObjs->GetChild(index)->gameObject()->SetActive(active);
}

void HumanoidOutfit::Select_Item(int index) {
    // Clearing first makes this an exclusive choice. An index out of range therefore leaves no
    // item showing.
    Unselect_items();
    SetItemActive(index, true);
}

void HumanoidOutfit::Unselect_items() {
    if (!_itemsObjs) return;
    for (int i = 0; i < _itemsObjs->childCount(); ++i) _itemsObjs->GetChild(i)->gameObject()->SetActive(false);
}

void HumanoidOutfit::Add_Item_FromShop(int index) {
    vb::Log::Info("activate : " + std::to_string(index));
    // The other items are left as they are, so several can be visible at once, unlike with
    // Select_Item.
    SetItemActive(index, true);
}

void HumanoidOutfit::Reset_items() {
    if (!_itemsObjs) return;
    Unselect_items();
    // With no stored choice the items all stay hidden. A stored index is range-checked in
    // SetItemActive.
    if (vb::StoredSettings::HasKey("selectItems")) CreateAndActivateItem(vb::StoredSettings::GetInt("selectItems"));
}

void HumanoidOutfit::CreateAndActivateItem(int index) { SetItemActive(index, true); }

void HumanoidOutfit::Unselect_Item(int index) { SetItemActive(index, false); }

}  // namespace Pellow
