#include "gameflow/TrajectoryPredictor.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/render/Draw.h"
#include "foundation/config/ConfigFinder.h"
#include "gameflow/LevelTarget.h"

namespace Pellow {

namespace {

vb::Vector3 BallisticPoint(const vb::Vector3& start, const vb::Vector3& velocity, float gravityY, float t) {
    return start + velocity * t + vb::Vector3(0.0f, 0.5f * gravityY * t * t, 0.0f);
}

::Pellow::PlayerConfig* Player() {
    ConfigFinder* finder = ConfigFinder::Instance();
    return finder ? finder->PlayerConfig() : nullptr;
}

}  // namespace

std::vector<vb::Vector3> TrajectoryPredictor::GetTrajectoryFromVelocity(const vb::Vector3& start,
                                                                        const vb::Vector3& velocity, float maxTime,
                                                                        float timeStep) {
    std::vector<vb::Vector3> points;
    if (!(timeStep > 0.0f)) return points;  // a non-positive step would never reach the horizon
    float g = vb::Physics::gravity().y;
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
    float radius = player ? player->CharacterColliderRadius : 0.0f;
    vb::Vector3 previous = start;
    vb::Vector3 p = start;
    float t = 0.0f;
    while (true) {
        p = BallisticPoint(start, velocity, g, t);
        if (debugMode) vb::Draw::Line(previous, p, trajectoryColor);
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
        if (!(t < cTrajectoryMaxTimeComputed)) break;
        previous = p;
    }
    return {cMissDistance, p};
}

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
        vb::Vector3 centre = hoop->transform()->position();
        if (aim) aim->SetPosition(CalculateOptimumDunkPosition(centre, centre - start));
        else vb::Log::Error("Hoop " + hoop->gameObject()->name() + " has no level target aim transform");
    }

    vb::Vector3 n = (target - start).normalized();
    vb::Vector3 horizontal(n.x, 0.0f, n.z);

    ConfigFinder* finder = ConfigFinder::Instance();
    ::Pellow::TrajectoryPredictorConfig* config = finder ? finder->TrajectoryPredictorConfig() : nullptr;
    int scouts = config ? config->ScoutTrajectories : 5;
    int honing = config ? config->HoningTrajectories : 10;

    auto trial = [&](float s, const vb::Color& color, float width) {
        return CalculateSingleAngleForTarget(SearchDirection(horizontal, s), start, force, target, color, width,
                                             useRadius, debugMode);
    };

    float step = scouts > 0 ? 1.0f / static_cast<float>(scouts) : 0.0f;
    float bestDistance = cMissDistance;
    vb::Vector3 bestDirection = vb::Vector3::up();
    float bestParameter = 0.0f;
    float greatestRange = 0.0f;
    for (int i = 0; i < scouts; ++i) {
        float s = static_cast<float>(i) * step;
        auto [distance, landing] = trial(s, vb::Color(0, 0, 1, 1), 1.0f);
        if (distance < bestDistance) {
            bestDistance = distance;
            bestDirection = SearchDirection(horizontal, s);
            bestParameter = s;
        }
        // Past the greatest range the arcs only come down shorter: stop scouting.
        float range = vb::Vector3::Distance(start, landing);
        if (!(range > greatestRange)) break;
        greatestRange = range;
    }

    float lo = bestParameter - step / 2.0f, hi = bestParameter + step / 2.0f;
    float dLo = trial(lo, vb::Color(1, 0, 1, 1), 3.0f).first;
    float dHi = trial(hi, vb::Color(1, 0, 1, 1), 3.0f).first;
    bool lowerBetter = dLo < dHi;
    for (int j = 0; j < honing; ++j) {
        if (lowerBetter) hi = (lo + hi) / 2.0f;
        else if (dHi < dLo) lo = (lo + hi) / 2.0f;
        float u = vb::Mathf::Clamp01(static_cast<float>(j) / static_cast<float>(honing));
        vb::Color color(1.0f - u, u, 1.0f - u, 1.0f);
        dLo = trial(lo, color, 1.0f).first;
        dHi = trial(hi, color, 1.0f).first;
        lowerBetter = dLo < dHi;
    }
    if (lowerBetter) return SearchDirection(horizontal, lo);
    if (dHi < dLo) return SearchDirection(horizontal, hi);
    return bestDirection;
}

vb::Vector3 TrajectoryPredictor::CalculateOptimumDunkPosition(const vb::Vector3& hoopCenter,
                                                              const vb::Vector3& approachDirection) {
    vb::Vector3 flat = vb::Vector3(approachDirection.x, 0.0f, approachDirection.z).normalized();
    ::Pellow::PlayerConfig* player = Player();
    vb::Vector3 offset = player ? player->DunkPerfectPositionOffset : vb::Vector3::zero();
    return hoopCenter + flat * offset.z + vb::Vector3(0.0f, offset.y, 0.0f);
}

}  // namespace Pellow
