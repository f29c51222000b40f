#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Pellow {

class Character;
class HeldProp;

// The figure's prop node: creates the prop it carries, keeps it in the right hand between the animated
// and the ragdoll pose, and lets it go with the hands' motion.
class CharacterProps : public vb::Component {
public:
    void Init(Character* character) { _character = character; }
    // Replaces every prop with an instance of the named prefab and activates it.
    HeldProp* CreateAndActivateProp(const std::string& propPrefab);
    void ActivateProp(HeldProp* prop);
    void DestroyAllProps();
    void Reset();
    // After all frame updates (the figure calls it).
    void PositionProp();
    void DropProp();

    HeldProp* ActiveProp() const { return _activeProp.get(); }
    HeldProp* LastHeldProp() const { return _lastHeldProp.get(); }
    bool PropInUse() const { return _propInUse; }

private:
    vb::Ref<HeldProp> _activeProp;
    vb::Ref<HeldProp> _lastHeldProp;
    bool _propInUse = false;
    vb::Ref<Character> _character;
};

}  // namespace Pellow
