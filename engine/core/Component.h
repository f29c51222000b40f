#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace vb {

class GameObject;
class Transform;
class FieldIO;
class Collider;
class Collision;

// Something attached to a game object. Game code derives from it and overrides the callbacks it needs;
// the engine calls them in this order: Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate,
// OnPreRender, contacts and triggers, OnDisable, OnDestroy.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    const std::string& name() const;
    void SetName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    bool enabled() const { return _enabled; }
    // Disabling stops FixedUpdate/Update/LateUpdate and contact callbacks; routines keep running.
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Shorthands for the game object's lookups.
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // The fields saved in scene and prefab files, declared once for loading, saving and cloning.
    virtual void Serialize(FieldIO&) {}

    // Reports saved fields that a designer left missing or inconsistent, one line per problem naming the
    // field ("field '_target': no target set"). The data check calls it on every component of every scene
    // and prefab after loading them, before anything wakes; play must still cope with what it reports.
    virtual void CheckData(std::vector<std::string>& /*problems*/) const {}

    // Whether the component may be disabled (a transform cannot).
    virtual bool CanBeDisabled() const { return true; }

    // Callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The three loop callbacks: the base versions mark the component as taking no part in that phase,
    // so the loop stops calling a class that does not override one. An override never calls them.
    virtual void FixedUpdate() { _phases &= ~kFixedUpdatePhase; }
    virtual void Update() { _phases &= ~kUpdatePhase; }
    virtual void LateUpdate() { _phases &= ~kLateUpdatePhase; }
    virtual void OnPreRender() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // The window gained (true) or lost (false) the input focus.
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    // The application was paused (true: minimised, sent to the background) or resumed (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    // A joint on this object broke under a force or torque above its limit.
    virtual void OnJointBreak(float /*breakForce*/) {}

    // Engine state, read by the loop.
    bool awoken() const { return _awoken; }
    bool started() const { return _started; }
    bool destroyRequested() const { return _destroyRequested; }
    static constexpr uint8_t kFixedUpdatePhase = 1, kUpdatePhase = 2, kLateUpdatePhase = 4;
    // Whether the loop still calls the component in that phase (false once its base callback ran).
    bool takesPhase(uint8_t phase) const { return (_phases & phase) != 0; }

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneFile;
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran without a matching OnDisable
    bool _destroyRequested = false;
    uint8_t _phases = kFixedUpdatePhase | kUpdatePhase | kLateUpdatePhase;
};


}  // namespace vb

// The template shorthands above are defined in GameObject.h, once both classes are complete.
#include "engine/core/GameObject.h"
