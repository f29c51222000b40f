/*
 * Ties the equipment tab's work to its object being enabled and disabled. Enabling runs ShownNow,
 * which sets the parts up once, switches the inherited preview on and refreshes the character
 * strip; disabling switches the preview off. Show and Hide go straight to ViewModel, past the
 * parent's own versions, so the preview follows the object's state.
 */
#include "ui/equipment/EquipmentViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderTexture.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "ui/equipment/CharacterSelectUI.h"
#include "ui/equipment/ContainerInventoryUI.h"
#include "ui/equipment/EquipmentCharacterDisplay.h"

namespace Pellow {

VB_COMPONENT(EquipmentViewModel);

using ServiceLocator::Service;

void EquipmentViewModel::Serialize(vb::FieldIO& io) {
    EquipmentPreviewViewModel::Serialize(io);
    io("_selectUI", _selectUI);
    io("_characterDisplay", _characterDisplay);
    io("_containerInventoryUI", _containerInventoryUI);
}

// The tab bar switches its pages' objects on and off rather than calling Show and Hide, so being
// enabled is being shown.
void EquipmentViewModel::OnEnable() { ShownNow(); }

void EquipmentViewModel::OnDisable() { SwitchPreview(false); }

// An object that is already active gets no new OnEnable, so ShownNow is called directly.
void EquipmentViewModel::Show() {
    if (gameObject()->activeSelf()) ShownNow();
    else ViewModel::Show();
}

void EquipmentViewModel::Hide() { ViewModel::Hide(); }

void EquipmentViewModel::ShownNow() {
    if (!_initiated) {
        _initiated = true;
        _gameController = Service<GameController>::Get();
        // The strip gets the display's pointer before the display's own Init has run.
        if (_selectUI) _selectUI->Init(_characterDisplay.get());
        if (_characterDisplay) _characterDisplay->Init();
    }
    SwitchPreview(true);
    Refresh();
}

void EquipmentViewModel::Refresh() {
    if (_selectUI) _selectUI->Refresh();
}

void EquipmentViewModel::SwitchRenderTexture(std::shared_ptr<vb::RenderTexture> texture) {
    // A null texture is only reported; it still goes on to the display.
    if (!texture) vb::Log::Warning("NULL rendertexture passed into EquipmentViewModel");
    EquipmentPreviewViewModel::SwitchRenderTexture(std::move(texture));
}

}  // namespace Pellow
