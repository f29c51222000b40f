#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "gameflow/aids/Trajectory.h"
#include "gameflow/aids/TrajectoryInfo.h"

namespace vb {
class GameObject;
struct RaycastHit;
}  // namespace vb

namespace Pellow {

class Character;
class HumanoidOutfit;
class ITrampolineHandoff;
class ISlidePathPreview;
class ISlideRide;
class LevelTarget;

// Ballistic arcs and the aim assist shared by every object that redirects the figure: the launch
// direction, between straight up and level towards the target, whose arc comes down nearest the target.
// Arcs follow the world gravity's vertical component at the time of the call.
//
// As a scene component of the main scene it also follows a launch of the figure through the level:
// the first arc from the figure's centre of mass, then each follow-on arc after a trampoline, slide,
// cannon or portal, until the path lands, breaks on solid ground, or runs out of time or arcs. In play
// it draws that path while the figure waits to jump when the configuration switches it on.
class TrajectoryPredictor : public vb::Component {
public:
    // Follow-on arcs allowed after the launch arc.
    static constexpr int cMaxTrajectoryCount = 20;

    // Sample spacing of every simulated arc, in seconds.
    static constexpr float cTimeBetweenPoints = 0.02f;
    // Simulated horizon: sampling stops once the accumulated time reaches it.
    static constexpr float cTrajectoryMaxTimeComputed = 10.0f;
    // Distance reported for an arc that never comes down at the target's height.
    static constexpr float cMissDistance = 9999.0f;

    // Ballistic points for t = 0, step, 2 step, ... while t is below maxTime (t accumulated in single
    // precision, as the arcs are everywhere else).
    static std::vector<vb::Vector3> GetTrajectoryFromVelocity(const vb::Vector3& start, const vb::Vector3& velocity,
                                                              float maxTime, float timeStep);

    // One trial arc launched along direction × force: (horizontal distance to the target, landing point)
    // at the first descending sample whose bottom (less the figure's radius when asked) is below the
    // target's height, or (cMissDistance, last sample) when none comes within the horizon.
    // debugMode draws the arc (lineSize is the intended width; engine lines are one pixel) and the distance.
    static std::pair<float, vb::Vector3> CalculateSingleAngleForTarget(const vb::Vector3& direction,
                                                                       const vb::Vector3& start, float force,
                                                                       const vb::Vector3& target,
                                                                       const vb::Color& trajectoryColor,
                                                                       float lineSize, bool useColliderRadius,
                                                                       bool debugMode);

    // Unit launch direction for a launch at `force` from start towards target: a few scout arcs from
    // straight up towards level, then a bracket around the best one honed by halving. Straight up when
    // nothing comes down at the target's height. When `hoop` is given, the level target on its object
    // has its aim transform moved to the perfect dunk point for this approach.
    static vb::Vector3 CalculateAngleForTarget(const vb::Vector3& start, float force, const vb::Vector3& target,
                                               bool useRadius, bool debugMode, const vb::Component* hoop = nullptr);

    // The perfect dunk point: hoop centre moved along the level approach direction by the configured
    // offset's z and raised by its y.
    static vb::Vector3 CalculateOptimumDunkPosition(const vb::Vector3& hoopCenter, const vb::Vector3& approachDirection);

    // ---- The launch path through the level ----

    void Update() override;
    void Serialize(vb::FieldIO& io) override;

    HumanoidOutfit* Outfit() const { return _outfit.get(); }
    ::Pellow::Character* Character() const { return _character.get(); }
    void SetFigure(::Pellow::Character* character, HumanoidOutfit* outfit);

    // Follows a jump of the figure at `angle` (degrees from vertical) through the level. Nothing without
    // a figure. The figure is not leaned: the launch is what a jump at that angle would give.
    // `snapToPerfect` applies the jump's snap to the level's perfect angle (the in-play preview does;
    // a design sweep measures raw angles).
    std::optional<TrajectoryInfo> CalculateTrajectory(float angle, bool debugMode, bool snapToPerfect = true);
    // The same from a given launch point and velocity.
    TrajectoryInfo CalculateTrajectoryFrom(const vb::Vector3& start, const vb::Vector3& velocity, bool debugMode);
    // Draws the last calculation (a red line, or spheres at every sample).
    void DrawTrajectory() const;
    // Forgets the last calculation.
    void Reset();

    // Append an arc unless the calculation already holds the launch and cMaxTrajectoryCount follow-ons
    // (then logged and refused). A straight-line arc runs from start to end and then falls from end.
    bool AddTrajectoryCalculation(TrajectoryInfo& info, const vb::Vector3& startPoint, const vb::Vector3& velocity);
    bool AddStraightLineCalculation(TrajectoryInfo& info, const vb::Vector3& startPoint, const vb::Vector3& endPoint);
    // Horizontal (x, z) distance between the two; drawn as two lines when `draw`.
    static float CalculateDistanceFromPerfect(const vb::Vector3& point, const vb::Vector3& targetPoint, bool draw = false);

    const std::vector<Trajectory>& Trajectories() const { return _trajectories; }

private:
    static vb::Vector3 SearchDirection(const vb::Vector3& horizontal, float s);

    void RunArcs(TrajectoryInfo& info, bool debugMode);
    // Casts one segment and hands its hit to the matching handler; false when nothing was hit.
    void CastSegment(TrajectoryInfo& info, Trajectory& arc, const vb::Vector3& previous, const vb::Vector3& p,
                     bool debugMode);
    bool Ignored(const vb::GameObject* object) const;
    void MeasureFirstTarget(TrajectoryInfo& info, const LevelTarget* target, const vb::Vector3& previous,
                            const std::optional<vb::Vector3>& aimOverride, bool debugMode) const;
    void HandleVessel(TrajectoryInfo& info, vb::GameObject* hit, const vb::Vector3& previous, const vb::Vector3& p,
                      bool debugMode);
    void HandleTrampoline(TrajectoryInfo& info, vb::GameObject* hit, const vb::Vector3& previous,
                          const vb::Vector3& p, bool debugMode);
    void HandlePortal(TrajectoryInfo& info, Trajectory& arc, const vb::RaycastHit& hit, const vb::Vector3& previous,
                      const vb::Vector3& direction, float length, bool debugMode);
    void HandleCannon(TrajectoryInfo& info, Trajectory& arc, vb::GameObject* hit, const vb::Vector3& previous,
                      const vb::Vector3& p, bool debugMode);
    void HandleSlide(TrajectoryInfo& info, vb::GameObject* hit, const vb::Vector3& previous, bool debugMode);
    void HandleLandingSpot(TrajectoryInfo& info, Trajectory& arc, vb::GameObject* hit, const vb::Vector3& previous,
                           const vb::Vector3& p, const vb::Vector3& direction, bool debugMode);
    void HandleHoop(TrajectoryInfo& info, Trajectory& arc, vb::GameObject* hit, const vb::Vector3& previous,
                    const vb::Vector3& p, const vb::Vector3& direction, bool debugMode);

    vb::Ref<HumanoidOutfit> _outfit;
    vb::Ref<::Pellow::Character> _character;
    // Objects already handled in this calculation (compared, never dereferenced).
    std::vector<const vb::GameObject*> _ignoreHitObjects;
    std::vector<Trajectory> _trajectories;
    std::vector<vb::Vector3> _allPoints;
    ITrampolineHandoff* _tempTrampoline = nullptr;
    ISlideRide* _tempSlide = nullptr;
    ISlidePathPreview* _tempSlidePath = nullptr;
    bool _trampolineFrameWait = false;
    bool _slideFrameWait = false;
};

}  // namespace Pellow
