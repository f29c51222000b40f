/*
 * Looks up a character by id in the economy configuration, dresses the outfit component on the
 * same object in it and resets the rig at this object's position. It all runs as one routine from
 * Start, which waits for the outfit and, if asked, for the release delay.
 */
#include "character/RigShowcase.h"

#include "character/Character.h"
#include "character/CharacterOutfit.h"
#include "character/HumanoidOutfit.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/config/ConfigFinder.h"

namespace Pellow {

VB_COMPONENT(RigShowcase);

void RigShowcase::Serialize(vb::FieldIO& io) {
    io("characterId", characterId);
    io("releaseAfter", releaseAfter);
}

void RigShowcase::Start() { vb::StartRoutine(this, Run()); }

vb::Routine RigShowcase::Run() {
    // The object may be destroyed during a wait, so the routine checks this reference before it
    // touches members again.
    vb::Ref<RigShowcase> self(this);
    CharacterOutfit* outfit = GetComponent<CharacterOutfit>();
    ConfigFinder* configs = ConfigFinder::Instance();
    EconomyConfig* economy = configs ? configs->EconomyConfig() : nullptr;
    CatalogCharacterConfig* entry = nullptr;
    if (economy)
        if (auto it = economy->CatalogCharacters.find(characterId); it != economy->CatalogCharacters.end()) entry = it->second;
    if (!outfit || !entry) {
        vb::Log::Error("RigShowcase '" + gameObject()->name() + "': no outfit component or no character '" + characterId + "'");
        co_return;
    }
    co_await outfit->SetOutfit(entry);
    if (!self || !outfit->RigReady()) co_return;
    outfit->Reset(transform()->position());
    _standing = true;
    if (releaseAfter < 0) co_return;
    co_await vb::WaitForSeconds(releaseAfter);
    if (self) ReleaseMuscles();
}

void RigShowcase::ReleaseMuscles() {
    CharacterOutfit* outfit = GetComponent<CharacterOutfit>();
    // Can also be called from outside, before the routine is done: without a ready rig nothing
    // happens and released() stays as it was.
    if (!outfit || !outfit->RigReady()) return;
    HumanoidOutfit* rig = outfit->Outfit();
    rig->ActivateRagdoll();
    rig->SetMuscleWeight(0);
    _released = true;
}

}  // namespace Pellow
