#pragma once
#include "engine/core/Ref.h"
#include "ui/ViewModel.h"

namespace vb {
class GameObject;
class RectTransform;
class Slider;
class Text;
}  // namespace vb

namespace Pellow {

// The map-complete screen shown in the wormhole, with the next map's loading bar.
class ZoneCompleteViewModel : public ViewModel {
public:
    void Serialize(vb::FieldIO& io) override;
    void Update() override;
    void Show() override;
    void Hide() override;

    vb::Slider* LoadingBar() const { return _loadingBarSlider.get(); }
    vb::Text* LoadingText() const { return _loadingText.get(); }

private:
    vb::Ref<vb::RectTransform> _zoneCompletePanel;
    vb::Ref<vb::Slider> _loadingBarSlider;
    vb::Ref<vb::Text> _loadingText;
    vb::Ref<vb::GameObject> _loadingProgressContainer;
    bool _initiated = false;
};

}  // namespace Pellow
