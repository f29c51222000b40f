#pragma once
#include <string>
#include <utility>
#include <vector>

#include "character/LevelRules.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "gameflow/LevelAward.h"
#include "gameflow/LevelType.h"
#include "rendering/cameras/ICameraLevel.h"

namespace vb {
class Camera;
}

namespace Pellow {

class GameController;
class LevelController;
class AIStart;
class Boombox;
class LevelBonus;
class LevelGoal;
class LevelTarget;
class PlayerStart;
class Portal;

// One playable level: the root of the level's objects inside a map scene. Only the active level of a
// map is enabled; the level finds its objects when activated and is won once all its goals complete.
class Level : public vb::Component, public ICameraLevel {
public:
    // Suffix of the stored flag "bonus won before" after the level's unique key.
    static constexpr const char* cBonusKeySuffix = "level_bonus";

    void OnDestroy() override;
    void Update() override;

    // Wiring when the map is initiated; deactivates the object unless the level is already active.
    void Initiate();
    // Makes this the playing level; the map waits for it.
    vb::Routine Activate();
    void Deactivate();
    void OnReset() { _goalsComplete = 0; }

    // The medal the given number of flips earns; a threshold of 0 means the level has no such medal.
    LevelAward GetAwardLevelFromFlips(int flips) const;
    // (medal of the better of the stored best and this attempt's flips, bonus flag).
    std::pair<int, int> GetCurrentHighestLevelAward(int attemptFlips, const std::string& bestFlipsKey) const;
    // (stored best flips, bonus flag).
    std::pair<int, int> GetPreviousHighScore(const std::string& bestFlipsKey) const;
    // Passed: the better of the stored best and this attempt's flips reaches the pass requirement.
    bool LevelCompleted(int attemptFlips, const std::string& bestFlipsKey) const;
    bool LevelCompletedThisTurn(int attemptFlips) const { return attemptFlips >= _flipsRequiredForPass; }
    // Called by the level's bonus objective; a bonus won in an earlier attempt does not count again.
    void BonusObjectiveCompleted();

    float TestAngle() const { return _testAngle; }
    void SetTestAngle(float angle) { _testAngle = angle; }
    float PerfectAngle() const { return _perfectAngle; }
    void SetPerfectAngle(float angle) { _perfectAngle = angle; }
    bool TrajectoryDebugMode() const { return _trajectoryDebugMode; }
    ::Pellow::FlipDirection FlipDirection() const { return _flipDirection; }
    ::Pellow::FacingDirection FacingDirection() const { return _facingDirection; }
    LevelType LevelMechanicType() const { return _levelMechanicType; }
    void SetLevelMechanicType(LevelType type) { _levelMechanicType = type; }
    const std::string& LevelBonusDescription() const { return _levelBonusDescription; }
    int FlipsForBronze() const { return _flipsForBronze; }
    int FlipsForSilver() const { return _flipsForSilver; }
    int FlipsForGold() const { return _flipsForGold; }
    void SetFlipThresholds(int bronze, int silver, int gold);
    LevelAward RequiredAwardToUnlockNext() const { return _requiredAwardToUnlockNext; }
    void SetRequiredAwardToUnlockNext(LevelAward award) { _requiredAwardToUnlockNext = award; }
    const std::string& UniqueLevelKey() const { return _uniqueLevelKey; }
    void SetUniqueLevelKey(std::string key) { _uniqueLevelKey = std::move(key); }
    std::string BonusKey() const { return _uniqueLevelKey + cBonusKeySuffix; }
    // The level carries a LevelBonusOffer (known once initiated).
    bool IsBonusOffer() const { return _isBonusOffer; }
    bool BonusWon() const { return _bonusWon; }
    const std::vector<vb::Ref<LevelGoal>>& LevelGoals() const { return _levelGoals; }
    int TotalGoals() const { return static_cast<int>(_levelGoals.size()); }
    // The AI starts found when the level was last activated.
    const std::vector<vb::Ref<AIStart>>& AIStarts() const { return _aiStarts; }
    int GoalsComplete() const { return _goalsComplete; }
    // The first goal's start position; the origin without goals.
    vb::Vector3 GoalCenter() const override;

    // What the cameras read of the level and its map.
    bool IsTestLevel() const override { return _levelMechanicType == LevelType::TestLevel; }
    vb::Transform* FirstGoal() const override;
    vb::Transform* BonusOfferCameraTarget() const override;
    bool NeedsAddedCameraElevation() const override;
    float AddedCameraElevation() const override;
    const GraphicsConfig* MapVisualsConfig() const override;
    bool MapUsesDepthTexture() const override;
    int FlipsRequiredForPass() const { return _flipsRequiredForPass; }
    bool Active() const { return _active; }
    void SetActiveFlag(bool active) { _active = active; }
    ::Pellow::PlayerStart* PlayerStart() const { return _playerStart.get(); }
    LevelTarget* FinalTarget() const { return _finalTarget.get(); }
    // The level's bonus objective object and sound box, and how many collectables it holds (known once
    // activated).
    ::Pellow::LevelBonus* LevelBonus() const { return _levelBonus.get(); }
    ::Pellow::Boombox* Boombox() const { return _boombox.get(); }
    int TotalCollectables() const { return _totalCollectables; }
    // The portals under the level (inactive ones too), then the wormhole's portal when one of them
    // links to it; known once activated.
    const std::vector<vb::Ref<Portal>>& LevelPortals() const { return _levelPortals; }
    // Whether a portal under the level (an inactive one too) leads into the wormhole: the map ends here.
    bool EndsInWormhole() const;
    void SetLevelPortals(std::vector<Portal*> portals);
    // Marks which portals draw this frame: those the camera sees from their front, then those seen
    // through them, up to the recursion limit (the deeper ones as seen through portals only).
    void ChoosePortalsToRender(vb::Camera* mainCamera);
    // What the figure needs of this level at every reset and jump.
    LevelRules Rules() const;

    void Serialize(vb::FieldIO& io) override;

private:
    void LocateObjects();
    void FindPortals();
    void ActivatePortal(Portal* portal, int& depth, bool byRecursionOnly, vb::Camera* mainCamera, int limit);

    float _testAngle = 0;
    float _perfectAngle = 35.0f;
    bool _trajectoryDebugMode = false;
    ::Pellow::FlipDirection _flipDirection = ::Pellow::FlipDirection::Forwards;
    ::Pellow::FacingDirection _facingDirection = ::Pellow::FacingDirection::Forwards;
    LevelType _levelMechanicType = LevelType::Basketball;
    std::string _levelBonusDescription;
    int _flipsForBronze = 1;
    int _flipsForSilver = 2;
    int _flipsForGold = 3;
    LevelAward _requiredAwardToUnlockNext = LevelAward::Bronze;
    std::string _uniqueLevelKey;
    bool _isBonusOffer = false;
    bool _bonusWon = false;
    std::vector<vb::Ref<LevelGoal>> _levelGoals;
    std::vector<vb::Ref<AIStart>> _aiStarts;
    int _flipsRequiredForPass = 0;
    bool _active = false;
    vb::Ref<::Pellow::PlayerStart> _playerStart;
    vb::Ref<LevelTarget> _finalTarget;
    vb::Ref<::Pellow::LevelBonus> _levelBonus;
    vb::Ref<::Pellow::Boombox> _boombox;
    int _totalCollectables = 0;
    std::vector<vb::Ref<Portal>> _levelPortals;
    int _goalsComplete = 0;
    vb::Ref<GameController> _gameController;
    vb::Ref<LevelController> _levelController;
    int _resetSubscription = 0;
};

}  // namespace Pellow
