#include "ui/screens/TutorialViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "ui/IncentiveText.h"

namespace Pellow {

VB_COMPONENT(TutorialViewModel);

void TutorialViewModel::Serialize(vb::FieldIO& io) {
    io("_instructionsText", _instructionsText);
    io("_instructionsIncentiveText", _instructionsIncentiveText);
    io("_screenDimmer", _screenDimmer);
    io("_handImage", _handImage);
}

void TutorialViewModel::Awake() {
    ViewModel::Awake();
    // The instruction's text is the record of what the tutorial says; its incentive line is what
    // shows it. Drawing both would put every instruction on screen twice.
    if (_instructionsText && _instructionsIncentiveText) _instructionsText->SetEnabled(false);
}

void TutorialViewModel::Hide() {
    TurnOffElements();
    ViewModel::Hide();
}

void TutorialViewModel::TurnOffElements() {
    if (_handImage) _handImage->SetActive(false);
    if (_screenDimmer) _screenDimmer->SetActive(false);
    if (_instructionsText) _instructionsText->gameObject()->SetActive(false);
    if (_instructionsIncentiveText) _instructionsIncentiveText->gameObject()->SetActive(false);
}

}  // namespace Pellow
