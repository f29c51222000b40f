#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/Ref.h"

namespace vb {
class GameObject;
class Transform;
}  // namespace vb

namespace Pellow {

class AIController;
class Character;

// The pool of AI figures: one controller per AI start of the active level, reused by index; answers
// questions about every figure in play. Registered as a service while it lives.
class AIManager : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnDestroy() override;

    // The controller at `index`, made from the controller template when the pool is shorter.
    AIController* GetOrCreateAIController(int index);
    const std::vector<vb::Ref<AIController>>& AIControllers() const { return _aiControllers; }
    // Every pooled figure in pool order, then the player's.
    std::vector<Character*> AllCharacters() const;
    // The nearest living figure other than `c`; nothing beyond 999999 units.
    Character* NearestCharacter(const Character* c) const;

    // A name of the name table ("None" when the table is empty).
    std::string RandomName();
    // A name no pooled figure wears, after at most 100 draws (then possibly a repeat).
    std::string RandomUniqueName();
    // Drawn from the game's seeded randomness, or from a stream of the manager's own once seeded here.
    int RandomIndex(int count);
    void SetSeed(unsigned seed) {
        _ownRandom.InitState(seed);
        _ownStream = true;
    }
    void SetContainer(vb::Transform* container) { _aiContainer = container; }
    // A scene object copied for each new controller, in place of the configured template.
    void SetControllerTemplate(vb::GameObject* original) { _template = original; }

private:
    vb::Ref<vb::Transform> _aiContainer;
    vb::Ref<vb::GameObject> _template;
    std::vector<vb::Ref<AIController>> _aiControllers;
    vb::RandomGenerator _ownRandom;
    bool _ownStream = false;
};

}  // namespace Pellow
