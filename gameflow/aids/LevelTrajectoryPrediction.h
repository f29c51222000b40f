#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "gameflow/Level.h"
#include "gameflow/TrajectoryPredictor.h"
#include "mechanics/PlayerStart.h"

namespace Pellow {

// Level designer's aid: puts the prediction figure on a level's start point and either shows the
// predicted path for the level's test angle every frame, or sweeps the launch angle from 0 to 60
// degrees (one angle per frame) to find the angle whose path arrives nearest its first target. The
// best angle becomes the level's perfect angle.
class LevelTrajectoryPrediction : public vb::Component {
public:
    static constexpr float cSweepStep = 0.2f;
    static constexpr float cSweepEnd = 60.0f;

    void Update() override;
    void Serialize(vb::FieldIO& io) override;

    // Shows the path for the level's test angle.
    void RunPrediction(Level* level);
    // Starts the sweep for the level's perfect angle.
    void CalculatePerfect(Level* level);
    // World gravity as the game controller sets it.
    void SetGravity();
    void SetupTrajectory(Level* level);

    void SetPredictor(TrajectoryPredictor* predictor) { _trajectoryPredictor = predictor; }
    bool CalculatingPerfect() const { return _calculatingPerfect; }
    float AngleBeingTested() const { return _angleBeingTested; }
    float BestAngleFound() const { return _bestAngleFound; }
    float BestDistanceFromPerfect() const { return _bestDistanceFromPerfect; }
    PlayerStart* Start() const { return _playerStart.get(); }
    // The counters of the last frame's calculation.
    const TrajectoryInfo& LastInfo() const { return _lastInfo; }

private:
    void PlaceFigure();
    void DrawLabels() const;

    vb::Ref<TrajectoryPredictor> _trajectoryPredictor;
    vb::Ref<Level> _level;
    vb::Ref<PlayerStart> _playerStart;
    float _lastAngleCalculated = 0.0f;
    bool _calculatingPerfect = false;
    float _angleBeingTested = 0.0f;
    float _bestAngleFound = 0.0f;
    float _bestDistanceFromPerfect = 999.0f;
    TrajectoryInfo _lastInfo;
};

}  // namespace Pellow
