#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace vb {
class Button;
class GameObject;
class Text;
}  // namespace vb

namespace Brightloop {

// The QA console's advertisement switch: a button that flips it, a picture and a label for each state.
class BLQAModeAdsToggle : public vb::Component {
public:
    vb::Event<bool> ValueChanged;
    vb::Ref<vb::GameObject> adsOffImage;
    vb::Ref<vb::GameObject> adsOnImage;
    vb::Ref<vb::Button> adsToggleButton;
    vb::Ref<vb::Text> adsText;
    vb::Color adsOffTextColor{1.0f, 0.7058824f, 0.7058824f, 1.0f};
    vb::Color adsOnTextColor{0.0f, 1.0f, 0.13333334f, 1.0f};
    // The state lives in the stored settings ("bl_qa_mode_ads_enabled"), else only in memory.
    bool readWriteStoredSettings = true;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnEnable() override { Refresh(); }

    bool GetState() const;
    void SetState(bool isOn);
    // What the button does: the opposite state, then ValueChanged with it.
    void Flip();
    void Refresh();

private:
    bool _inMemoryIsOn = true;
};

}  // namespace Brightloop
