#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class Button;
class RectTransform;
}  // namespace vb

namespace Pellow {

// A drawer of extra settings buttons that slides open and shut.
class LocalFeatureLocksConfig;

class SettingsButton : public vb::Component {
public:
    static constexpr const char* cTweenId = "SettingsTween";

    void Serialize(vb::FieldIO& io) override;
    void Start() override;
    void OnSettingsPressed();
    bool Open() const { return _open; }
    // The consent button and the switches that decide whether it shows (set in the scene's data).
    void SetConsentButton(vb::Button* button, LocalFeatureLocksConfig* features) {
        _gdprButton = button;
        _featuresConfig = features;
    }

private:
    float _closedX = 0;
    float _openX = 0;
    vb::Ref<vb::RectTransform> _buttonsHolder;
    vb::Ref<vb::Button> _gdprButton;
    // The build's feature switches; without them the consent button stays hidden.
    LocalFeatureLocksConfig* _featuresConfig = nullptr;
    vb::Ref<vb::Button> _button;
    bool _open = false;
    vb::RectTransform* _rectTransform = nullptr;
};

}  // namespace Pellow
