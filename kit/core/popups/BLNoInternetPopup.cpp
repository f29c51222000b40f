/*
 * Sends a web request at intervals and shows or hides a popup object according to whether the
 * reply is ok. Awake registers the authored settings as remote defaults and sends the first check;
 * FixedUpdate times the later ones, and the retry button or the remote configuration can ask for
 * one in between. All of them go through CheckConnection, whose in-flight flag keeps checks from
 * overlapping. The reply sets the connection state, which in turn picks the delay before the next
 * timed check.
 */
#include "kit/core/popups/BLNoInternetPopup.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/web/WebClient.h"
#include "kit/core/BLCore.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/tools/KitEndpoints.h"
#include "kit/monetisation/BLAnalytics.h"

namespace Brightloop {

VB_COMPONENT(BLNoInternetPopup);

void BLNoInternetPopup::Serialize(vb::FieldIO& io) {
    io("popUp", popUp);
    io("TryConnectionButton", TryConnectionButton);
    io("_noInternetPopupActivated", _noInternetPopupActivated);
    io("_checkInternetDelayWhenConnected", _checkInternetDelayWhenConnected);
    io("_checkInternetDelayWhenNotConnected", _checkInternetDelayWhenNotConnected);
}

void BLNoInternetPopup::Awake() {
    if (TryConnectionButton) TryConnectionButton->onClick.AddListener([this] { CheckConnectionManually(); });
    BLRemoteConfig::AddDefaultValue(RC_NO_INTERNET_POPUP_ACTIVATED, BLRemoteValue(_noInternetPopupActivated));
    BLRemoteConfig::AddDefaultValue(RC_CHECK_INTERNET_DELAY_WHEN_CONNECTED, BLRemoteValue(_checkInternetDelayWhenConnected));
    BLRemoteConfig::AddDefaultValue(RC_CHECK_INTERNET_DELAY_WHEN_NOT_CONNECTED,
                                    BLRemoteValue(_checkInternetDelayWhenNotConnected));
    BLRemoteConfig::Callbacks().OnInitialized.Subscribe(this, [this](bool ok) { UpdateRemoteConfigValues(ok); });
    CheckConnection();
    // Hidden directly and not through Hide, which does nothing while the switch is off and would
    // send an analytics event for an object that was authored active.
    if (popUp) popUp->SetActive(false);
}

// The success flag is ignored: the three values are read again either way, and a check follows at
// once so that the new settings do not wait for the old delay to run out.
void BLNoInternetPopup::UpdateRemoteConfigValues(bool) {
    _checkInternetDelayWhenConnected = BLRemoteConfig::GetDoubleValue(RC_CHECK_INTERNET_DELAY_WHEN_CONNECTED);
    _checkInternetDelayWhenNotConnected = BLRemoteConfig::GetDoubleValue(RC_CHECK_INTERNET_DELAY_WHEN_NOT_CONNECTED);
    _noInternetPopupActivated = BLRemoteConfig::GetBooleanValue(RC_NO_INTERNET_POPUP_ACTIVATED);
    CheckConnection();
}

void BLNoInternetPopup::CheckConnection() {
    // One check at a time: a reply still coming answers the question a second one would ask.
    if (_checkInFlight) return;
    _checkInFlight = true;
    vb::WebRequest request;
    request.url = KitEndpoints::ConnectivityCheckUrl();
    request.maxBodyBytes = 256u << 10;  // a page that is always up; only its status counts
    vb::Ref<BLNoInternetPopup> self(this);
    vb::WebClient::Send(request, [self](const vb::WebResult& result) {
        // The component may be gone by the time the reply arrives, so it is looked up through the
        // reference before any member is touched.
        BLNoInternetPopup* popup = self.get();
        if (!popup) return;
        // Cleared for good and bad replies alike; if it stayed set, no further check could ever be
        // sent.
        popup->_checkInFlight = false;
        BLCore* core = BLCore::HasInstance() ? BLCore::Instance() : nullptr;
        if (result.ok()) {
            popup->Hide();
            popup->_hasInternetConnection = true;
            if (core) core->Log("...Internet connection OK !");
        } else {
            popup->Show();
            popup->_hasInternetConnection = false;
            if (core) core->Log("...No internet connection !");
        }
    });
}

void BLNoInternetPopup::FixedUpdate() {
    if (!_noInternetPopupActivated) return;
    _timeCounter += vb::Time::fixedDeltaTime();
    // NaN fails every comparison, so the negated test below turns it into the minimum too: 0 or
    // NaN becomes 1 second, while 30 stays 30.
    double delay = _hasInternetConnection ? _checkInternetDelayWhenConnected : _checkInternetDelayWhenNotConnected;
    // Remote values may say 0 (or nothing that is a number): a check every physics step would pile up.
    if (!(delay >= kMinCheckDelay)) delay = kMinCheckDelay;
    // The counter keeps growing while a reply is awaited. With a delay of 5 and a reply that takes
    // 7 seconds, the next check goes out on the first physics step after that reply.
    if (_timeCounter > delay && !_checkInFlight) {
        if (BLCore::HasInstance())
            BLCore::Instance()->Log("Checking internet connection after " + std::to_string(_timeCounter) + " secs...");
        _timeCounter = 0.0f;
        CheckConnection();
    }
}

void BLNoInternetPopup::CheckConnectionManually() {
    // Stays set until Hide really closes the popup, so a click whose own check fails still counts
    // as manual when a later timed check succeeds.
    _buttonClicked = true;
    CheckConnection();
}

void BLNoInternetPopup::Show() {
    if (!_noInternetPopupActivated) return;
    vb::GameObject* go = popUp.get();
    // Sent only on the step from hidden to shown, so a long offline spell with many failed checks
    // counts as one display.
    if (go && !go->activeSelf()) BLAnalytics::NewDesignEvent("NoInternetPopupDisplayed", 0);
    if (go) go->SetActive(true);
}

void BLNoInternetPopup::Hide() {
    if (!_noInternetPopupActivated) return;
    vb::GameObject* go = popUp.get();
    if (go && go->activeSelf()) {
        BLAnalytics::NewDesignEvent(std::string("NoInternetPopupDisabledManually: ") + (_buttonClicked ? "True" : "False"), 0);
        _buttonClicked = false;
    }
    if (go) go->SetActive(false);
}

}  // namespace Brightloop
