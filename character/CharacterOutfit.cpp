/*
 * Swaps the worn model for a catalogue entry and passes resets and visibility on to its rig. The
 * swap is a routine: it checks the entry, destroys the old model, creates the new one and waits
 * for its rig to be set up. The calls passed on do nothing while no rig is attached.
 */
#include "character/CharacterOutfit.h"

#include <filesystem>

#include "character/Character.h"
#include "character/HumanoidOutfit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/config/CatalogCharacterConfig.h"

namespace Pellow {

VB_COMPONENT(CharacterOutfit);

bool CharacterOutfit::RigReady() const { return _outfit && _outfit->Initiated(); }

vb::Routine CharacterOutfit::SetOutfit(CatalogCharacterConfig* entry) {
    vb::Ref<CharacterOutfit> self(this);
    // The rig is tested too, so an entry can be loaded again after a failed swap left no model.
    if (entry && entry == _activeOutfit && _outfit) {
        vb::Log::Info("Character outfit already equipped");
        co_await vb::NextFrame();
        co_return;
    }
    // A bad entry is refused before the worn model goes, so the figure keeps a body.
    if (!entry || entry->Prefab.empty() || !std::filesystem::exists(vb::SceneFile::PrefabPath(entry->Prefab))) {
        vb::Log::Error("Passed in null outfit config to character!");
        co_return;
    }
    Character* character = GetComponent<Character>();
    vb::Transform* rotator = character ? character->Rotator() : transform();
    // Clears every outfit found under the rotator, not just the remembered one.
    for (HumanoidOutfit* old : rotator->gameObject()->GetComponentsInChildren<HumanoidOutfit>())
        vb::Destroy(old->gameObject());
    _outfit = nullptr;

    vb::GameObject* model = vb::SceneFile::InstantiatePrefab(entry->Prefab, rotator);
    HumanoidOutfit* rig = model ? model->GetComponent<HumanoidOutfit>() : nullptr;
    if (!rig) {
        vb::Log::Error("Trying to set an outfit " + entry->ItemId + " which does not have an outfit component!");
        co_return;
    }
    // Set before the setup runs, so Ready() is true during it while RigReady() waits for the rig
    // to report that it is initiated.
    _outfit = rig;
    vb::Ref<HumanoidOutfit> rigRef(rig);
    co_await rig->Init(character, entry);
    // Either object may have been destroyed during the wait.
    if (!self || !rigRef) co_return;
    rig->transform()->SetLocalPosition(vb::Vector3::zero());
    rig->transform()->SetLocalScale(vb::Vector3::one());
    _activeOutfit = entry;
}

void CharacterOutfit::Reset(const vb::Vector3& position) {
    if (_outfit) _outfit->Reset(position);
}

void CharacterOutfit::ForgetLastAttempt() {
    if (_outfit) _outfit->ForgetLastAttempt();
}

void CharacterOutfit::SetVisible(bool visible) {
    if (_outfit) _outfit->gameObject()->SetActive(visible);
}

}  // namespace Pellow
