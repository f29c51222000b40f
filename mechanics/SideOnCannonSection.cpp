/*
 * Tracks whether the player's fired figure is in this volume and steers the camera to match. Each
 * physics step FixedUpdate reads the pelvis position and cannon mode, and UpdateSection turns them
 * into enter, stay and leave. _playerEntered carries the state between steps.
 */
#include "mechanics/SideOnCannonSection.h"

#include "character/Character.h"
#include "character/HumanoidOutfit.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "gameflow/PlayerController.h"
#include "rendering/cameras/MainCameraController.h"

namespace Pellow {

VB_COMPONENT(SideOnCannonSection);

void SideOnCannonSection::Serialize(vb::FieldIO& io) {
    io("_scrollWithPlayer", _scrollWithPlayer);
    io("_yOffsetFromPlayer", _yOffsetFromPlayer);
    io("_cameraConfigTarget", _cameraConfigTarget);
}

void SideOnCannonSection::OnEnable() { _collider = GetComponent<vb::Collider>(); }

void SideOnCannonSection::FixedUpdate() {
    if (Character* c = PlayerController::PlayerFigure()) {
        HumanoidOutfit* rig = c->Rig();
        vb::Rigidbody* pelvis = rig ? rig->RagdollPelvis() : nullptr;
        UpdateSection(pelvis ? std::optional<vb::Vector3>(pelvis->position()) : std::nullopt, c->CurrentCannonMode());
        return;
    }
    // Still runs without a figure, so a section that was entered releases the camera when the
    // figure disappears.
    UpdateSection(std::nullopt, CannonMode::None);
}

void SideOnCannonSection::UpdateSection(const std::optional<vb::Vector3>& pelvis, CannonMode mode) {
    vb::Collider* collider = _collider.get();
    bool inside = pelvis && collider && collider->bounds().Contains(*pelvis);
    if (inside && mode == CannonMode::Bullet) {
        _playerEntered = true;
        if (_scrollWithPlayer && _cameraConfigTarget) {
            vb::Vector3 p = _cameraConfigTarget->position();
            // Sets an absolute height and keeps x and z: with _yOffsetFromPlayer at 4 the target
            // goes to y = 4, however high the player flies.
            _cameraConfigTarget->SetPosition({p.x, _yOffsetFromPlayer, p.z});
        }
    } else if (_playerEntered) {
        // Clearing the flag makes the release happen once per visit. Dropping out of Bullet mode
        // while still inside counts as leaving too.
        _playerEntered = false;
        GameController* game = ServiceLocator::Service<GameController>::Get();
        if (MainCameraController* camera = game ? game->CameraController() : nullptr)
            camera->UseCameraConfigVolume(nullptr, nullptr);
    }
}

}  // namespace Pellow
