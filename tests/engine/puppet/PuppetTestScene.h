#pragma once
#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/Puppet.h"

namespace vb::test {

// A ground box with its top at y = 0, 20 units wide.
inline GameObject* MakeGround() {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    return ground;
}

// The procedural figure, set up (its puppet built) and standing in its idle pose, kinematic.
struct Figure {
    GameObject* root = nullptr;
    Puppet* puppet = nullptr;
    ClipPlayer* player = nullptr;

    explicit Figure(const Vector3& at = Vector3::zero()) {
        root = SceneFile::InstantiatePrefab("Humanoid");
        if (!root) return;
        root->transform()->SetPosition(at);
        puppet = root->GetComponentInChildren<Puppet>();
        player = root->GetComponentInChildren<ClipPlayer>();
        Engine::Step();
    }
    Rigidbody* Body(const std::string& muscle) const { return puppet->GetMuscle(muscle)->rigidbody(); }
    // Largest angle (degrees) between a joint's body-to-parent rotation and the animated one.
    float MaxJointError(std::string* worst = nullptr) const {
        float most = 0;
        for (int i = 1; i < puppet->muscleCount(); ++i) {
            Muscle* m = puppet->muscle(i);
            Muscle* p = puppet->muscle(m->parentIndex());
            Quaternion actual = Quaternion::Inverse(p->rigidbody()->rotation()) * m->rigidbody()->rotation();
            float e = Quaternion::Angle(actual, m->targetLocalRotation());
            if (e > most) {
                most = e;
                if (worst) *worst = m->name();
            }
        }
        return most;
    }
};

}  // namespace vb::test
