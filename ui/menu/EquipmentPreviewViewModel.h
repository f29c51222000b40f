#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/ViewModel.h"

namespace vb {
class Button;
class RawImage;
class RenderTexture;
}  // namespace vb

namespace Pellow {

class LoadingController;

// Shows the equipment preview's texture: the camera of the equipment environment draws the chosen
// character into it while the preview is on.
class EquipmentPreviewViewModel : public ViewModel {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    // Shows the screen and switches the preview on (loading its scene the first time).
    void Show() override;
    // Switches the preview off, which gives its texture back.
    void Hide() override;
    // The texture the preview camera draws into, or nothing.
    virtual void SwitchRenderTexture(std::shared_ptr<vb::RenderTexture> texture);
    vb::RawImage* Display() const { return _display.get(); }
    // For a screen made in code.
    void SetDisplay(vb::RawImage* display);

protected:
    // Switches the equipment environment on (loading its scene when there is none yet) or off.
    void SwitchPreview(bool on);

private:
    static vb::Routine LoadEnvironment(LoadingController* loading, vb::Ref<EquipmentPreviewViewModel> screen);

    vb::Ref<vb::RawImage> _display;
    vb::Ref<vb::Button> _closeButton;
};

}  // namespace Pellow
