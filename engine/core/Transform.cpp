/*
 * Keeps each object's local placement and derives the world placement from it on demand. Setters
 * end in MarkDirty, which flags the whole subtree as stale; world getters go through UpdateWorld,
 * which recomputes a stale transform after bringing its parent up to date. World-space setters
 * convert into the parent's space and store local values. The hierarchy itself lives in GameObject
 * and Scene, which own the objects through unique_ptr lists, so SetParent and SetSiblingIndex work
 * by moving that ownership between or within lists.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/ChangeCounter.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace vb {

// Recurses even when the flag is already set: every descendant's version must grow and its
// hasChanged be raised on each change, not just on the first since the last read. The cost is
// therefore proportional to the subtree for every setter call.
void Transform::MarkDirty() {
    _dirty = true;
    ++_version;
    hasChanged = true;
    GameObject* go = gameObject();
    for (int i = 0; i < go->childCount(); ++i) go->child(i)->transform()->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!_dirty) return;
    Transform* p = parent();
    if (p) {
        // Fetching the matrix refreshes the parent, and through it any stale ancestors. The direct
        // read of p->_worldRotation below relies on this having happened first.
        const Matrix4x4& pm = p->localToWorldMatrix();
        _worldRotation = Quaternion::Normalize(p->_worldRotation * _localRotation);
        _worldPosition = pm.MultiplyPoint3x4(_localPosition);
        _localToWorld = pm * Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    } else {
        _worldRotation = _localRotation;
        _worldPosition = _localPosition;
        _localToWorld = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    }
    _dirty = false;
}

Vector3 Transform::position() const {
    UpdateWorld();
    return _worldPosition;
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return _worldRotation;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return _localToWorld;
}

void Transform::SetPosition(const Vector3& p) {
    Transform* par = parent();
    SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& r) {
    Transform* par = parent();
    SetLocalRotation(par ? Quaternion::Inverse(par->rotation()) * r : r);
}

// Writes both local values before a single MarkDirty, so the subtree is walked once and its
// versions grow by one instead of two.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    Transform* par = parent();
    if (par) {
        _localPosition = par->InverseTransformPoint(p);
        _localRotation = Quaternion::Normalize(Quaternion::Inverse(par->rotation()) * r);
    } else {
        _localPosition = p;
        _localRotation = Quaternion::Normalize(r);
    }
    MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& r) {
    _localRotation = Quaternion::Normalize(r);
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& r) {
    _localPosition = p;
    _localRotation = Quaternion::Normalize(r);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    _localScale = s;
    MarkDirty();
}

// Multiplies local scales up the chain on each call, without caching: a local scale of 3 under a
// parent of 2 gives 6.
Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), _localScale) : _localScale;
}

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parentObject();
    return p ? p->transform() : nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform*>(t);
}

int Transform::childCount() const { return gameObject()->childCount(); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return gameObject()->child(index)->transform();
}

// Bumped in SetParent only once a move is certain to go ahead. Reordering siblings leaves it alone
// and bumps SiblingOrderChanges instead.
uint64_t Transform::s_hierarchyVersion = 0;

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    Transform* oldParent = parent();
    if (newParent == oldParent) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) {
        Log::Error("Cannot make '" + go->name() + "' a child of its own descendant '" + newParent->gameObject()->name() + "'");
        return;
    }
    // World values are read before relinking, because a stale transform read afterwards would be
    // computed under the new parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    // Holds the object between the two lists; without it, erasing the old entry would destroy the
    // object and its subtree.
    std::unique_ptr<GameObject> owned;
    if (oldParent) {
        auto& siblings = oldParent->gameObject()->_children;
        for (auto it = siblings.begin(); it != siblings.end(); ++it)
            if (it->get() == go) {
                owned = std::move(*it);
                siblings.erase(it);
                break;
            }
    } else if (go->_scene) {
        owned = go->_scene->ReleaseRoot(go);
    }
    // Nothing has been modified at this point, so an object found in no list stays as it was.
    if (!owned) return;
    ++s_hierarchyVersion;

    Scene* targetScene = newParent ? newParent->gameObject()->_scene : go->_scene;
    if (newParent) {
        newParent->gameObject()->_children.push_back(std::move(owned));
        go->_parent = newParent->gameObject();
    } else {
        go->_parent = nullptr;
        targetScene->AddRoot(std::move(owned));
    }
    // Descendants carry their own scene pointer, so the subtree has to follow when the new parent
    // belongs to another scene.
    go->Visit([targetScene](GameObject* g) {
        g->_scene = targetScene;
        return true;
    });

    if (worldPositionStays) {
        Transform* p = parent();
        if (p) {
            _localPosition = p->InverseTransformPoint(worldPos);
            _localRotation = Quaternion::Normalize(Quaternion::Inverse(p->rotation()) * worldRot);
            // Divides per axis to undo the new parent's scale: a world scale of 6 under a parent
            // of 2 becomes 3 locally. An axis the parent scales to zero has no inverse and gets 0.
            Vector3 ps = p->lossyScale();
            _localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            _localPosition = worldPos;
            _localRotation = worldRot;
            _localScale = worldScale;
        }
    }
    // Needed in both modes, since even unchanged local values give a different world placement
    // under another parent.
    MarkDirty();
    // An object without a parent is treated as having an active one.
    go->UpdateActiveInHierarchy(go->_parent ? go->_parent->_activeInHierarchy : true);
}

// Gives -1 for a parentless object that is in no scene.
int Transform::GetSiblingIndex() const {
    GameObject* go = gameObject();
    if (GameObject* p = go->parentObject()) {
        for (int i = 0; i < p->childCount(); ++i)
            if (p->child(i) == go) return i;
        return -1;
    }
    return go->_scene ? go->_scene->RootIndex(go) : -1;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* go = gameObject();
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (GameObject* p = go->parentObject())
        list = &p->_children;
    else if (go->_scene)
        list = &go->_scene->_roots;
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [go](auto& u) { return u.get() == go; });
    if (it == list->end()) return;
    // Taken before the erase, which invalidates the iterator.
    const auto was = it - list->begin();
    std::unique_ptr<GameObject> owned = std::move(*it);
    list->erase(it);
    // Clamped after removal, so the list is one shorter and the index is the final position: in A,
    // B, C, D, moving A to 2 gives B, C, A, D, and any index above 3 means last.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, std::move(owned));
    if (index != was) SiblingOrderChanges.Bump();
}

// Relies on the clamp in SetSiblingIndex to turn the huge index into the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Resolves "A/B" one name at a time, taking the first matching child at each level without
// backtracking: if two children are called A and only the second has a B, the result is null.
Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    size_t start = 0;
    while (current && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (int i = 0; i < current->childCount(); ++i)
            if (current->GetChild(i)->gameObject()->name() == part) {
                next = current->GetChild(i);
                break;
            }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current);
}

// Counts a transform as its own child, which is what lets SetParent reject every cycle.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

void Transform::DetachChildren() {
    while (childCount() > 0) GetChild(childCount() - 1)->SetParent(nullptr, true);
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }

// Inverts the matrix on every call, so many points are cheaper to convert with one stored
// worldToLocalMatrix.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return localToWorldMatrix().inverse().MultiplyPoint3x4(p);
}

Vector3 Transform::TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return localToWorldMatrix().inverse().MultiplyVector(v);
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    if (relativeTo == Space::World)
        SetPosition(position() + delta);
    else
        SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(rotation() * (Quaternion::Inverse(rotation()) * q * rotation()));
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * Quaternion::AngleAxis(angle, axis));
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

// Orbits the point and turns the object by the same angle: half a turn about the up axis through
// the origin takes (1, 0, 0) to (-1, 0, 0), facing the opposite way.
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 d = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

}  // namespace vb
