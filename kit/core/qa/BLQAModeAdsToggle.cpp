/*
 * Keeps an on/off state, stored or in memory, and draws it as two swapped images and a coloured
 * label. Flip, wired to the button, goes through SetState, which saves and redraws, and then
 * raises ValueChanged. Calling SetState directly redraws without that event, so code can set the
 * state without setting off the listeners.
 */
#include "kit/core/qa/BLQAModeAdsToggle.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kit/core/qa/BLQAModePersistenceClient.h"

namespace Brightloop {

VB_COMPONENT(BLQAModeAdsToggle);

void BLQAModeAdsToggle::Serialize(vb::FieldIO& io) {
    io("adsOffImage", adsOffImage);
    io("adsOnImage", adsOnImage);
    io("adsToggleButton", adsToggleButton);
    io("adsText", adsText);
    io("adsOffTextColor", adsOffTextColor);
    io("adsOnTextColor", adsOnTextColor);
    io("readWriteStoredSettings", readWriteStoredSettings);
}

void BLQAModeAdsToggle::Awake() {
    if (adsToggleButton) adsToggleButton->onClick.AddListener([this] { Flip(); });
}

bool BLQAModeAdsToggle::GetState() const {
    return readWriteStoredSettings ? BLQAModePersistenceClient::GetAdsEnabled() : _inMemoryIsOn;
}

void BLQAModeAdsToggle::SetState(bool isOn) {
    if (readWriteStoredSettings) BLQAModePersistenceClient::SaveAdsEnabled(isOn);
    _inMemoryIsOn = isOn;
    Refresh();
}

void BLQAModeAdsToggle::Flip() {
    bool next = !GetState();
    SetState(next);
    // Raised after the save, so a listener that reads the state back already finds the new value.
    ValueChanged.Invoke(next);
}

void BLQAModeAdsToggle::Refresh() {
    bool on = GetState();
    if (adsOnImage) adsOnImage->SetActive(on);
    if (adsOffImage) adsOffImage->SetActive(!on);
    if (vb::Text* text = adsText.get()) {
        text->SetColor(on ? adsOnTextColor : adsOffTextColor);
        text->SetText(on ? "ads\non" : "ads");
    }
}

}  // namespace Brightloop
