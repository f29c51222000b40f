#include "ui/menu/EquipmentPreviewViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"

namespace Pellow {

VB_COMPONENT(EquipmentPreviewViewModel);

void EquipmentPreviewViewModel::Serialize(vb::FieldIO& io) { io("_display", _display); }

void EquipmentPreviewViewModel::SwitchRenderTexture(std::shared_ptr<vb::RenderTexture> texture) {
    if (_display) _display->SetTexture(std::move(texture));
}

}  // namespace Pellow
