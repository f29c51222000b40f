#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace Pellow {

class CatalogCharacterConfig;
class Character;
class HumanoidOutfit;

// Owns the character model the figure wears: swaps it for a catalogue entry, forwards the per-attempt
// reset to its rig and says whether a model is attached.
class CharacterOutfit : public vb::Component {
public:
    // The model swap, a routine the figure runs to completion.
    vb::Routine SetOutfit(CatalogCharacterConfig* entry);
    void Reset(const vb::Vector3& position);
    // See HumanoidOutfit::ForgetLastAttempt.
    void ForgetLastAttempt();
    void SetVisible(bool visible);

    // A rig is attached (it may still be setting up).
    bool Ready() const { return static_cast<bool>(_outfit); }
    // A rig is attached and set up: the figure's per-step and per-frame work on the rig waits for this.
    bool RigReady() const;
    HumanoidOutfit* Outfit() const { return _outfit.get(); }
    CatalogCharacterConfig* ActiveOutfit() const { return _activeOutfit; }

private:
    CatalogCharacterConfig* _activeOutfit = nullptr;
    vb::Ref<HumanoidOutfit> _outfit;
};

}  // namespace Pellow
