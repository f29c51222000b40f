#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Pellow {

class AIStart;
class CatalogCharacterConfig;
class Character;
class CharacterOutfit;
class GameController;

// One AI figure: its character, named and dressed when a level activates.
class AIController : public vb::Component {
public:
    void Start() override;
    void OnDestroy() override;

    // A fresh unique name and a random character model (the start marker is not used yet). Once
    // dressed, the figure waits.
    void Init(AIStart* start);
    Character* GetCharacter() const;
    // A waiting figure is switched off, its rig with it: its kinematic bodies leave the physics world
    // and nothing of it runs. Brought into play, it is switched on again with its rig's bodies where
    // the figure stands.
    void SetWaiting(bool waiting);
    bool Waiting() const;

private:
    void OnGameBegin() {}
    vb::Routine Dress(CharacterOutfit* outfit, CatalogCharacterConfig* entry);

    vb::Ref<GameController> _gameController;
    int _gameBeginSubscription = 0;
};

}  // namespace Pellow
