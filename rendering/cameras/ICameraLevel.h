#pragma once
#include <functional>

#include "engine/math/Vector3.h"

namespace vb {
class Transform;
}

namespace Pellow {

class GraphicsConfig;

// What the cameras read of the active level and its map. The level flow implements it; the provider
// gives the active one (nothing between loads).
class ICameraLevel {
public:
    virtual ~ICameraLevel() = default;

    // A level for trying things out: the camera uses its test preset.
    virtual bool IsTestLevel() const = 0;
    // The level's first goal, or nothing.
    virtual vb::Transform* FirstGoal() const = 0;
    // Where the first goal stood when the level began.
    virtual vb::Vector3 GoalCenter() const = 0;
    // On a bonus-offer level, the point the camera frames; else nothing.
    virtual vb::Transform* BonusOfferCameraTarget() const = 0;
    // The start point's extra camera elevation, degrees, when it asks for one.
    virtual bool NeedsAddedCameraElevation() const = 0;
    virtual float AddedCameraElevation() const = 0;

    // The map's look for this playthrough (nothing: the default look) and whether it draws with the
    // camera's depth texture.
    virtual const GraphicsConfig* MapVisualsConfig() const = 0;
    virtual bool MapUsesDepthTexture() const = 0;

    static ICameraLevel* Active();
    static void SetProvider(std::function<ICameraLevel*()> provider);
};

}  // namespace Pellow
