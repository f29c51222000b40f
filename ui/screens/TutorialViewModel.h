#pragma once
#include "engine/core/Ref.h"
#include "ui/ViewModel.h"

namespace vb {
class GameObject;
class Text;
}  // namespace vb

namespace Pellow {

class IncentiveText;

// The tutorial's overlay: an instruction, its incentive line, the dimmer and the pointing hand. Hiding
// it turns all four off.
class TutorialViewModel : public ViewModel {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Hide() override;
    void TurnOffElements();

    vb::Text* InstructionsText() const { return _instructionsText.get(); }
    IncentiveText* InstructionsIncentiveText() const { return _instructionsIncentiveText.get(); }
    // Optional parts.
    vb::GameObject* ScreenDimmer() const { return _screenDimmer.get(); }
    vb::GameObject* HandImage() const { return _handImage.get(); }

private:
    vb::Ref<vb::Text> _instructionsText;
    vb::Ref<IncentiveText> _instructionsIncentiveText;
    vb::Ref<vb::GameObject> _screenDimmer;
    vb::Ref<vb::GameObject> _handImage;
};

}  // namespace Pellow
