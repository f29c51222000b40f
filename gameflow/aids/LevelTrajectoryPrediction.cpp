/*
 * Feeds a trajectory predictor one angle per frame and shows the outcome in the level.
 * RunPrediction and CalculatePerfect prepare gravity, the level and the figure's pose; the second
 * also arms the sweep. Update does the calculating, with the sweep's angle while
 * _calculatingPerfect is set and the level's test angle otherwise. Either way the result lands in
 * _lastInfo, from which the labels take their counters.
 */
#include "gameflow/aids/LevelTrajectoryPrediction.h"

#include <cstdio>

#include "character/Character.h"
#include "character/HumanoidOutfit.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/render/Draw.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/GameConfig.h"
#include "foundation/config/PlayerConfig.h"

namespace Pellow {

VB_COMPONENT(LevelTrajectoryPrediction);

void LevelTrajectoryPrediction::Serialize(vb::FieldIO& io) {
    io("_trajectoryPredictor", _trajectoryPredictor);
    io("_level", _level);
    io("_playerStart", _playerStart);
}

void LevelTrajectoryPrediction::SetGravity() {
    ::Pellow::GameConfig* game = ConfigFinder::Instance()->GameConfig();
    // This is the gravity of the whole physics world, not just of the prediction. The configured
    // value is a magnitude along down; 9 stands in when there is no GameConfig.
    vb::Physics::SetGravity(vb::Vector3::down() * (game ? game->Gravity : 9.0f));
}

void LevelTrajectoryPrediction::RunPrediction(Level* level) {
    vb::Log::Error("Running prediction..");
    SetGravity();
    SetupTrajectory(level);
    _lastAngleCalculated = -999.0f;
}

void LevelTrajectoryPrediction::CalculatePerfect(Level* level) {
    SetGravity();
    SetupTrajectory(level);
    _angleBeingTested = 0.0f;
    _bestAngleFound = 0.0f;
    // Equals the default distance in TrajectoryInfo, so a path that never reached its first target
    // cannot count as an improvement.
    _bestDistanceFromPerfect = 999.0f;
    _calculatingPerfect = true;
}

// Stores the level even when it is null, which makes Update idle.
void LevelTrajectoryPrediction::SetupTrajectory(Level* level) {
    _level = level;
    if (!level) return;
    auto starts = level->gameObject()->GetComponentsInChildren<PlayerStart>(true);
    // Exactly one start point is required, as nothing here could choose between several. Otherwise
    // the figure is left where it is.
    if (starts.size() != 1) {
        vb::Log::Error("Problem locating playerstart! '" + std::to_string(starts.size()) +
                       "' found, which is either to little or to many");
        return;
    }
    _playerStart = starts.front();
    PlaceFigure();
}

void LevelTrajectoryPrediction::PlaceFigure() {
    TrajectoryPredictor* predictor = _trajectoryPredictor.get();
    PlayerStart* start = _playerStart.get();
    if (!predictor || !start) return;
    vb::Transform* from = start->transform();
    if (Character* figure = predictor->Character())
        figure->transform()->SetPositionAndRotation(from->position(), from->rotation());
    HumanoidOutfit* rig = predictor->Outfit();
    // The outfit may sit on an object of its own or come without a character, and then needs
    // moving separately. On a shared object the call above has already placed it.
    if (rig && (!predictor->Character() || rig->gameObject() != predictor->Character()->gameObject()))
        rig->transform()->SetPositionAndRotation(from->position(), from->rotation());
}

void LevelTrajectoryPrediction::Update() {
    Level* level = _level.get();
    TrajectoryPredictor* predictor = _trajectoryPredictor.get();
    if (!level || !predictor) return;
    if (PlayerStart* start = _playerStart.get()) {
        // Turn the start first: PlaceFigure copies its rotation to the figure.
        start->FaceTowardsTarget();
        PlaceFigure();
    }
    // The designer moves level objects between frames; the casts must see them where they are now.
    vb::Physics::SyncTransforms();
    const bool debug = level->TrajectoryDebugMode();
    if (_calculatingPerfect) {
        // Raw angles: the jump's snap to the perfect angle would hide the one being sought.
        auto info = predictor->CalculateTrajectory(_angleBeingTested, debug, false);
        if (info) _lastInfo = *info;
        // The strict comparison keeps the smaller angle on a tie, since the sweep climbs. If no
        // path gets below 999, the best angle stays 0.
        if (info && info->DistanceFromPerfect < _bestDistanceFromPerfect) {
            _bestDistanceFromPerfect = info->DistanceFromPerfect;
            _bestAngleFound = _angleBeingTested;
        }
        // Steps of 0.2 up to 60 take about 300 frames. The repeated addition gathers rounding
        // error, so the end is tested with >= and not for equality.
        _angleBeingTested += cSweepStep;
        // Overwrites the designer's test angle during the sweep; at the end it is set to the best
        // angle found.
        level->SetTestAngle(_angleBeingTested);
        if (_angleBeingTested >= cSweepEnd) {
            _calculatingPerfect = false;
            // Calculates the winner once more, so that the counters describe the best path and not
            // the last one tried.
            if (auto last = predictor->CalculateTrajectory(_bestAngleFound, debug, false)) _lastInfo = *last;
            level->SetTestAngle(_bestAngleFound);
            level->SetPerfectAngle(_bestAngleFound);
            char text[96];
            std::snprintf(text, sizeof text, "Perfect Angle = %g, DistanceFromPerfect = %g",
                          static_cast<double>(_bestAngleFound), static_cast<double>(_bestDistanceFromPerfect));
            vb::Log::Error(text);
        }
    } else if (auto info = predictor->CalculateTrajectory(level->TestAngle(), debug, false)) {
        // A calculation without a result leaves the previous counters in place.
        _lastInfo = *info;
    }
    predictor->DrawTrajectory();
    DrawLabels();
}

void LevelTrajectoryPrediction::DrawLabels() const {
    PlayerStart* start = _playerStart.get();
    Level* level = _level.get();
    ::Pellow::PlayerConfig* player = ConfigFinder::Instance()->PlayerConfig();
    if (!start || !level || !player) return;
    const vb::Vector3 base = start->transform()->position();
    char hold[64];
    // Converts the angle into the time the jump must be held, which is what a player controls.
    std::snprintf(hold, sizeof hold, "Hold Time = %.2f Seconds",
                  static_cast<double>(Character::HoldTimeForAngle(level->TestAngle(), *player)));
    const std::string lines[] = {hold,
                                 "Angle = " + std::to_string(level->TestAngle()),
                                 "Jumps = " + std::to_string(_lastInfo.Jumps),
                                 "Portals = " + std::to_string(_lastInfo.Portals),
                                 "Canons = " + std::to_string(_lastInfo.Canons),
                                 "Slides = " + std::to_string(_lastInfo.Slides)};
    // The six lines stack downwards from 7 units above the start in steps of 0.5, so the last one
    // sits at 4.5.
    float height = 7.0f;
    for (const std::string& line : lines) {
        vb::Draw::Label(base + vb::Vector3(0, height, 0), line, vb::Color::red());
        height -= 0.5f;
    }
}

}  // namespace Pellow
