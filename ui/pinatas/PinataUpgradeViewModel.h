#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/inventory/InventoryItem.h"
#include "ui/ViewModel.h"

namespace vb {
class RawImage;
class RenderTexture;
}  // namespace vb

namespace Pellow {

class CatalogContainerConfig;
class PinataConfig;
class PinataEnvironment;

// The upgrade scene over the whole screen: the old pinata drops, glows, shakes while rays build up with
// rising notes, turns into the upgraded pinata, and then the upgraded pinata opens on the pinata screen.
class PinataUpgradeViewModel : public ViewModel {
public:
    static constexpr float cPitchIncrease = 0.1f;
    static constexpr int cRaySteps = 30;
    static constexpr float cRayStepSeconds = 3.0f / 50.0f;
    static constexpr float cDropSeconds = 0.75f;
    static constexpr float cGlowSeconds = 0.5f;
    static constexpr float cShakeSeconds = 3.0f;
    static constexpr float cHoldSeconds = 4.0f;

    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    // Hidden in the middle of the scene (the stack hid every screen): the game's camera comes back
    // and the pinata scene is switched off.
    void OnDisable() override;

    void Show(PinataConfig* originalPinata, const InventoryItem& upgradedPinata);

    vb::RawImage* RenderImage() const { return _renderImage.get(); }
    const std::optional<InventoryItem>& UpgradedPinata() const { return _upgradedPinata; }
    // Pitch of the next ray note.
    float Pitch() const { return _pitch; }

private:
    vb::Routine UpgradeRoutine();
    void SetMainCameraOn(bool on);
    // The camera, the pinata scene and the texture as they were before the scene.
    void EndScene();

    vb::Ref<vb::RawImage> _renderImage;
    PinataConfig* _originalPinata = nullptr;
    std::optional<InventoryItem> _upgradedPinata;
    CatalogContainerConfig* _containerConfig = nullptr;
    vb::Ref<PinataEnvironment> _pinataEnvironment;
    std::shared_ptr<vb::RenderTexture> _texture;
    float _pitch = 1.0f;
};

}  // namespace Pellow
