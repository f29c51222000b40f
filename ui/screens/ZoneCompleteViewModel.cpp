/*
 * Presents the finished zone's panel and then follows the level controller's loading progress on a
 * bar and a percentage. Show() resets the bar and prepares the panel, Update() reveals the
 * progress container once loading runs, and Hide() puts it away again.
 */
#include "ui/screens/ZoneCompleteViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "gameflow/LevelController.h"
#include "ui/screens/ScreenFlow.h"

namespace Pellow {

VB_COMPONENT(ZoneCompleteViewModel);

void ZoneCompleteViewModel::Serialize(vb::FieldIO& io) {
    io("_zoneCompletePanel", _zoneCompletePanel);
    io("_loadingBarSlider", _loadingBarSlider);
    io("_loadingText", _loadingText);
    io("_loadingProgressContainer", _loadingProgressContainer);
}

void ZoneCompleteViewModel::Show() {
    ViewModel::Show();
    if (!_initiated) {
        _initiated = true;
        if (_loadingProgressContainer) _loadingProgressContainer->SetActive(false);
    }
    if (_loadingBarSlider) _loadingBarSlider->SetValueWithoutNotify(0);
    if (_zoneCompletePanel) {
        _zoneCompletePanel->transform()->SetLocalScale(vb::Vector3::zero());
        // In the bonus campaign no tween starts, so this method leaves the panel at zero scale.
        if (!ScreenFlow::InBonusCampaign())
            vb::DOScale(_zoneCompletePanel->transform(), 1.0f, 1.0f)->SetEase(vb::Ease::OutBounce);
    }
}

void ZoneCompleteViewModel::Update() {
    LevelController* levels = ScreenFlow::Levels();
    // Nothing moves before the first Show() or while no load is running.
    if (!_initiated || !levels || !levels->IsLoading()) return;
    if (_loadingProgressContainer && !_loadingProgressContainer->activeSelf()) _loadingProgressContainer->SetActive(true);
    if (!_loadingBarSlider) return;
    float v = _loadingBarSlider->value();
    // Each frame closes a quarter of the remaining gap: with progress at 1, the bar goes from 0 to
    // 0.25 and then 0.4375, shown as 25% and 43% because the cast truncates.
    v += (levels->LoadingProgress() - v) * 0.25f;
    _loadingBarSlider->SetValueWithoutNotify(v);
    if (_loadingText) _loadingText->SetText(std::to_string(static_cast<int>(v * 100.0f)) + "%");
}

void ZoneCompleteViewModel::Hide() {
    ViewModel::Hide();
    if (_loadingProgressContainer) _loadingProgressContainer->SetActive(false);
}

}  // namespace Pellow
