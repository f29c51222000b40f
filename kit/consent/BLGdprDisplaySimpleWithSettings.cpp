/*
 * Puts a first page in front of the three-choice popup. Agree accepts everything and validates at
 * once, while Settings swaps the first frame for the second, where the base's confirm button
 * answers. Each control and frame is optional, so every use checks its reference.
 */
#include "kit/consent/BLGdprDisplaySimpleWithSettings.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace Brightloop {

VB_COMPONENT(BLGdprDisplaySimpleWithSettings);

void BLGdprDisplaySimpleWithSettings::Serialize(vb::FieldIO& io) {
    BLGdprDisplaySimple::Serialize(io);
    io("confirmButtonOverlay", confirmButtonOverlay);
    io("firstFrame", firstFrame);
    io("secondFrame", secondFrame);
    io("AgreeButton", AgreeButton);
    io("SettingsButton", SettingsButton);
}

void BLGdprDisplaySimpleWithSettings::Awake() {
    BLGdprDisplaySimple::Awake();
    if (AgreeButton) AgreeButton->onClick.AddListener([this] {
            // Written before ValidateGDPR, which hands this status to the OnValidated listeners.
            if (status) *status = BLGDPRStatus::FullyAccepted();
            ValidateGDPR();
        });
    if (SettingsButton) SettingsButton->onClick.AddListener([this] {
            if (firstFrame) firstFrame->SetActive(false);
            if (secondFrame) secondFrame->SetActive(true);
        });
}

bool BLGdprDisplaySimpleWithSettings::Answerable() const {
    // Without a first frame only the confirm button counts. With one, a design offering Settings
    // but no second frame and no Agree is unanswerable.
    if (!firstFrame) return BLGdprDisplaySimple::Answerable();
    return AgreeButton || (SettingsButton && secondFrame && BLGdprDisplaySimple::Answerable());
}

void BLGdprDisplaySimpleWithSettings::OnShow() {
    if (firstFrame) firstFrame->SetActive(true);
    if (secondFrame) secondFrame->SetActive(false);
    BLGdprDisplaySimple::OnShow();
}

void BLGdprDisplaySimpleWithSettings::UpdateConfirm() {
    // The base runs first because the overlay mirrors the confirm state it sets.
    BLGdprDisplaySimple::UpdateConfirm();
    if (confirmButtonOverlay && confirmChoicesButton) confirmButtonOverlay->SetActive(!confirmChoicesButton->interactable());
}

void BLGdprDisplaySimpleWithSettings::PressAgree() {
    if (AgreeButton && firstFrame && firstFrame->activeInHierarchy()) AgreeButton->Press();
    else BLGdprDisplaySimple::PressAgree();
}

}  // namespace Brightloop
