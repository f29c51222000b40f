/*
 * Links a tracking-authorisation implementation to its manager's events: Initialization runs
 * Initialize, which leads to Request, and Show runs the display. Request here answers true
 * directly, so initialization completes without a display.
 */
#include "kit/consent/BLATTAbstract.h"

#include "kit/consent/BLATTManager.h"

namespace Brightloop {

BLModule* BLATTAbstract::Parent() const { return BLATTManager::Instance(); }

void BLATTAbstract::OnAwake() {
    InitWithoutTimer();
    BLATTManager* manager = BLATTManager::Instance();
    _onInitialization = manager->Callbacks().Initialization.Subscribe(Host(), [this] { Initialize(); });
    _onShow = manager->Callbacks().Show.Subscribe(Host(), [this] { Show(); });
}

void BLATTAbstract::ClearInitialization() {
    // Checked first so that teardown does not reach for a manager that is already gone.
    if (!BLATTManager::HasInstance()) return;
    BLATTManager::Instance()->Callbacks().Initialization.Unsubscribe(_onInitialization);
    BLATTManager::Instance()->Callbacks().Show.Unsubscribe(_onShow);
    _onInitialization = _onShow = 0;
}

void BLATTAbstract::Show() {
    ShowATT();
    AttCallbacks().Show.Invoke();
}

void BLATTAbstract::Request() {
    // The desktop build answers as Android, which has no tracking permission.
    Log("Current platform : Android - No need for ATT");
    ATTAnswered(true);
}

void BLATTAbstract::ATTAnswered(bool answer) {
    // Compliance is stored before completion, so that whoever reacts to the completion already
    // reads the new answer.
    BLATTManager::Instance()->isATTCompliant = answer;
    InitializationComplete(answer);
}

}  // namespace Brightloop
