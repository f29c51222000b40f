/*
 * Obtains the device's push token, hands it to the analytics back end and, on debug builds or QA
 * devices, copies it to the clipboard. A token can come from the service's own delivery through
 * OnTokenReceived or from the request in GetTokenAsync; both end up in _fcmToken. InitializeFCM
 * starts the routine that does the handing over, so a delivered token alone reaches neither
 * analytics nor the clipboard.
 */
#include "liveops/MurrowFCM.h"

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Clipboard.h"
#include "hosted/HostedAnalytics.h"
#include "hosted/PushMessaging.h"
#include "liveops/MP_QATracker.h"

namespace Pellow {

VB_COMPONENT(MurrowFCM);

void MurrowFCM::Awake() {
    _instance = this;
    if (!gameObject()->parentObject()) vb::DontDestroyOnLoad(gameObject());
}

void MurrowFCM::Start() {
    _tokenSubscription = vb::hosted::PushMessaging::Instance().TokenReceived.Subscribe(
        this, [this](const std::string& token) { OnTokenReceived(token); });
}

void MurrowFCM::OnDestroy() {
    if (_tokenSubscription) vb::hosted::PushMessaging::Instance().TokenReceived.Unsubscribe(_tokenSubscription);
    // A newer instance may have taken the static pointer in its Awake; then it must stay.
    if (_instance == this) _instance = nullptr;
}

std::string MurrowFCM::Shown(const std::string& token) {
    // With six characters or fewer the prefix would be the whole token, so stars stand in: "abcd"
    // gives "****", "abcdefgh" gives "abcdef...".
    if (token.size() <= ShownTokenCharacters) return std::string(token.size(), '*');
    return token.substr(0, ShownTokenCharacters) + "...";
}

void MurrowFCM::OnTokenReceived(const std::string& token) {
    vb::Log::Info("Received Registration Token: " + Shown(token));
    _fcmToken = token;
}

void MurrowFCM::InitializeFCM() {
    vb::Log::Info("InitializeFCM");
    vb::StartRoutine(this, GetTokenAsync());
}

vb::Routine MurrowFCM::GetTokenAsync() {
    MP_QATracker* qa = MP_QATracker::instance();
    bool isQA = qa && qa->is_QA();
    vb::Log::Info(std::string("MP_isQA : ") + (isQA ? "True" : "False"));
    // A token already delivered or fetched skips the request and goes straight to the analytics
    // step.
    if (_fcmToken.empty()) {
        vb::Log::Info("Start GetTokenAsync");
        struct Answer {
            bool done = false, ok = false;
            std::string value;
        };
        // Shared between callback and routine, so an answer that comes after the routine is gone
        // still writes to live memory.
        auto answer = std::make_shared<Answer>();
        vb::hosted::PushMessaging::Instance().GetTokenAsync([answer](bool ok, const std::string& value) {
            answer->done = true;
            answer->ok = ok;
            answer->value = value;
        });
        vb::Log::Info("Start task");
        co_await vb::WaitUntil([answer] { return answer->done; });
        // On failure the value carries the error text, so it must not reach _fcmToken.
        if (!answer->ok) {
            vb::Log::Error("Failed to get FCM token: " + answer->value);
            co_return;
        }
        _fcmToken = answer->value;
    }
    _installationId = _fcmToken;
    _installationIdSet = true;
    vb::hosted::HostedAnalytics::Instance().SetUserProperty("installation_id", _fcmToken);
    // Re-read: the test may have run while the request was out.
    qa = MP_QATracker::instance();
    if (vb::Application::isDebugBuild() || (qa && qa->is_QA())) vb::Clipboard::SetText(_fcmToken);
}

}  // namespace Pellow
