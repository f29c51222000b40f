/*
 * Polls each frame whether the subject's pelvis is inside the box and tells the game camera to
 * take or drop this volume. The camera is looked up through the game controller at each use, so
 * without a game or camera nothing is sent.
 */
#include "rendering/cameras/CameraConfigVolume.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "foundation/config/CameraConfig.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "rendering/cameras/ICameraSubject.h"
#include "rendering/cameras/MainCameraController.h"

namespace Pellow {

VB_COMPONENT(CameraConfigVolume);

using ServiceLocator::Service;

namespace {
MainCameraController* GameCamera() {
    GameController* game = Service<GameController>::Get();
    return game ? game->CameraController() : nullptr;
}
}  // namespace

void CameraConfigVolume::Start() {
    if (auto* box = GetComponent<vb::BoxCollider>()) box->SetIsTrigger(true);
}

void CameraConfigVolume::Update() {
    ICameraSubject* subject = ICameraSubject::Current();
    MainCameraController* camera = GameCamera();
    auto* box = GetComponent<vb::BoxCollider>();
    if (!_cameraConfig || !subject || !camera) return;
    // The subject counts as outside until it has an outfit, and so it does when there is no box.
    bool inside = subject->HasOutfit() && box && box->bounds().Contains(subject->PelvisPosition());
    if (inside) {
        camera->UseCameraConfigVolume(this, _customTarget.get());
        // Remembers that this volume took the camera, so the release below is sent once, on
        // leaving, and not on each frame outside.
        _resetFlag = true;
    } else if (_resetFlag) {
        camera->UseCameraConfigVolume(nullptr, nullptr);
        _resetFlag = false;
    }
}

void CameraConfigVolume::OnDisable() {
    if (MainCameraController* camera = GameCamera()) camera->UseCameraConfigVolume(nullptr, nullptr);
}

void CameraConfigVolume::Serialize(vb::FieldIO& io) {
    io("_useOnMainMenu", _useOnMainMenu);
    io("_cameraConfig", _cameraConfig);
    io("_customTarget", _customTarget);
}

}  // namespace Pellow
