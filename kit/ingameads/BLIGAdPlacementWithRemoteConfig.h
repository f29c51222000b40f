#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace vb {
class GameObject;
}

namespace Brightloop {

// One in-game advertisement surface with a placement object per network: shows exactly one of them,
// in the order the digits of "InGameAdsConfig" give (1 to 5, one per network), and moves to the next
// when the shown one fails a request or holds no loaded advertisement at a readiness check, wrapping
// to the first. "0" shows none. Characters that name no network are skipped with a warning.
class BLIGAdPlacementWithRemoteConfig : public vb::Component {
public:
    vb::Ref<vb::GameObject> advertyPlacement;
    vb::Ref<vb::GameObject> anzuPlacement;
    vb::Ref<vb::GameObject> gadsmePlacement;
    vb::Ref<vb::GameObject> googleNativePlacement;
    vb::Ref<vb::GameObject> bidstackPlacement;

    // Configuration position -> placement, and every object at or below a placement -> its position.
    std::map<int, vb::Ref<vb::GameObject>> BackFillMap;
    std::map<int64_t, int> RevertedBackFillMap;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnDestroy() override;

    // Moves to the next placement now.
    void DisplayNewPlacement();
    void DeactivateAll();
    void Activate(vb::GameObject* placement);
    void Deactivate(vb::GameObject* placement);
    static bool IsAdReady(int64_t placementId);

    int activePlacementIndex() const { return _activePlacementIndex; }
    int backFillRefreshRate() const { return _backFillRefreshRate; }
    // The placement shown now, if any.
    vb::GameObject* ActivePlacement() const;

private:
    void DisplayByConfig();
    void Map();
    vb::GameObject* NewPlacementToDisplay();
    vb::Routine CheckReadiness();
    void ReadRefreshRate();

    std::array<vb::Ref<vb::GameObject>, 5> _placements;
    std::string _inGameAdsConfig;
    int _activePlacementIndex = 0;
    vb::Ref<vb::GameObject> _firstActivePlacement;
    int _backFillRefreshRate = 5;
    vb::RoutineHandle _routine{};
    bool _routineRunning = false;
    bool _displayed = false;
    int _configSubscription = 0;
    int _failureSubscription = 0;
};

}  // namespace Brightloop
