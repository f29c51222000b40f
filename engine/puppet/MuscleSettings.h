#pragma once
#include <string>

#include "engine/core/FieldIO.h"
#include "engine/math/Vector3.h"
#include "engine/puppet/MuscleProps.h"

namespace vb {

// How the puppet builds one muscle: the animated bone it follows, the muscle it hangs from, the body's
// mass and the joint's axes and limits. Angles are degrees of the bone's rotation relative to its
// parent muscle's bone, about the bone's own axes: twist about `axis` within [lowTwist, highTwist],
// swing about `secondaryAxis` within ±swing1 and about their cross product within ±swing2 (0 locks).
struct MuscleSettings {
    // The muscle's (and its body object's) name; the bone's name when empty.
    std::string name;
    // The animated bone, by name below the puppet's target root.
    std::string bone;
    // The parent muscle's name; empty for the root muscle (the pelvis).
    std::string parent;
    float mass = 1;
    Vector3 axis = Vector3::right();
    Vector3 secondaryAxis = Vector3::up();
    float lowTwist = -30;
    float highTwist = 30;
    float swing1 = 30;
    float swing2 = 30;
    MuscleProps props;

    void Serialize(FieldIO& io) {
        io("name", name);
        io("bone", bone);
        io("parent", parent);
        io("mass", mass);
        io("axis", axis);
        io("secondaryAxis", secondaryAxis);
        io("lowTwist", lowTwist);
        io("highTwist", highTwist);
        io("swing1", swing1);
        io("swing2", swing2);
        io("props", props);
    }
};

}  // namespace vb
