/*
 * Samples ballistic arcs at fixed time steps, both to search for the launch direction that lands
 * nearest a target and to trace the figure's whole path through a level. The search runs trial
 * arcs and compares their horizontal misses. The trace starts from a cleared state, queues the
 * launch arc, samples the queued arcs in turn and sphere-casts between neighbouring samples. A hit
 * goes by tag or layer to a handler, which may record the first target's miss distance, end the
 * arc or queue a follow-on arc that the same loop picks up later. Trampolines and slides leave a
 * pending pointer and flag that the next sample consumes, so sampling and handlers share member
 * state and the order of steps matters.
 */
#include "gameflow/TrajectoryPredictor.h"

#include <cmath>
#include <cstdio>

#include "character/Character.h"
#include "character/HumanoidOutfit.h"
#include "character/IHoopGrabPoints.h"
#include "character/ISlideRide.h"
#include "character/MechanicHandoffs.h"
#include "engine/core/Component.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Draw.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "gameflow/LevelTarget.h"
#include "gameflow/PlayerController.h"
#include "gameflow/aids/LaunchPreview.h"
#include "gameflow/aids/IPortalTeleport.h"
#include "gameflow/aids/ISlidePathPreview.h"

namespace Pellow {

VB_COMPONENT(TrajectoryPredictor);

namespace {

// Portal and hoop checks of the path.
constexpr float cHoopEntryDot = 0.3f;
// Open bounds on the world x of the unit vector from the barrel pivot to the sample before the
// hit. A sample 3 towards minus x and 4 above the pivot gives x = -0.6, which is inside; one
// straight above gives 0, which is outside.
constexpr float cCannonEntryMinX = -0.85f;
constexpr float cCannonEntryMaxX = -0.3f;

// Closed form of the motion, evaluated from the launch point for each t, so position errors do not
// build up from sample to sample. gravityY is signed, and a negative value pulls the arc down.
vb::Vector3 BallisticPoint(const vb::Vector3& start, const vb::Vector3& velocity, float gravityY, float t) {
    return start + velocity * t + vb::Vector3(0.0f, 0.5f * gravityY * t * t, 0.0f);
}

::Pellow::PlayerConfig* Player() {
    // The finder may not exist yet, so callers must accept null and bring their own fallback.
    ConfigFinder* finder = ConfigFinder::Instance();
    return finder ? finder->PlayerConfig() : nullptr;
}

::Pellow::TrajectoryPredictorConfig* PredictorConfig() {
    ConfigFinder* finder = ConfigFinder::Instance();
    return finder ? finder->TrajectoryPredictorConfig() : nullptr;
}

// Starts with the object itself and then climbs, so the nearest owner wins when several ancestors
// carry a T. A null object gives null.
template <class T> T* FindInParents(vb::GameObject* object) {
    for (vb::Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (T* found = t->gameObject()->GetComponent<T>()) return found;
    return nullptr;
}

// Zero levels is the object itself, 1 its parent, 2 its grandparent. Null when the hierarchy ends
// before that many steps.
vb::GameObject* Ancestor(vb::GameObject* object, int levels) {
    vb::Transform* t = object ? object->transform() : nullptr;
    for (int i = 0; i < levels && t; ++i) t = t->parent();
    return t ? t->gameObject() : nullptr;
}

// The interfaces are not components by type, so this casts across to the component side of the
// same object. Null when the mechanic is null or is not a component.
template <class I> vb::GameObject* OwnerObject(I* mechanic) {
    auto* component = dynamic_cast<vb::Component*>(mechanic);
    return component ? component->gameObject() : nullptr;
}

// A sphere with a one-unit cross through its centre, one line along each world axis.
void MarkHit(const vb::Vector3& p, float radius) {
    vb::Draw::WireSphere(p, radius, vb::Color::blue());
    vb::Draw::Line(p - vb::Vector3(0.5f, 0, 0), p + vb::Vector3(0.5f, 0, 0), vb::Color::blue());
    vb::Draw::Line(p - vb::Vector3(0, 0.5f, 0), p + vb::Vector3(0, 0.5f, 0), vb::Color::blue());
    vb::Draw::Line(p - vb::Vector3(0, 0, 0.5f), p + vb::Vector3(0, 0, 0.5f), vb::Color::blue());
}

}  // namespace

std::vector<vb::Vector3> TrajectoryPredictor::GetTrajectoryFromVelocity(const vb::Vector3& start,
                                                                        const vb::Vector3& velocity, float maxTime,
                                                                        float timeStep) {
    std::vector<vb::Vector3> points;
    if (!(timeStep > 0.0f)) return points;  // a non-positive step would never reach the horizon
    float g = vb::Physics::gravity().y;
    // The end is exclusive: maxTime 0.05 with step 0.02 gives t = 0, 0.02 and 0.04, so three
    // points. A maxTime of zero or less gives none.
    for (float t = 0.0f; t < maxTime; t += timeStep) points.push_back(BallisticPoint(start, velocity, g, t));
    return points;
}

std::pair<float, vb::Vector3> TrajectoryPredictor::CalculateSingleAngleForTarget(
    const vb::Vector3& direction, const vb::Vector3& start, float force, const vb::Vector3& target,
    const vb::Color& trajectoryColor, float lineSize, bool useColliderRadius, bool debugMode) {
    (void)lineSize;  // engine debug lines have a single width
    vb::Vector3 velocity = direction * force;
    float g = vb::Physics::gravity().y;
    ::Pellow::PlayerConfig* player = useColliderRadius ? Player() : nullptr;
    // With no radius the test below compares the figure's centre, not its underside, with the
    // target height.
    float radius = player ? player->CharacterColliderRadius : 0.0f;
    vb::Vector3 previous = start;
    vb::Vector3 p = start;
    float t = 0.0f;
    while (true) {
        p = BallisticPoint(start, velocity, g, t);
        if (debugMode) vb::Draw::Line(previous, p, trajectoryColor);
        // At t = 0 both points are the start, so the descent test cannot pass on the first sample.
        // An arc whose top stays below the target height stops just past that top, because its
        // first falling sample is already low enough; its miss is measured there.
        if (previous.y > p.y && p.y - radius < target.y) {
            float dx = p.x - target.x, dz = p.z - target.z;
            float distance = std::sqrt(dx * dx + dz * dz);
            if (debugMode) {
                char text[32];
                std::snprintf(text, sizeof text, "%.2f", static_cast<double>(distance));
                vb::Draw::Label(p, text, vb::Color::black());
            }
            return {distance, p};
        }
        t += cTimeBetweenPoints;
        // Leaving before previous is updated keeps p as the last sample taken, which is what the
        // miss result hands back.
        if (!(t < cTrajectoryMaxTimeComputed)) break;
        previous = p;
    }
    return {cMissDistance, p};
}

// Maps one number onto the launch arc: 0 is straight up, 1 is level towards the target.
// Normalising at the end matters because the horizontal part passed in is shorter than one unit
// whenever the target is higher or lower than the start.
vb::Vector3 TrajectoryPredictor::SearchDirection(const vb::Vector3& horizontal, float s) {
    // Vector3::Slerp clamps s to 0..1, so bracket ends outside it stay straight up or level.
    return vb::Vector3::Slerp(vb::Vector3::up(), horizontal, s).normalized();
}

vb::Vector3 TrajectoryPredictor::CalculateAngleForTarget(const vb::Vector3& start, float force,
                                                         const vb::Vector3& target, bool useRadius, bool debugMode,
                                                         const vb::Component* hoop) {
    if (hoop) {
        // Moves the hoop's aim point for later solves and the figure; this solve keeps `target`.
        LevelTarget* hoopTarget = hoop->gameObject()->GetComponent<LevelTarget>();
        vb::Transform* aim = hoopTarget ? hoopTarget->TargetTransform() : nullptr;
        // The dunk point is placed from the hoop's ring, not from the base the hoop stands on.
        const auto* ring = dynamic_cast<const IHoopGrabPoints*>(hoop);
        // Without a ring interface the component's own position stands in for the centre.
        vb::Vector3 centre = ring ? ring->HoopCenter() : hoop->transform()->position();
        if (aim) aim->SetPosition(CalculateOptimumDunkPosition(centre, centre - start));
        else vb::Log::Error("Hoop " + hoop->gameObject()->name() + " has no level target aim transform");
    }

    vb::Vector3 n = (target - start).normalized();
    vb::Vector3 horizontal(n.x, 0.0f, n.z);

    // Without a configuration the search uses 5 scouts and 10 honing rounds.
    ConfigFinder* finder = ConfigFinder::Instance();
    ::Pellow::TrajectoryPredictorConfig* config = finder ? finder->TrajectoryPredictorConfig() : nullptr;
    int scouts = config ? config->ScoutTrajectories : 5;
    int honing = config ? config->HoningTrajectories : 10;

    // Every trial shares start, force, target and radius, so the distances differ through s alone
    // and can be compared directly.
    auto trial = [&](float s, const vb::Color& color, float width) {
        return CalculateSingleAngleForTarget(SearchDirection(horizontal, s), start, force, target, color, width,
                                             useRadius, debugMode);
    };

    // Five scouts give a step of 0.2 and trials at s = 0, 0.2, 0.4, 0.6 and 0.8; level itself is
    // not scouted. Zero scouts gives step 0, which avoids the division and leaves straight up as
    // the answer.
    float step = scouts > 0 ? 1.0f / static_cast<float>(scouts) : 0.0f;
    float bestDistance = cMissDistance;
    vb::Vector3 bestDirection = vb::Vector3::up();
    float bestParameter = 0.0f;
    float greatestRange = 0.0f;
    for (int i = 0; i < scouts; ++i) {
        float s = static_cast<float>(i) * step;
        auto [distance, landing] = trial(s, vb::Color(0, 0, 1, 1), 1.0f);
        // The strict comparison keeps the earlier, steeper arc on a tie. Arcs that miss report
        // cMissDistance and so cannot replace the initial straight-up direction.
        if (distance < bestDistance) {
            bestDistance = distance;
            bestDirection = SearchDirection(horizontal, s);
            bestParameter = s;
        }
        // Past the greatest range the arcs only come down shorter: stop scouting.
        float range = vb::Vector3::Distance(start, landing);
        // The arc that ends scouting was already scored above, so it can still be the best one.
        if (!(range > greatestRange)) break;
        greatestRange = range;
    }

    // The bracket reaches half a step to each side of the best scout. With step 0.2 and best 0.4
    // it is 0.3 to 0.5; with best 0 it is -0.1 to 0.1, where the negative end still means straight
    // up.
    float lo = bestParameter - step / 2.0f, hi = bestParameter + step / 2.0f;
    float dLo = trial(lo, vb::Color(1, 0, 1, 1), 3.0f).first;
    float dHi = trial(hi, vb::Color(1, 0, 1, 1), 3.0f).first;
    bool lowerBetter = dLo < dHi;
    // Each round moves the worse end to the middle and tries both ends again. From 0.3 to 0.5 with
    // the lower end better, the bracket becomes 0.3 to 0.4. Ten such rounds shrink a width of 0.2
    // to about 0.0002. On a tie, such as both ends missing, neither end moves.
    for (int j = 0; j < honing; ++j) {
        if (lowerBetter) hi = (lo + hi) / 2.0f;
        else if (dHi < dLo) lo = (lo + hi) / 2.0f;
        // Only the debug colour depends on this: it runs from magenta in the first round towards
        // green in the last.
        float u = vb::Mathf::Clamp01(static_cast<float>(j) / static_cast<float>(honing));
        vb::Color color(1.0f - u, u, 1.0f - u, 1.0f);
        dLo = trial(lo, color, 1.0f).first;
        dHi = trial(hi, color, 1.0f).first;
        lowerBetter = dLo < dHi;
    }
    // Both distances were refreshed at the end of the last round, so they belong to the current lo
    // and hi. A tie gives no better end and falls back to the best scout.
    if (lowerBetter) return SearchDirection(horizontal, lo);
    if (dHi < dLo) return SearchDirection(horizontal, hi);
    return bestDirection;
}

vb::Vector3 TrajectoryPredictor::CalculateOptimumDunkPosition(const vb::Vector3& hoopCenter,
                                                              const vb::Vector3& approachDirection) {
    // The height is dropped before normalising, so a steep approach moves the point as far as a
    // shallow one. With offset y = 1 and z = -0.5, an approach along +x gives the centre plus
    // (-0.5, 1, 0). The offset's x is not used, and without a player configuration the centre is
    // returned unchanged.
    vb::Vector3 flat = vb::Vector3(approachDirection.x, 0.0f, approachDirection.z).normalized();
    ::Pellow::PlayerConfig* player = Player();
    vb::Vector3 offset = player ? player->DunkPerfectPositionOffset : vb::Vector3::zero();
    return hoopCenter + flat * offset.z + vb::Vector3(0.0f, offset.y, 0.0f);
}

// ---- The launch path through the level ----

void TrajectoryPredictor::Serialize(vb::FieldIO& io) {
    // Only the figure references are stored. The arcs, points and pending hits belong to one
    // calculation and are rebuilt by it.
    io("_outfit", _outfit);
    io("_character", _character);
}

void TrajectoryPredictor::SetFigure(::Pellow::Character* character, HumanoidOutfit* outfit) {
    _character = character;
    _outfit = outfit;
}

// Recalculates the whole path each frame while the checks pass. Once the figure has jumped, the
// last result stays stored but is no longer drawn from here.
void TrajectoryPredictor::Update() {
    ::Pellow::TrajectoryPredictorConfig* config = PredictorConfig();
    if (!config || !config->UsePredictor) return;
    GameController* game = ServiceLocator::Service<GameController>::Get();
    if (!game || !game->IsGameInProgress()) return;
    ::Pellow::Character* figure = _character.get();
    if (!figure) {
        PlayerController* player = ServiceLocator::Service<PlayerController>::Get();
        figure = player ? player->Character() : nullptr;
    }
    HumanoidOutfit* rig = figure ? figure->Rig() : nullptr;
    // The rig's centre of mass is the launch point, so there is nothing to trace until the rig
    // provides it.
    if (!figure || figure->Jumped() || !rig || !rig->CenterOfMassTransform()) return;
    if (CalculateTrajectory(static_cast<float>(config->LaunchAngle), false)) DrawTrajectory();
}

// Must run before a new launch arc is queued. A hit on the last sample before the horizon can
// leave a wait flag set, and without this the next calculation's first sample would consume it
// along with an old pointer. The configuration's copy of the points is cleared too.
void TrajectoryPredictor::Reset() {
    _trajectories.clear();
    _allPoints.clear();
    if (::Pellow::TrajectoryPredictorConfig* config = PredictorConfig()) config->ClearPoints();
    _ignoreHitObjects.clear();
    _trampolineFrameWait = false;
    _slideFrameWait = false;
    _tempTrampoline = nullptr;
    _tempSlide = nullptr;
    _tempSlidePath = nullptr;
}

std::optional<TrajectoryInfo> TrajectoryPredictor::CalculateTrajectory(float angle, bool debugMode,
                                                                       bool snapToPerfect) {
    Reset();
    // Without a figure set in the scene, the player's figure once its rig is ready.
    if (!_outfit) {
        // The player's figure is stored in the members, so later calls reuse it while the outfit
        // reference holds. Outfit and character are set together because the velocity comes from
        // one and the start point from the other.
        PlayerController* player = ServiceLocator::Service<PlayerController>::Get();
        ::Pellow::Character* c = player ? player->Character() : nullptr;
        HumanoidOutfit* rig = c ? c->Rig() : nullptr;
        if (rig && rig->CenterOfMassTransform()) {
            _outfit = rig;
            _character = c;
        }
    }
    if (!_outfit || !_character || !_outfit->CenterOfMassTransform()) return std::nullopt;
    ::Pellow::PlayerConfig* player = Player();
    if (!player) return std::nullopt;
    // The figure is left as it stands: leaning it here would set the real launch angle every frame.
    vb::Vector3 velocity = PreviewJumpVelocity(*_character, angle, *player, snapToPerfect);
    vb::Vector3 start = _outfit->CenterOfMassTransform()->position();
    TrajectoryInfo info;
    AddTrajectoryCalculation(info, start, velocity);
    RunArcs(info, debugMode);
    return info;
}

TrajectoryInfo TrajectoryPredictor::CalculateTrajectoryFrom(const vb::Vector3& start, const vb::Vector3& velocity,
                                                            bool debugMode) {
    Reset();
    TrajectoryInfo info;
    AddTrajectoryCalculation(info, start, velocity);
    RunArcs(info, debugMode);
    return info;
}

// Appending can reallocate _trajectories, so a reference to an existing arc must not be used after
// this call. On refusal nothing is queued, and the path ends with the arcs it already has.
bool TrajectoryPredictor::AddTrajectoryCalculation(TrajectoryInfo& info, const vb::Vector3& startPoint,
                                                   const vb::Vector3& velocity) {
    // The count includes the launch arc: at 20 one more is still accepted, at 21 it is refused,
    // which gives one launch and 20 follow-ons.
    if (info.TrajectoriesCount > cMaxTrajectoryCount) {
        vb::Log::Warning("Max trajectory count limit reached '" + std::to_string(cMaxTrajectoryCount) + "'");
        return false;
    }
    Trajectory arc;
    arc.StartPoint = startPoint;
    arc.Velocity = velocity;
    _trajectories.push_back(std::move(arc));
    ++info.TrajectoriesCount;
    return true;
}

bool TrajectoryPredictor::AddStraightLineCalculation(TrajectoryInfo& info, const vb::Vector3& startPoint,
                                                     const vb::Vector3& endPoint) {
    // The arc is created at the end point with zero velocity, so its sample at t = 0 is the end
    // point itself.
    if (!AddTrajectoryCalculation(info, endPoint, vb::Vector3::zero())) return false;
    // The first cast then runs along the segment; the arc falls from its end.
    _trajectories.back().TrajectoryPoints.push_back(startPoint);
    return true;
}

float TrajectoryPredictor::CalculateDistanceFromPerfect(const vb::Vector3& point, const vb::Vector3& targetPoint,
                                                        bool draw) {
    if (draw) {
        vb::Draw::Line(point, targetPoint, vb::Color(1, 0, 1, 1));
        vb::Draw::Line(vb::Vector3(point.x, targetPoint.y, point.z), targetPoint, vb::Color(1, 0, 1, 1));
    }
    // Height is left out, so a point straight above the target measures 0.
    float dx = point.x - targetPoint.x, dz = point.z - targetPoint.z;
    return std::sqrt(dx * dx + dz * dz);
}

void TrajectoryPredictor::RunArcs(TrajectoryInfo& info, bool debugMode) {
    const float g = vb::Physics::gravity().y;
    // Arcs appended by the handlers are followed in turn; index access because the list grows.
    for (size_t i = 0; i < _trajectories.size(); ++i) {
        // Time restarts for each arc, so the horizon limits a single arc and not the whole path.
        float t = 0.0f;
        do {
            const vb::Vector3 start = _trajectories[i].StartPoint, velocity = _trajectories[i].Velocity;
            const vb::Vector3 p = BallisticPoint(start, velocity, g, t);
            // A pending bounce is handled before this sample is stored, so the old arc ends at the
            // previous sample and the new one starts here. The pointer and flag are cleared first,
            // which leaves the new arc free to meet another trampoline.
            if (_trampolineFrameWait) {
                _trampolineFrameWait = false;
                ITrampolineHandoff* trampoline = _tempTrampoline;
                _tempTrampoline = nullptr;
                if (trampoline) AddTrajectoryCalculation(info, p, trampoline->GetBounceVelocity(p));
                break;
            }
            if (_slideFrameWait) {
                _slideFrameWait = false;
                ISlideRide* slide = _tempSlide;
                ISlidePathPreview* path = _tempSlidePath;
                _tempSlide = nullptr;
                _tempSlidePath = nullptr;
                // The ride itself is not sampled: the next arc starts at the spline's end with the
                // velocity the slide gives there. The old arc ends either way through the break.
                if (slide && path) {
                    vb::Vector3 end = path->SplineEndPosition();
                    AddTrajectoryCalculation(info, end, slide->GetFireVelocity(end));
                }
                break;
            }
            // This reference holds only until a handler queues another arc. The loop condition
            // therefore indexes the list again instead of reading through it.
            Trajectory& arc = _trajectories[i];
            arc.TrajectoryPoints.push_back(p);
            // Receives computed samples only. The start point seeded by a straight-line arc is in
            // that arc's own points but not here.
            _allPoints.push_back(p);
            // A normal arc has one point after its first sample and nothing to cast along yet. A
            // straight-line arc already holds its seeded start, so it casts at once.
            if (arc.TrajectoryPoints.size() >= 2) {
                const vb::Vector3 previous = arc.TrajectoryPoints[arc.TrajectoryPoints.size() - 2];
                CastSegment(info, arc, previous, p, debugMode);
            }
            t += cTimeBetweenPoints;
        } while (!_trajectories[i].Broken && t < cTrajectoryMaxTimeComputed);
    }
    // Published after all arcs are done, so the configuration receives the complete path.
    if (::Pellow::TrajectoryPredictorConfig* config = PredictorConfig()) config->AllPoints = _allPoints;
}

bool TrajectoryPredictor::Ignored(const vb::GameObject* object) const {
    for (const vb::GameObject* o : _ignoreHitObjects)
        if (o == object) return true;
    return false;
}

// Records one miss distance per calculation, taken from the sample before the hit. When the object
// has no target or no aim point the flag stays unset, so an object hit later can still count as
// the first target.
void TrajectoryPredictor::MeasureFirstTarget(TrajectoryInfo& info, const LevelTarget* target,
                                             const vb::Vector3& previous,
                                             const std::optional<vb::Vector3>& aimOverride, bool debugMode) const {
    if (info.HitFirstTarget || !target) return;
    vb::Vector3 aim;
    if (aimOverride) aim = *aimOverride;
    else if (vb::Transform* t = target->TargetTransform()) aim = t->position();
    else return;  // a target without an aim point gives nothing to measure against
    info.DistanceFromPerfect = CalculateDistanceFromPerfect(previous, aim, debugMode);
    info.HitFirstTarget = true;
}

void TrajectoryPredictor::CastSegment(TrajectoryInfo& info, Trajectory& arc, const vb::Vector3& previous,
                                      const vb::Vector3& p, bool debugMode) {
    vb::Vector3 delta = p - previous;
    float length = delta.magnitude();
    if (!(length > 0.00001f)) return;  // a zero direction hits nothing
    vb::Vector3 direction = delta / length;
    ::Pellow::TrajectoryPredictorConfig* config = PredictorConfig();
    ::Pellow::PlayerConfig* player = Player();
    // An empty mask matches no layer, so without a configuration the arcs run on without hitting
    // anything.
    const int32_t layers = config ? config->CollidableLayers : 0;
    const float radius = player ? player->CharacterColliderRadius : 0.0f;
    vb::RaycastHit hit;
    if (!vb::Physics::SphereCast(previous, radius, direction, &hit, length, layers,
                                 vb::QueryTriggerInteraction::Collide) ||
        !hit.collider)
        return;
    vb::GameObject* object = hit.collider->gameObject();
    const std::string& tag = object->tag();
    // The order decides which handler runs when an object fits several tests. The plain layer 0
    // test comes last, so that a tagged object on that layer reaches its own handler instead of
    // ending the path as solid ground.
    if (tag == "Vessel") {
        HandleVessel(info, object, previous, p, debugMode);
    } else if (tag == "Trampoline") {
        ++info.Jumps;
        HandleTrampoline(info, object, previous, p, debugMode);
    } else if (object->layer() == vb::Layers::NameToLayer("PortalScreen")) {
        ++info.Portals;
        HandlePortal(info, arc, hit, previous, direction, length, debugMode);
    } else if (tag == "Cannon") {
        ++info.Canons;
        HandleCannon(info, arc, object, previous, p, debugMode);
    } else if (tag == "Slide") {
        ++info.Slides;
        HandleSlide(info, object, previous, debugMode);
    } else if (tag == "LandingSpot") {
        HandleLandingSpot(info, arc, object, previous, p, direction, debugMode);
    } else if (tag == "BasketballHoop") {
        HandleHoop(info, arc, object, previous, p, direction, debugMode);
    } else if (object->layer() == 0) {
        arc.Broken = true;
        if (debugMode) vb::Draw::Label(p + vb::Vector3::up(), "DEATH", vb::Color::black());
    }
    // Anything else is passed through.
}

// A vessel is measured but does not break the arc, so sampling goes on past it. Later segments may
// hit it again, and the first-target flag keeps the recorded distance unchanged.
void TrajectoryPredictor::HandleVessel(TrajectoryInfo& info, vb::GameObject* hit, const vb::Vector3& previous,
                                       const vb::Vector3& p, bool debugMode) {
    if (Ignored(hit)) return;
    IVesselApproach* vessel = FindInParents<IVesselApproach>(hit);
    if (!vessel) {
        vb::Log::Error("Hit object on the Vessel layer but could not locate a vessel script");
        return;
    }
    vb::GameObject* owner = OwnerObject(vessel);
    MeasureFirstTarget(info, owner ? owner->GetComponent<LevelTarget>() : nullptr, previous, std::nullopt, debugMode);
    if (debugMode) MarkHit(p, Player() ? Player()->CharacterColliderRadius : 1.0f);
}

void TrajectoryPredictor::HandleTrampoline(TrajectoryInfo& info, vb::GameObject* hit, const vb::Vector3& previous,
                                           const vb::Vector3& p, bool debugMode) {
    if (Ignored(hit)) return;
    ITrampolineHandoff* trampoline = FindInParents<ITrampolineHandoff>(hit);
    if (!trampoline) return;
    if (!_trampolineFrameWait) {
        // The bounce continues the path from the next sample.
        _tempTrampoline = trampoline;
        _trampolineFrameWait = true;
        // The follow-on arc starts close to this trampoline and would otherwise hit it again at
        // once. The entry lasts for the rest of the calculation.
        _ignoreHitObjects.push_back(hit);
    }
    MeasureFirstTarget(info, trampoline->GetLevelTarget(), previous, std::nullopt, debugMode);
    if (debugMode) MarkHit(p, Player() ? Player()->CharacterColliderRadius : 1.0f);
}

// The arc ends at a portal even when nothing follows, as with a wormhole. The exit speed is the
// segment length over the physics step: a 0.4 segment with a 0.02 step gives 20. This matches the
// incoming speed while that step equals cTimeBetweenPoints.
void TrajectoryPredictor::HandlePortal(TrajectoryInfo& info, Trajectory& arc, const vb::RaycastHit& hit,
                                       const vb::Vector3& previous, const vb::Vector3& direction, float length,
                                       bool debugMode) {
    vb::GameObject* screen = hit.collider->gameObject();
    vb::GameObject* portalObject = Ancestor(screen, 1);
    IPortalPassage* portal = portalObject ? portalObject->GetComponent<IPortalPassage>() : nullptr;
    if (!portal || Ignored(portalObject)) return;
    arc.Broken = true;
    MeasureFirstTarget(info, portal->GetLevelTarget(), previous, std::nullopt, debugMode);
    IPortalPassage* linked = portal->LinkedPortal();
    const bool intoWormhole = portal->Wormhole() != nullptr || (linked && linked->IsInsideWormhole());
    if (intoWormhole) return;
    auto* teleport = dynamic_cast<IPortalTeleport*>(portal);
    if (!teleport) {
        vb::Log::Error("Portal " + portalObject->name() + " cannot map a path onto its linked portal");
        return;
    }
    // The exit is mapped from the screen's own position, not from the point that was hit, so the
    // next arc does not depend on where the figure crosses the screen.
    vb::Vector3 exit = teleport->GetTeleportedPosition(screen->transform()->position());
    vb::Vector3 exitDirection = teleport->GetTeleportedDirection(direction, true);
    if (debugMode) {
        vb::Draw::Ray(exit, exitDirection * 5.0f, vb::Color::gray());
        vb::Draw::Ray(hit.point, exitDirection * 5.0f, vb::Color(1, 0, 1, 1));
    }
    // The path keeps its speed through the portal: one segment per physics step.
    AddTrajectoryCalculation(info, exit, exitDirection * (length / vb::Time::fixedDeltaTime()));
}

void TrajectoryPredictor::HandleCannon(TrajectoryInfo& info, Trajectory& arc, vb::GameObject* hit,
                                       const vb::Vector3& previous, const vb::Vector3& p, bool debugMode) {
    if (Ignored(hit)) return;
    ICannonHandoff* cannon = hit->GetComponent<ICannonHandoff>();
    if (!cannon) return;
    // Set before any arc is queued below, because queuing can move the list and leave this
    // reference dangling.
    arc.Broken = true;
    _ignoreHitObjects.push_back(hit);
    vb::Transform* pivot = cannon->BarrelPivot();
    vb::Vector3 pivotPosition = pivot ? pivot->position() : hit->transform()->position();
    // Only an entry from the cannon's mouth side counts as reaching it as the first target.
    vb::Vector3 entry = (previous - pivotPosition).normalized();
    // This gates the measurement alone. An entry from another side still ends the arc and fires
    // the cannon.
    if (entry.x > cCannonEntryMinX && entry.x < cCannonEntryMaxX)
        MeasureFirstTarget(info, cannon->GetLevelTarget(), previous, std::nullopt, debugMode);
    if (debugMode) MarkHit(p, Player() ? Player()->CharacterColliderRadius : 1.0f);
    switch (cannon->CannonFireMode()) {
        case CannonMode::CannonBall:
            // A ball leaves from the barrel pivot, not from where the figure entered, and follows
            // a normal ballistic arc.
            AddTrajectoryCalculation(info, pivotPosition, cannon->GetFireDirection() * cannon->FireForce());
            break;
        case CannonMode::Bullet: {
            LevelTarget* own = cannon->GetLevelTarget();
            LevelTarget* next = own ? own->NextTarget() : nullptr;
            // A bullet flies straight from the end of the hitting segment to the next target's aim
            // point and starts to fall there.
            if (next) AddStraightLineCalculation(info, p, next->AimPointOrOwnPosition());
            else vb::Log::Warning("Cannon " + hit->name() + " fires as a bullet without a next target");
            break;
        }
        case CannonMode::None:
            break;
    }
}

void TrajectoryPredictor::HandleSlide(TrajectoryInfo& info, vb::GameObject* hit, const vb::Vector3& previous,
                                      bool debugMode) {
    if (Ignored(hit)) return;
    // The collider sits two levels below the object that carries the slide component.
    vb::GameObject* slideObject = Ancestor(hit, 2);
    ISlideRide* slide = slideObject ? slideObject->GetComponent<ISlideRide>() : nullptr;
    if (!slide) return;
    auto* path = dynamic_cast<ISlidePathPreview*>(slide);
    if (!path) {
        vb::Log::Error("Slide " + slideObject->name() + " has no path to predict along");
        return;
    }
    // The arc is not marked broken here; the next sample sees the flag, ends it and queues the
    // exit arc.
    if (!_slideFrameWait) {
        _tempSlide = slide;
        _tempSlidePath = path;
        _slideFrameWait = true;
        _ignoreHitObjects.push_back(hit);
    }
    ::Pellow::TrajectoryPredictorConfig* config = PredictorConfig();
    float along = config ? static_cast<float>(config->DistanceAlongSlideToLand) : 5.0f;
    float length = path->SplineLength();
    // The configured distance becomes a fraction of the spline: 5 along a length of 20 gives 0.25.
    // A spline without length uses its start, which avoids dividing by zero.
    vb::Vector3 landing = path->SplinePositionAtPercent(length > 0 ? along / length : 0.0f);
    MeasureFirstTarget(info, slideObject->GetComponent<LevelTarget>(), previous, landing, debugMode);
    if (debugMode) MarkHit(landing, Player() ? Player()->CharacterColliderRadius : 1.0f);
}

void TrajectoryPredictor::HandleLandingSpot(TrajectoryInfo& info, Trajectory& arc, vb::GameObject* hit,
                                            const vb::Vector3& previous, const vb::Vector3& p,
                                            const vb::Vector3& direction, bool debugMode) {
    ::Pellow::LandingSpot* spot = hit->GetComponent<::Pellow::LandingSpot>();
    if (!spot) {
        vb::Log::Error("Object (" + hit->name() + ") with tag landing spot but not LandingSpotComponent");
        return;
    }
    MeasureFirstTarget(info, hit->GetComponent<LevelTarget>(), previous, spot->transform()->position(), debugMode);
    vb::Vector3 flat(direction.x, 0.0f, direction.z);
    // This turns the real object in the scene, so a calculation has a visible side effect. A
    // vertical fall has no level direction and leaves the rotation as it was.
    if (flat.magnitude() > 0.00001f) spot->transform()->SetRotation(vb::Quaternion::LookRotation(flat.normalized()));
    // No follow-on arc is queued, so the path ends at the spot, which the caller finds in the
    // result.
    arc.Broken = true;
    info.LandingSpot = spot;
    if (debugMode) MarkHit(p, Player() ? Player()->CharacterColliderRadius : 1.0f);
}

void TrajectoryPredictor::HandleHoop(TrajectoryInfo& info, Trajectory& arc, vb::GameObject* hit,
                                     const vb::Vector3& previous, const vb::Vector3& p,
                                     const vb::Vector3& direction, bool debugMode) {
    if (Ignored(hit)) return;
    IHoopGrabPoints* hoop = hit->GetComponent<IHoopGrabPoints>();
    if (!hoop) return;
    LevelTarget* target = hit->GetComponent<LevelTarget>();
    if (!target) {
        vb::Log::Error("No level Target found on BasketballHoop HoopTrigger Child Object");
        return;
    }
    // Only a fall into the hoop from above (within about 72 degrees of its downward axis) is a dunk.
    if (!(vb::Vector3::Dot(hit->transform()->up(), -direction) > cHoopEntryDot)) return;
    // Added only after the entry test passes, so an arc that first brushes the hoop from the side
    // or from below can still dunk on a later segment.
    _ignoreHitObjects.push_back(hit);
    vb::Vector3 dunk = CalculateOptimumDunkPosition(hoop->HoopCenter(), direction);
    arc.Broken = true;
    // Moves the hoop's aim point in the scene, so whatever reads it afterwards sees the dunk point
    // for this approach. The measurement below is given the same point directly and works without
    // an aim transform.
    if (vb::Transform* aim = target->TargetTransform()) aim->SetPosition(dunk);
    if (debugMode) {
        vb::Draw::WireSphere(dunk, Player() ? Player()->CharacterColliderRadius : 1.0f, vb::Color::red());
        vb::Draw::Label(p + vb::Vector3::up(), "Dunk", vb::Color::black());
    }
    MeasureFirstTarget(info, target, previous, dunk, debugMode);
}

void TrajectoryPredictor::DrawTrajectory() const {
    ::Pellow::TrajectoryPredictorConfig* config = PredictorConfig();
    if (config && config->DrawType == DrawType::Spheres) {
        for (const vb::Vector3& p : _allPoints) vb::Draw::WireSphere(p, 1.1f, vb::Color::red());
        return;
    }
    // Lines join samples within one arc only, so the jump from a portal to its exit is not drawn.
    // An arc with a single point draws nothing.
    for (const Trajectory& arc : _trajectories)
        for (size_t i = 1; i < arc.TrajectoryPoints.size(); ++i)
            vb::Draw::Line(arc.TrajectoryPoints[i - 1], arc.TrajectoryPoints[i], vb::Color::red());
}

}  // namespace Pellow
