#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Sprite.h"

namespace vb {
class Image;
class ParticleSystem;
class RectTransform;
class Slider;
class Text;
}  // namespace vb

namespace Pellow {

class LoadingController;
class MonetizationService;

// The loading screen: an eased progress bar with its percentage, the version and, in debug builds,
// the A/B cohort. The loading controller shows and hides it by activating its object.
class LoadingScreenViewModel : public vb::Component {
public:
    // The last loading screen created.
    static inline vb::Ref<LoadingScreenViewModel> instance;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Serialize(vb::FieldIO& io) override;

    void OnBannerAdDisplayed();
    void OnBannerAdClosed();

    // Fills the bar at once: loading has ended, whatever the eased value had reached.
    void ShowLoadingComplete();
    // The seasonal artwork, while the maker's "halloween_event" is 1: the particles play, the first
    // picture grows by half and breathes about its new size, and the pictures and the bar's fill take
    // their seasonal sprites.
    void Setup_Loading_Images();
    // Tests: the artwork, its alternatives, the particles and the bar, as the scene would set them.
    void SetArtworkForTests(std::vector<vb::Ref<vb::Image>> images, std::vector<vb::Sprite> sprites,
                            vb::ParticleSystem* particles, vb::Slider* bar);

    // The bar's value, 0..1 (the slider's when one is set).
    float loadingBarValue() const { return _loadingBarValue; }
    vb::Vector2 loadingBarPosition() const { return _loadingBarPosition; }

private:
    void SetBar(float value);
    void SetBarPosition(vb::Vector2 position);

    std::vector<vb::Ref<vb::Image>> images_loading_screen;
    std::vector<vb::Sprite> sprites_loading_screen;
    vb::Ref<vb::ParticleSystem> particle_loading;
    vb::Ref<vb::Text> _loadingText;
    vb::Ref<vb::Slider> _loadingBarSlider;
    vb::Ref<vb::RectTransform> _loadingBarRect;
    vb::Ref<vb::Text> _appVersion;
    vb::Ref<vb::Text> _developmentMode;
    vb::Ref<vb::Text> _prototypeMode;
    vb::Ref<vb::Text> _offlineMode;
    vb::Ref<vb::Text> _activeABCohort;

    vb::Ref<LoadingController> _loadingController;
    vb::Ref<MonetizationService> _monetizationService;
    vb::Vector2 _initialLoadingBarPosition;
    vb::Vector2 _loadingBarPosition;
    float _targetLoadingPercent = 0;
    float _loadingBarValue = 0;
};

}  // namespace Pellow
