/*
 * Drives the passkey form from typed text to stored variables. Awake fills the field from the
 * stored token and wires the events, and Start submits at once if a token exists. Verify chains
 * two requests, full list then live list, and announces success only after the second. The loading
 * popup and the verifying flag span both requests, so each way out that still has a screen must
 * clear them.
 */
#include "kit/core/qa/BLQAPasskeyScreen.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "kit/core/qa/BLQAModePersistenceClient.h"
#include "kit/core/qa/BLQAModeWebClient.h"

namespace Brightloop {

VB_COMPONENT(BLQAPasskeyScreen);

void BLQAPasskeyScreen::Serialize(vb::FieldIO& io) {
    io("keyField", keyField);
    io("errorText", errorText);
    io("submitButton", submitButton);
}

void BLQAPasskeyScreen::CheckData(std::vector<std::string>& problems) const {
    if (!keyField) problems.push_back("field 'keyField': no passkey input set");
    if (!submitButton) problems.push_back("field 'submitButton': no submit button set");
}

void BLQAPasskeyScreen::Awake() {
    if (vb::InputField* field = keyField.get()) {
        field->onValueChanged.AddListener([this](const std::string& text) { OnTextChanged(text); });
        // Filling the field without notification skips OnTextChanged, so the button state and the
        // mask are set by hand further down.
        field->SetTextWithoutNotify(BLQAModePersistenceClient::GetApiToken());
    }
    if (submitButton) submitButton->onClick.AddListener([this] { Verify(); });
    SetError("");
    if (submitButton) submitButton->SetInteractable(keyField && !keyField->text().empty());
    MaskField();
}

// A stored token is checked again on each start, without waiting for a press of the button.
void BLQAPasskeyScreen::Start() {
    if (!BLQAModePersistenceClient::GetApiToken().empty()) Verify();
}

void BLQAPasskeyScreen::OnTextChanged(const std::string& text) {
    SetError("");
    if (submitButton) submitButton->SetInteractable(!text.empty());
    MaskField();
}

void BLQAPasskeyScreen::SetError(const std::string& text) {
    if (errorText) errorText->SetText(text);
}

// Writes only to the visible text component; the field's own text keeps the real passkey, which
// Verify reads.
void BLQAPasskeyScreen::MaskField() {
    vb::InputField* field = keyField.get();
    if (!field || !field->textComponent()) return;
    // One byte per character, so the field's caret (a byte index) stays where it belongs.
    size_t characters = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. For "é", stored as C3 A9,
    // C3 counts and A9 does not, giving one star.
    for (unsigned char c : field->text())
        if ((c & 0xC0) != 0x80) ++characters;
    std::string masked(characters, '*');
    // Runs every frame from LateUpdate, so the text is set only when it differs.
    if (field->textComponent()->text() != masked) field->textComponent()->SetText(masked);
}

void BLQAPasskeyScreen::Verify() {
    if (!keyField) return;
    // Copied now and captured by value, so edits made during the requests do not change which
    // token is saved.
    std::string token = keyField->text();
    SetError("");
    SetLoadingPopup(true, VERIFYING_TEXT);
    _verifying = true;
    // The callbacks test this reference before use, because the screen may be gone when an answer
    // arrives; in that case nothing is saved.
    vb::Ref<BLQAPasskeyScreen> self(this);
    BLQAModeWebClient::MakeGetRequest(
        BLQAModeWebClient::remoteConfigUrl(), token, true, [self, token](bool ok, const std::string& text) {
            BLQAPasskeyScreen* screen = self.get();
            if (!screen) return;
            if (!ok) {
                screen->_verifying = false;
                screen->SetLoadingPopup(false, LOADING_TEXT);
                screen->SetError(text);
                return;
            }
            // The token and the full list are stored as soon as the first request succeeds, before
            // the live list is asked for.
            BLQAModePersistenceClient::SaveApiToken(token);
            BLQAModePersistenceClient::SaveAllVariables(text);
            screen->SetLoadingPopup(true, FETCHING_TEXT);
            BLQAModeWebClient::MakeGetRequest(
                BLQAModeWebClient::remoteConfigUrl(), token, false, [self](bool liveOk, const std::string& live) {
                    BLQAPasskeyScreen* s = self.get();
                    if (!s) return;
                    s->_verifying = false;
                    s->SetLoadingPopup(false, LOADING_TEXT);
                    if (!liveOk) {
                        s->SetError(live);
                        return;
                    }
                    // The live list is saved before the event fires, so listeners can already read
                    // it from storage.
                    BLQAModePersistenceClient::SaveLiveVariables(live);
                    s->PasskeyVerifySucceeded.Invoke();
                });
        });
}

}  // namespace Brightloop
