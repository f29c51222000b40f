#pragma once
#include "character/MechanicHandoffs.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "mechanics/HoopStyle.h"
#include "mechanics/ResetSubscription.h"

namespace vb {
class Collider;
class ParticleSystem;
class Transform;
}  // namespace vb

namespace Pellow {

class BasketballHoopRefs;
class BasketballProp;
class Character;
class HoopConfig;
class HoopTrigger;

// The goal of a level. Shows one of three styles, notices the ball entering its ring, bends its rim
// under the dunking figure and springs back, smashes its backboard on a fever dunk, lets its net give
// way to the ball, and takes its start state again at every reset.
class BasketballHoop : public vb::Component, public IDunkHoop {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // ---- IDunkHoop ----
    // The dunk effects (once per attempt) and a new bend of the rim.
    void BallDunked(HeldProp* ball) override;
    bool LandFromHoop() const override { return _landFromHoop; }
    vb::Vector3 HoopCenter() const override;
    vb::Transform* HandPointCenter() const override { return _handPointCenter.get(); }
    vb::Vector3 GetLeftHandGrabPosition(const vb::Vector3& axisDirection) const override;
    vb::Vector3 GetRightHandGrabPosition(const vb::Vector3& axisDirection) const override;

    // The net collides with this ball, the ball is watched until it has dropped through, and the solid
    // rim turns on shortly after.
    void UpdateHoopNetWithBasketball(BasketballProp* basketball);
    // Shows the pieces of the chosen style and arrangement.
    void OnHoopStyleChanged();
    void OnReset();

    HoopStyleType HoopStyle() const { return _hoopStyle; }
    HoopArrangementType HoopArrangement() const { return _hoopArrangement; }
    void SetStyle(HoopStyleType style, HoopArrangementType arrangement) {
        _hoopStyle = style;
        _hoopArrangement = arrangement;
    }
    BasketballHoopRefs* HoopRefs() const { return _hoopRefs.get(); }
    ::Pellow::HoopTrigger* HoopTrigger() const { return _hoopTrigger.get(); }
    vb::Collider* HooTriggerCollider() const { return _hoopTriggerCollider.get(); }
    vb::Collider* RimCollider() const { return _hoopRimCollider.get(); }
    vb::Transform* LeftHandPoint() const { return _leftHandPoint.get(); }
    vb::Transform* RightHandPoint() const { return _rightHandPoint.get(); }
    float HoopRadius() const;
    bool IsDunked() const { return _isDunked; }
    bool IsBending() const { return vb::IsRunning(_bendHoopRoutine); }
    BasketballProp* WatchedBall() const { return _basketballProp.get(); }

private:
    vb::Routine BendHoopFX();
    vb::Routine EnableHoopRimCollisionAfterDelay();

    HoopStyleType _hoopStyle = HoopStyleType::Normal;
    HoopArrangementType _hoopArrangement = HoopArrangementType::Full;
    vb::Ref<BasketballHoopRefs> _hoopRefs;
    vb::Ref<vb::Transform> _hoopPivot;
    vb::Ref<::Pellow::HoopTrigger> _hoopTrigger;
    vb::Ref<vb::Collider> _hoopTriggerCollider;
    vb::Ref<vb::Collider> _hoopRimCollider;
    vb::Ref<vb::ParticleSystem> _dunkVFX;
    vb::Ref<vb::Component> _dunkIncentive;
    vb::Ref<vb::ParticleSystem> _confettiVFX;
    vb::Ref<vb::Transform> _handPointCenter;
    vb::Ref<vb::Transform> _leftHandPoint;
    vb::Ref<vb::Transform> _rightHandPoint;
    bool _landFromHoop = true;

    bool _isDunked = false;
    vb::RoutineHandle _bendHoopRoutine;
    vb::RoutineHandle _basketballHoopCollisionRoutine;
    vb::Ref<BasketballProp> _basketballProp;
    // The figure whose dunk bends the rim: its fever mode and its grip on the rim steer the bend.
    vb::Ref<Character> _dunkingCharacter;
    HoopConfig* _hoopConfig = nullptr;
    ResetSubscription _reset;
};

}  // namespace Pellow
