/*
 * Starts analytics when user consent completes and turns each send call into one event on the
 * manager's callbacks. The sends do not check whether the manager has started: the event goes out
 * at once, and a subscribed back end that is not ready holds it. They all pass through Broadcast,
 * which keeps a listener's exception from reaching the caller.
 */
#include "kit/analytics/BLAnalyticsManager.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "kit/core/BLCore.h"
#include "kit/monetisation/BLUserConsent.h"

namespace Brightloop {

VB_COMPONENT(BLAnalyticsManager);

BLModule* BLAnalyticsManager::Parent() const {
    // The search covers a core object that exists while HasInstance is still false.
    if (BLCore::HasInstance() || vb::GameObject::FindObjectOfType<BLCore>()) return BLCore::Instance();
    return nullptr;
}

void BLAnalyticsManager::InitializeCallbacks() {
    // The id is kept so that ClearInitialization can withdraw from the consent event.
    _consentSubscription = BLUserConsent::OnComplete().Subscribe(this, [this] { Initialize(); });
}

void BLAnalyticsManager::ClearInitialization() {
    BLUserConsent::OnComplete().Unsubscribe(_consentSubscription);
    _consentSubscription = 0;
}

// Runs raise before returning, which is why the senders' lambdas can capture their arguments by
// reference. The text in what is joined to the message without a separator: a prefix ending in
// "Event :" and an exception saying "timeout" give "Event :timeout".
void BLAnalyticsManager::Broadcast(const char* what, const std::function<void()>& raise) {
    try {
        raise();
    } catch (const std::exception& e) {
        LogCritical({std::string(what) + e.what() + "\n(no stack trace)"});
    } catch (...) {
        // A thrown object outside std::exception offers no message to read, hence the fixed text.
        LogCritical({std::string(what) + "unknown exception\n(no stack trace)"});
    }
}

void BLAnalyticsManager::SendProgressionEvent(LevelStatus status, const std::string& prog01, int score) {
    Broadcast("An exception was raised while sending Progression Event :",
              [&] { Callbacks().OnSendProgressionEvent01.Invoke(status, prog01, score); });
}

void BLAnalyticsManager::SendProgressionEvent(LevelStatus status, const std::string& prog01, const std::string& prog02,
                                              int score) {
    Broadcast("An exception was raised while sending Progression Event :",
              [&] { Callbacks().OnSendProgressionEvent02.Invoke(status, prog01, prog02, score); });
}

void BLAnalyticsManager::SendProgressionEvent(LevelStatus status, const std::string& prog01, const std::string& prog02,
                                              const std::string& prog03, int score) {
    // The three progression forms share this prefix, so the log does not tell which one failed.
    Broadcast("An exception was raised while sending Progression Event :",
              [&] { Callbacks().OnSendProgressionEvent03.Invoke(status, prog01, prog02, prog03, score); });
}

void BLAnalyticsManager::SendDesignEventSimple(const std::string& eventId, float eventValue) {
    Broadcast("An exception was raised while sending Design Event :",
              [&] { Callbacks().OnSendDesignEventSimple.Invoke(eventId, eventValue); });
}

void BLAnalyticsManager::SendDesignEventDictio(const std::string& eventId, const Fields& customFields, float eventValue) {
    Broadcast("An exception was raised while sending Design Dico Event :",
              [&] { Callbacks().OnSendDesignEventDictio.Invoke(eventId, customFields, eventValue); });
}

void BLAnalyticsManager::SendAdEvent(BLAnalytics::AdAction adAction, BLAnalytics::AdType adType,
                                     const std::string& adSdkName, const std::string& adPlacement) {
    Broadcast("An exception was raised while sending Ad Event :",
              [&] { Callbacks().OnSendAdEvent.Invoke(adAction, adType, adSdkName, adPlacement); });
}

}  // namespace Brightloop
