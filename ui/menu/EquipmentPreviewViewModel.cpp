/*
 * Keeps the equipment preview's environment switched on while a screen that displays it is shown.
 * Show and Hide go through SwitchPreview, which switches an existing environment directly or
 * starts LoadEnvironment when there is none yet. The rendered picture comes in separately, through
 * SwitchRenderTexture.
 */
#include "ui/menu/EquipmentPreviewViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderTexture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "foundation/loading/LoadingController.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "rendering/equipment/EquipmentRTEnviroment.h"

namespace Pellow {

VB_COMPONENT(EquipmentPreviewViewModel);

using ServiceLocator::Service;

void EquipmentPreviewViewModel::Serialize(vb::FieldIO& io) {
    io("_display", _display);
    io("_closeButton", _closeButton);
}

void EquipmentPreviewViewModel::SetDisplay(vb::RawImage* display) { _display = display; }

void EquipmentPreviewViewModel::Awake() {
    ViewModel::Awake();
    if (_closeButton) _closeButton->onClick.AddListener([this] { Hide(); });
}

void EquipmentPreviewViewModel::Show() {
    ViewModel::Show();
    SwitchPreview(true);
}

void EquipmentPreviewViewModel::Hide() {
    SwitchPreview(false);
    ViewModel::Hide();
}

void EquipmentPreviewViewModel::SwitchPreview(bool on) {
    auto* game = Service<GameController>::Get();
    EquipmentRTEnviroment* environment = game ? game->RTEnviroments().EquipmentRTEnviroment() : nullptr;
    if (environment) {
        // Once the environment exists it is only switched on and off, so showing the screen again
        // needs no new load.
        environment->gameObject()->SetActive(on);
    } else if (on) {
        // The routine is started on the loading controller rather than on this screen, which may
        // be hidden or gone before the scene is ready.
        if (auto* loading = Service<LoadingController>::Get())
            vb::StartRoutine(loading, LoadEnvironment(loading, this));
    }
}

vb::Routine EquipmentPreviewViewModel::LoadEnvironment(LoadingController* loading, vb::Ref<EquipmentPreviewViewModel> screen) {
    co_await loading->LoadEquipmentRTScene();
    // The screen may have gone while the scene loaded: the preview films only for a shown screen.
    auto* game = Service<GameController>::Get();
    // Hiding during the load finds no environment to switch off, so the screen's state is checked
    // here once the scene is in.
    if (EquipmentRTEnviroment* environment = game ? game->RTEnviroments().EquipmentRTEnviroment() : nullptr)
        environment->gameObject()->SetActive(screen && screen->gameObject()->activeInHierarchy());
}

void EquipmentPreviewViewModel::SwitchRenderTexture(std::shared_ptr<vb::RenderTexture> texture) {
    if (_display) _display->SetTexture(std::move(texture));
}

}  // namespace Pellow
