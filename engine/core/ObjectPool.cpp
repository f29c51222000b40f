/*
 * Reuses deactivated copies of templates instead of instantiating each time. Two maps keyed by
 * instance id work together: _copies records the copies handed out, and _templates lists the ids
 * of the free ones per template. Spawn takes an id off its template's list and Return puts it
 * back, each changing the copy's free flag in step. Objects can die outside the pool, so
 * ForgetDead runs before Spawn or FreeCount reads a free list.
 */
#include "engine/core/ObjectPool.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace vb {

GameObject* ObjectPool::Spawn(GameObject* prefab, const Vector3& position, const Quaternion& rotation) {
    if (!prefab) return nullptr;
    ObjectPool& pool = Engine::Module<ObjectPool>();
    // Purging first means that an id popped from the free list still has a record with a live
    // object, so the copy used below is not null.
    pool.ForgetDead();
    Template& entry = pool._templates[prefab->GetInstanceID()];
    entry.prefab = prefab;
    GameObject* copy = nullptr;
    if (!entry.free.empty()) {
        // The copy returned last is reused first.
        int64_t id = entry.free.back();
        entry.free.pop_back();
        Copy& c = pool._copies[id];
        c.free = false;
        copy = c.object.get();
        copy->transform()->SetLocalScale(prefab->transform()->localScale());
        copy->transform()->SetPositionAndRotation(position, rotation);
    } else {
        copy = Instantiate(prefab);
        if (!copy) return nullptr;
        copy->transform()->SetPositionAndRotation(position, rotation);
        pool._copies[copy->GetInstanceID()] = Copy{copy, prefab->GetInstanceID(), false};
    }
    // Activation follows placement, so code that it triggers sees the new position and rotation.
    copy->SetActive(true);
    return copy;
}

bool ObjectPool::Return(GameObject* copy) {
    if (!copy) return false;
    auto* pool = Engine::GetModule<ObjectPool>();
    if (!pool) return false;
    auto it = pool->_copies.find(copy->GetInstanceID());
    // A second Return of the same copy stops here. Otherwise its id would enter the free list
    // twice and two Spawn calls would share one object.
    if (it == pool->_copies.end() || it->second.free) return false;
    it->second.free = true;
    pool->_templates[it->second.prefabId].free.push_back(it->first);
    // Marked free first: a component that returns its object when disabled comes back here harmlessly.
    copy->SetActive(false);
    return true;
}

bool ObjectPool::IsPooled(const GameObject* object) {
    auto* pool = Engine::GetModule<ObjectPool>();
    return pool && object && pool->_copies.count(object->GetInstanceID()) > 0;
}

int ObjectPool::FreeCount(const GameObject* prefab) {
    auto* pool = Engine::GetModule<ObjectPool>();
    if (!pool || !prefab) return 0;
    pool->ForgetDead();
    auto it = pool->_templates.find(prefab->GetInstanceID());
    return it == pool->_templates.end() ? 0 : static_cast<int>(it->second.free.size());
}

// Dead copies go first, because the free lists are then filtered by the ids that remain: with
// copies 7 and 9 free and 7 destroyed, the list {7, 9} becomes {9}.
void ObjectPool::ForgetDead() {
    std::erase_if(_copies, [](const auto& kv) { return !kv.second.object; });
    for (auto it = _templates.begin(); it != _templates.end();) {
        std::erase_if(it->second.free, [this](int64_t id) { return !_copies.count(id); });
        // Nothing spawns a dead template again: its entry goes.
        if (!it->second.prefab) {
            it = _templates.erase(it);
        } else {
            ++it;
        }
    }
}

// Drops only the records. The handles do not own their objects, so copies still in a scene live on
// but no longer count as pooled.
void ObjectPool::OnEngineReset() {
    _templates.clear();
    _copies.clear();
}

}  // namespace vb
