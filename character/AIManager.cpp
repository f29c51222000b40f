/*
 * Keeps AI figures in a list that grows on request and answers questions about them.
 * GetOrCreateAIController extends the list; AllCharacters walks it and adds the player, and
 * NearestCharacter searches that result. Random choices go through RandomIndex, so one seed
 * governs both the names and the outfits AIController picks. Entries are references that may have
 * gone null, so the loops check each one.
 */
#include "character/AIManager.h"

#include "character/AIController.h"
#include "character/Character.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneFile.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/PlayerConfig.h"
#include "foundation/config/PrefabsConfig.h"
#include "foundation/services/Service.h"

namespace Pellow {

VB_COMPONENT(AIManager);

namespace {
constexpr int kUniqueNameDraws = 100;
constexpr float kFarthest = 999999.0f;
}  // namespace

void AIManager::Serialize(vb::FieldIO& io) { io("aiContainer", _aiContainer); }

void AIManager::Awake() { ServiceLocator::Service<AIManager>::Register(this); }

void AIManager::OnDestroy() { ServiceLocator::Service<AIManager>::Unregister(this, true); }

AIController* AIManager::GetOrCreateAIController(int index) {
    if (index < 0) return nullptr;
    // Fills every gap up to the index: asking for 3 with one controller present makes 1, 2 and 3.
    // If one fails, those already made stay in the pool.
    while (static_cast<int>(_aiControllers.size()) <= index) {
        PrefabsConfig* prefabs = ConfigFinder::Instance()->PrefabsConfig();
        vb::GameObject* made = nullptr;
        // A scene template takes precedence over the prefab; with neither, nothing is made and the
        // error below is logged.
        if (_template) {
            made = vb::Instantiate(_template.get(), _aiContainer.get());
        } else if (prefabs) {
            made = vb::SceneFile::InstantiatePrefab(prefabs->AiControllerPrefab, _aiContainer.get());
        }
        AIController* controller = made ? made->GetComponent<AIController>() : nullptr;
        if (!controller) {
            vb::Log::Error("The AI controller template makes no AIController");
            return nullptr;
        }
        _aiControllers.emplace_back(controller);
    }
    return _aiControllers[static_cast<size_t>(index)].get();
}

std::vector<Character*> AIManager::AllCharacters() const {
    std::vector<Character*> all;
    for (const auto& controller : _aiControllers)
        if (controller)
            if (Character* c = controller->GetCharacter()) all.push_back(c);
    for (Character* c : vb::GameObject::FindObjectsOfType<Character>())
        if (c->IsPlayer()) {
            all.push_back(c);
            break;
        }
    return all;
}

Character* AIManager::NearestCharacter(const Character* c) const {
    Character* nearest = nullptr;
    float best = kFarthest;
    for (Character* other : AllCharacters()) {
        if (other == c || !other->Alive()) continue;
        // With no `c` every distance is 0, so the first living figure in pool order wins, as a
        // later 0 is not smaller.
        float d = c ? vb::Vector3::Distance(c->transform()->position(), other->transform()->position()) : 0.0f;
        if (d < best) {
            best = d;
            nearest = other;
        }
    }
    return nearest;
}

int AIManager::RandomIndex(int count) {
    // An empty range gives 0, which is no valid index into an empty table, so callers test for
    // that first.
    if (count <= 0) return 0;
    return _ownStream ? _ownRandom.Range(0, count) : vb::Random::Range(0, count);
}

std::string AIManager::RandomName() {
    PlayerConfig* config = ConfigFinder::Instance()->PlayerConfig();
    if (!config || config->AINamesCountry.empty()) return "None";
    auto it = config->AINamesCountry.begin();
    std::advance(it, RandomIndex(static_cast<int>(config->AINamesCountry.size())));
    return it->first;
}

std::string AIManager::RandomUniqueName() {
    std::string name;
    for (int draw = 0; draw < kUniqueNameDraws; ++draw) {
        name = RandomName();
        bool taken = false;
        for (const auto& controller : _aiControllers) {
            // Pooled figures are all tested, so one that is being renamed finds its own present
            // name taken.
            Character* c = controller ? controller->GetCharacter() : nullptr;
            if (c && c->Name() == name) taken = true;
        }
        if (!taken) break;
    }
    return name;
}

}  // namespace Pellow
