/*
 * Names and dresses one AI figure and switches its character's object on and off. Init shows the
 * figure, gives it a name and starts Dress, which waits for the outfit, brings the new rig to the
 * figure and then sets it waiting. Dressing can outlast Init, so a figure is not yet waiting just
 * because Init has returned.
 */
#include "character/AIController.h"

#include <iterator>

#include "character/AIManager.h"
#include "character/Character.h"
#include "character/CharacterOutfit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/config/CatalogCharacterConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/EconomyConfig.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"

namespace Pellow {

VB_COMPONENT(AIController);

// The true includes switched-off objects: without it a waiting figure could not be found to be
// switched on again.
Character* AIController::GetCharacter() const { return GetComponentInChildren<Character>(true); }

void AIController::Start() {
    _gameController = ServiceLocator::Service<GameController>::Get();
    if (_gameController) _gameBeginSubscription = _gameController->OnGameBegin.Subscribe(this, [this] { OnGameBegin(); });
}

void AIController::OnDestroy() {
    // The handler captures this, so it must not outlive the controller. An id of 0 means that
    // Start never subscribed.
    if (_gameController && _gameBeginSubscription) _gameController->OnGameBegin.Unsubscribe(_gameBeginSubscription);
}

void AIController::Init(AIStart* /*start*/) {
    AIManager* manager = ServiceLocator::Service<AIManager>::Get();
    Character* character = GetCharacter();
    if (!character) return;
    // The outfit swap runs on the figure, so it is switched on while it dresses.
    SetWaiting(false);
    character->Init(false, manager ? manager->RandomUniqueName() : std::string("None"));
    EconomyConfig* economy = ConfigFinder::Instance()->EconomyConfig();
    CharacterOutfit* outfit = character->Outfit();
    // With nothing to choose from or nobody to dress, the figure stays switched on in what it has.
    if (!economy || economy->CatalogCharacters.empty() || !outfit || !manager) return;
    auto entry = economy->CatalogCharacters.begin();
    // The catalogue is keyed, not indexed, so the drawn number counts steps from its first entry.
    // An empty catalogue has already returned above.
    std::advance(entry, manager->RandomIndex(static_cast<int>(economy->CatalogCharacters.size())));
    vb::StartRoutine(outfit, Dress(outfit, entry->second));
}

// The wait can span many frames, in which the outfit may be destroyed. It is therefore held by a
// Ref and tested again afterwards, and the character is looked up anew.
vb::Routine AIController::Dress(CharacterOutfit* outfit, CatalogCharacterConfig* entry) {
    vb::Ref<CharacterOutfit> self(outfit);
    co_await outfit->SetOutfit(entry);
    // A new rig's bodies start at the world's origin, where each map's first level starts: they are
    // brought to where the figure waits, out of every road.
    Character* character = GetCharacter();
    if (self && character && outfit->Ready()) outfit->Reset(character->transform()->position());
    if (self) SetWaiting(true);
}

void AIController::SetWaiting(bool waiting) {
    Character* character = GetCharacter();
    // An object already in the wanted state is left alone: with waiting true and activeSelf false,
    // false == false returns here, and the rig is not reset a second time.
    if (!character || character->gameObject()->activeSelf() == !waiting) return;
    character->gameObject()->SetActive(!waiting);
    if (!waiting)
        if (CharacterOutfit* outfit = character->Outfit(); outfit && outfit->RigReady())
            outfit->Reset(character->transform()->position());
}

// A controller without a character is not waiting, so false does not prove that there is a figure
// in play.
bool AIController::Waiting() const {
    Character* character = GetCharacter();
    return character && !character->gameObject()->activeSelf();
}

}  // namespace Pellow
