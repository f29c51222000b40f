/*
 * Answers questions about a component through its game object, and turns changes of the enabled
 * flag into paired OnEnable and OnDisable calls.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunningLists.h"
#include "engine/core/Scene.h"

namespace vb {

Component::~Component() { Engine::Internal::Untrack(this); }

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

// A component without an object uses its own stored name; once attached, it shares the object's
// name, and SetName renames the object.
const std::string& Component::name() const { return _gameObject ? _gameObject->name() : _name; }

void Component::SetName(std::string name) {
    if (_gameObject)
        _gameObject->SetName(std::move(name));
    else
        _name = std::move(name);
}

const std::string& Component::tag() const { return _gameObject->tag(); }

bool Component::CompareTag(const std::string& tag) const { return _gameObject->CompareTag(tag); }

bool Component::isActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->activeInHierarchy() && !_destroyRequested;
}

void Component::SetEnabled(bool enabled) {
    if (!CanBeDisabled() || _enabled == enabled) return;
    _enabled = enabled;
    if (enabled) RunningLists::MayRun(this);
    // Outside a loaded scene or on an inactive object only the flag changes and no callback runs.
    if (!_gameObject || !_gameObject->scene() || !_gameObject->scene()->isLoaded() || !_gameObject->activeInHierarchy())
        return;
    // _enabledCalled keeps the callbacks paired, so OnEnable cannot run twice here without an
    // OnDisable between. It is changed before the callback, so a SetEnabled(false) made inside
    // OnEnable still runs OnDisable.
    if (enabled && _awoken && !_enabledCalled) {
        _enabledCalled = true;
        RunningLists::MayStart(this);
        Engine::Guarded(this, "OnEnable", [this] { OnEnable(); });
    } else if (!enabled && _enabledCalled) {
        _enabledCalled = false;
        Engine::Guarded(this, "OnDisable", [this] { OnDisable(); });
    }
}

}  // namespace vb
