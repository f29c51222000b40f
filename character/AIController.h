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

    // A fresh unique name and a random character model (the start marker is not used yet).
    void Init(AIStart* start);
    Character* GetCharacter() const;

private:
    void OnGameBegin() {}
    vb::Routine Dress(CharacterOutfit* outfit, CatalogCharacterConfig* entry);

    vb::Ref<GameController> _gameController;
    int _gameBeginSubscription = 0;
};

}  // namespace Pellow
