#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Pellow {

// Puts a figure in its start pose without a level: equips a catalogue character, resets the rig at this
// object's place and, when asked, lets the muscles go after a while. For rig test scenes and tools.
class RigShowcase : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Start() override;

    // The figure goes limp: active ragdoll, no muscle strength, nothing pinning it.
    void ReleaseMuscles();
    bool standing() const { return _standing; }
    bool released() const { return _released; }

    std::string characterId = "character_default";
    // Seconds after standing up before the muscles go (negative: never).
    float releaseAfter = -1;

private:
    vb::Routine Run();
    bool _standing = false;
    bool _released = false;
};

}  // namespace Pellow
