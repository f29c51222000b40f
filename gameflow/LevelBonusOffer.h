#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace Pellow {

class Level;

// On the bonus-offer level: each time the level is enabled it stages the wormhole portal, then asks
// for the bonus screen.
class LevelBonusOffer : public vb::Component {
public:
    // Game-time waits of the staging: before the portal shows, before the camera turns to the figure,
    // before the bonus screen opens.
    static constexpr float cPortalDelay = 1.5f;
    static constexpr float cCameraDelay = 2.0f;
    static constexpr float cScreenDelay = 0.75f;

    void Awake() override;
    void OnEnable() override;

    vb::GameObject* WormholePortal() const { return _wormholePortal.get(); }
    void SetWormholePortal(vb::GameObject* portal) { _wormholePortal = portal; }
    // What the main camera aims at while the offer level is active.
    vb::Transform* CameraTarget() const { return _cameraTarget.get(); }
    // The figure's pelvis the camera turns to once the portal has shown.
    void SetFigureTarget(vb::Transform* pelvis) { _figureTarget = pelvis; }
    ::Pellow::Level* Level() const { return _level.get(); }

    // The in-game screen is to hide (the staging begins).
    vb::Event<> OnStagingStarted;
    // The bonus screen is to be brought to the top of the view stack and shown.
    vb::Event<> OnShowBonusScreen;

    void Serialize(vb::FieldIO& io) override;

private:
    vb::Routine BonusOfferRoutine();

    vb::Ref<vb::GameObject> _wormholePortal;
    vb::Ref<vb::Transform> _cameraTarget;
    vb::Ref<vb::Transform> _figureTarget;
    vb::Ref<::Pellow::Level> _level;
};

}  // namespace Pellow
