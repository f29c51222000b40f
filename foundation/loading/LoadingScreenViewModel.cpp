/*
 * Eases the loading bar towards the progress reported by the loading controller, and keeps the bar
 * clear of banner adverts. Start finds the two services, subscribes to the banner events and
 * records where the bar rests; Update then moves the bar once per frame while loading lasts. Both
 * the eased path and the jump to full go through SetBar, so slider, percentage text and stored
 * value stay in step. Banner moves go through SetBarPosition and are measured from the recorded
 * rest position.
 */
#include "foundation/loading/LoadingScreenViewModel.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Application.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/loading/LoadingController.h"
#include "foundation/services/Service.h"
#include "liveops/AnalyticsService.h"
#include "liveops/MP_MurrowObject.h"
#include "liveops/MonetizationService.h"
#include "liveops/Murrow_RC_Vars.h"
#include "ui/widgets/TextScaleWave.h"

namespace Pellow {

VB_COMPONENT(LoadingScreenViewModel);

using ServiceLocator::Service;

namespace {
// Labels are optional: a reference left unset in the scene is skipped.
void SetLabelShown(const vb::Ref<vb::Text>& label, bool shown) {
    if (label) label->gameObject()->SetActive(shown);
}
}  // namespace

// The controller, the monetization service and the bar positions are absent here because Start
// fills them in at run time.
void LoadingScreenViewModel::Serialize(vb::FieldIO& io) {
    io("images_loading_screen", images_loading_screen);
    io("sprites_loading_screen", sprites_loading_screen);
    io("particle_loading", particle_loading);
    io("_loadingText", _loadingText);
    io("_loadingBarSlider", _loadingBarSlider);
    io("_loadingBarRect", _loadingBarRect);
    io("_appVersion", _appVersion);
    io("_developmentMode", _developmentMode);
    io("_prototypeMode", _prototypeMode);
    io("_offlineMode", _offlineMode);
    io("_activeABCohort", _activeABCohort);
}

void LoadingScreenViewModel::Awake() { instance = this; }

void LoadingScreenViewModel::Start() {
    _monetizationService = Service<MonetizationService>::Get();
    if (_monetizationService) {
        _monetizationService->OnBannerAdDisplayed.Subscribe(this, [this] { OnBannerAdDisplayed(); });
        _monetizationService->OnBannerAdClosed.Subscribe(this, [this] { OnBannerAdClosed(); });
    }
    SetBar(0);
    _loadingController = Service<LoadingController>::Get();
    if (_appVersion) {
        // The version is copied so that it can be lowercased in place; the lambda takes unsigned
        // char because std::tolower is undefined for negative values.
        std::string version = vb::Application::version();
        std::transform(version.begin(), version.end(), version.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        _appVersion->SetText("v" + version);
    }
    // Both banner handlers calculate from this position, so it has to be the bar's place before
    // any banner has shifted it.
    _initialLoadingBarPosition = _loadingBarRect ? _loadingBarRect->anchoredPosition() : vb::Vector2();
    _loadingBarPosition = _initialLoadingBarPosition;
    bool debug = vb::Application::isDebugBuild();
    for (auto* label : {&_developmentMode, &_prototypeMode, &_offlineMode, &_activeABCohort})
        SetLabelShown(*label, debug);
}

// Stops touching the bar once the controller is no longer loading, so a value set by
// ShowLoadingComplete after that point stays. With the target at 1 and the bar at 0, successive
// frames give 0.25, 0.4375 and 0.578, shown as 25%, 43% and 57%.
void LoadingScreenViewModel::Update() {
    if (!_loadingController || !_loadingController->IsLoading()) return;
    _targetLoadingPercent = _loadingController->LoadingProgress();
    // A quarter of the remaining distance per frame: the easing follows the frame rate.
    SetBar(_loadingBarValue + (_targetLoadingPercent - _loadingBarValue) * 0.25f);
    // Rewritten each frame because the cohort may be settled while this screen is already up;
    // until then only the prefix shows.
    if (_activeABCohort)
        _activeABCohort->SetText("AB Cohort: " + AnalyticsService::ActiveABTestCohort.value_or(""));
}

// Meant to run once per screen: the enlargement is added to the current scale, so a scale of 1
// becomes 1.5 and a second call would make it 2.
void LoadingScreenViewModel::Setup_Loading_Images() {
    MP_MurrowObject* hub = MP_MurrowObject::instance();
    if (!hub || !hub->rc_config() || hub->rc_config()->halloween_event != 1) return;
    if (particle_loading) particle_loading->Play();
    // Returns null when the list is too short, in which case the picture keeps the sprite it
    // already has.
    auto sprite = [this](size_t i) -> const vb::Sprite* {
        return i < sprites_loading_screen.size() ? &sprites_loading_screen[i] : nullptr;
    };
    if (!images_loading_screen.empty() && images_loading_screen[0]) {
        vb::Image* art = images_loading_screen[0].get();
        vb::Transform* t = art->transform();
        t->SetLocalScale(t->localScale() + vb::Vector3(0.5f, 0.5f, 0.5f));
        // Comes after the enlargement so that the wave swings about the new size, not the old one.
        if (auto* wave = art->GetComponent<TextScaleWave>()) wave->setScale();
        if (const vb::Sprite* s = sprite(2)) art->SetSprite(*s);
    }
    if (images_loading_screen.size() > 1 && images_loading_screen[1])
        if (const vb::Sprite* s = sprite(3)) images_loading_screen[1]->SetSprite(*s);
    if (_loadingBarSlider && _loadingBarSlider->fillRect())
        if (auto* fill = _loadingBarSlider->fillRect()->GetComponent<vb::Image>())
            if (const vb::Sprite* s = sprite(5)) fill->SetSprite(*s);
}

void LoadingScreenViewModel::SetArtworkForTests(std::vector<vb::Ref<vb::Image>> images,
                                                std::vector<vb::Sprite> sprites, vb::ParticleSystem* particles,
                                                vb::Slider* bar) {
    images_loading_screen = std::move(images);
    sprites_loading_screen = std::move(sprites);
    particle_loading = particles;
    _loadingBarSlider = bar;
}

// Sets the target as well as the bar, because easing alone only creeps closer to 1.
void LoadingScreenViewModel::ShowLoadingComplete() {
    _targetLoadingPercent = 1;
    SetBar(1);
}

// The value is stored even when no slider or text is set. The percentage is truncated, not
// rounded: 0.999 shows 99%, and 100% needs a full 1.
void LoadingScreenViewModel::SetBar(float value) {
    _loadingBarValue = value;
    if (_loadingBarSlider) _loadingBarSlider->SetValue(value);
    if (_loadingText) _loadingText->SetText(std::to_string(static_cast<int>(value * 100.0f)) + "%");
}

// Falls back to a height of 50 when the service is missing or reports none. The height is scaled
// by dpi over 160, so 50 at 320 dpi adds 100 to the rest position's y. Starting from the rest
// position keeps repeated events from adding up.
void LoadingScreenViewModel::OnBannerAdDisplayed() {
    float height = _monetizationService && _monetizationService->BannerAdHeight() > 0
                       ? _monetizationService->BannerAdHeight()
                       : 50.0f;
    SetBarPosition(_initialLoadingBarPosition + vb::Vector2(0, height * (vb::Screen::dpi() / 160.0f)));
}

void LoadingScreenViewModel::OnBannerAdClosed() { SetBarPosition(_initialLoadingBarPosition); }

void LoadingScreenViewModel::SetBarPosition(vb::Vector2 position) {
    _loadingBarPosition = position;
    if (_loadingBarRect) _loadingBarRect->SetAnchoredPosition(position);
}

}  // namespace Pellow
