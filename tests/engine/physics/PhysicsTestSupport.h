/*
 * Shared ground for physics tests: a fixture that fixes the step length, builds simple bodies and
 * advances the simulation by a counted number of steps, and a component that logs contact
 * callbacks. A test adds the log to an object, calls Steps, then queries the log by event name.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

namespace vb::test {

// Records every contact and trigger callback its object receives.
class ContactLog : public Component {
public:
    struct Entry {
        std::string what;   // "CollisionEnter", "TriggerExit", ...
        std::string other;  // the other collider's object
        Vector3 impulse;
        Vector3 relativeVelocity;
        // Trigger callbacks carry no contact data, so their entries leave this at 0.
        int contacts = 0;
    };
    std::vector<Entry> entries;

    // Names must match exactly; a misspelt one simply counts 0.
    int Count(const std::string& what) const {
        int n = 0;
        for (auto& e : entries) n += e.what == what;
        return n;
    }
    // Null if nothing matched. The pointer leads into entries, so a later callback that grows the
    // vector can invalidate it; read it before stepping again.
    const Entry* First(const std::string& what) const {
        for (auto& e : entries)
            if (e.what == what) return &e;
        return nullptr;
    }

    void OnCollisionEnter(const Collision& c) override { Note("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c); }
    void OnTriggerEnter(Collider* c) override { entries.push_back({"TriggerEnter", c->gameObject()->name()}); }
    void OnTriggerStay(Collider* c) override { entries.push_back({"TriggerStay", c->gameObject()->name()}); }
    void OnTriggerExit(Collider* c) override { entries.push_back({"TriggerExit", c->gameObject()->name()}); }

private:
    void Note(const char* what, const Collision& c) {
        entries.push_back({what, c.gameObject()->name(), c.impulse(), c.relativeVelocity(), c.contactCount()});
    }
};

// A clean engine and physics world per test, stepping one physics step per frame.
class PhysicsFixture : public EngineFixture {
protected:
    // Serves as both physics step and frame time, which gives one step per frame; 50 steps make a
    // second.
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        EngineFixture::SetUp();
        Time::SetFixedDeltaTime(kStep);
    }

    // Runs frames until `steps` more physics steps have run.
    void Steps(int steps) {
        PhysicsWorld& w = PhysicsWorld::Get();
        // Counts physics steps and not frames, so a frame that runs no step is made up for by
        // another.
        int64_t until = w.stepCount() + steps;
        while (w.stepCount() < until) Engine::Step(kStep);
    }

    // Without a body by default, unlike Sphere, which gets a Rigidbody unless told otherwise.
    GameObject* Box(const std::string& name, const Vector3& pos, const Vector3& size, bool body = false) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<BoxCollider>()->SetSize(size);
        if (body) go->AddComponent<Rigidbody>();
        return go;
    }
    GameObject* Sphere(const std::string& name, const Vector3& pos, float radius, bool body = true) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        if (body) go->AddComponent<Rigidbody>();
        return go;
    }
    // One metre thick and centred at y = -0.5, so its top face lies at y = 0.
    GameObject* Ground() { return Box("Ground", {0, -0.5f, 0}, {20, 1, 20}); }
};

}  // namespace vb::test
