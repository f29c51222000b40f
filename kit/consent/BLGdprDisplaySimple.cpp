/*
 * The toggles hold the player's choices while the popup is open. Each change copies them into the
 * status and works out again whether confirm can be pressed; confirm then hands over to
 * ValidateGDPR. OnShow resets the toggles and takes the same two steps itself.
 */
#include "kit/consent/BLGdprDisplaySimple.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace Brightloop {

VB_COMPONENT(BLGdprDisplaySimple);

void BLGdprDisplaySimple::Serialize(vb::FieldIO& io) {
    BLGDPRDisplayAbstract::Serialize(io);
    io("confirmChoicesButton", confirmChoicesButton);
    io("acceptTargetedAdvertising", acceptTargetedAdvertising);
    io("acceptAnalytics", acceptAnalytics);
    io("isAboveAgeLimit", isAboveAgeLimit);
}

void BLGdprDisplaySimple::Awake() {
    BLGDPRDisplayAbstract::Awake();
    for (vb::Toggle* t : {acceptTargetedAdvertising.get(), acceptAnalytics.get(), isAboveAgeLimit.get()})
        if (t) t->onValueChanged.AddListener([this](bool) {
            ReadToggles();
            UpdateConfirm();
        });
    if (confirmChoicesButton) confirmChoicesButton->onClick.AddListener([this] { ValidateGDPR(); });
}

void BLGdprDisplaySimple::OnShow() {
    bool on = Flexibility == GdprFlexibility::Flexible;
    // Without notification, the listeners do not run while some toggles still hold their old
    // values; one pass after the loop is enough.
    for (vb::Toggle* t : {acceptTargetedAdvertising.get(), acceptAnalytics.get(), isAboveAgeLimit.get()})
        if (t) t->SetIsOnWithoutNotify(on);
    ReadToggles();
    UpdateConfirm();
}

void BLGdprDisplaySimple::ReadToggles() {
    if (!status) return;
    // A toggle that is not set leaves its status field as it was.
    if (acceptTargetedAdvertising) status->TargetedAdvertisingAccepted = acceptTargetedAdvertising->isOn();
    if (acceptAnalytics) status->AnalyticsAccepted = acceptAnalytics->isOn();
    if (isAboveAgeLimit) status->IsAboveAgeLimit = isAboveAgeLimit->isOn();
}

void BLGdprDisplaySimple::UpdateConfirm() {
    if (!confirmChoicesButton) return;
    bool all = true;
    // A missing toggle does not hold confirm back. Under ForceAccepting, on, off, on gives false
    // and disables the button.
    for (vb::Toggle* t : {acceptTargetedAdvertising.get(), acceptAnalytics.get(), isAboveAgeLimit.get()})
        if (t && !t->isOn()) all = false;
    confirmChoicesButton->SetInteractable(Flexibility == GdprFlexibility::Flexible || all);
}

void BLGdprDisplaySimple::PressAgree() {
    // Under ForceAccepting the confirm button is disabled until the toggles are on, so they change
    // before the press.
    for (vb::Toggle* t : {acceptTargetedAdvertising.get(), acceptAnalytics.get(), isAboveAgeLimit.get()})
        if (t) t->SetIsOn(true);
    if (confirmChoicesButton) confirmChoicesButton->Press();
    else ValidateGDPR();
}

}  // namespace Brightloop
