#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "ui/ViewModel.h"

namespace vb {
class RawImage;
class RenderTexture;
}  // namespace vb

namespace Pellow {

// Shows the equipment preview's texture (the equipment screen's own display comes with the shop).
class EquipmentPreviewViewModel : public ViewModel {
public:
    void Serialize(vb::FieldIO& io) override;
    // The texture the preview camera draws into, or nothing.
    void SwitchRenderTexture(std::shared_ptr<vb::RenderTexture> texture);
    vb::RawImage* Display() const { return _display.get(); }

private:
    vb::Ref<vb::RawImage> _display;
};

}  // namespace Pellow
