/*
 * Runs a consent popup from showing to answer: ShowGDPR activates the object, and ValidateGDPR
 * hides it and sends the status to the subscribers. In an unattended run Update presses Agree in
 * the player's place. The _shown flag guards both ways, so one showing gives at most one answer.
 */
#include "kit/consent/BLGDPRDisplayAbstract.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputModule.h"
#include "kit/consent/BLGDPRManager.h"

namespace Brightloop {

namespace {
std::optional<bool> g_autoAnswer;
}

void BLGDPRDisplayAbstract::SetAutoAnswer(std::optional<bool> answer) { g_autoAnswer = answer; }

bool BLGDPRDisplayAbstract::AutoAnswer() {
    // An explicit setting wins over what the kind of run would decide.
    if (g_autoAnswer) return *g_autoAnswer;
    return vb::Application::isHeadless() && !vb::Engine::Module<vb::InputModule>().script();
}

void BLGDPRDisplayAbstract::Serialize(vb::FieldIO& io) {
    io("RemoteConfigValue", RemoteConfigValue);
    io("Flexibility", Flexibility);
}

void BLGDPRDisplayAbstract::Awake() {
    TakeStatus();
    // A copy made to be shown is activated by ShowGDPR, which is when it wakes: it stays up.
    if (!_showRequested) gameObject()->SetActive(false);
}

void BLGDPRDisplayAbstract::TakeStatus() {
    // A status that is already set is kept; the popup's own one serves when there is no GDPR
    // manager.
    if (status) return;
    status = BLGDPRManager::HasInstance() ? &BLGDPRManager::Instance()->gdprStatus() : &_ownStatus;
}

void BLGDPRDisplayAbstract::ShowGDPR() {
    // Set before the object is activated, since Awake may run during activation and would hide the
    // popup again.
    _showRequested = true;
    TakeStatus();
    _shown = true;
    // From 0, the first unattended Update counts 1 and waits; the second counts 2 and presses
    // Agree.
    _shownFrames = 0;
    gameObject()->SetActive(true);
    OnShow();
}

void BLGDPRDisplayAbstract::Update() {
    if (!_shown || !AutoAnswer()) return;
    // One frame up first, so that the popup is seen over the loading screen.
    if (++_shownFrames < 2) return;
    vb::Log::Info("[BL GDPR] Headless run without an input script : the consent popup is answered as a player pressing Agree");
    PressAgree();
}

void BLGDPRDisplayAbstract::ValidateGDPR() {
    if (!_shown) return;
    _shown = false;
    gameObject()->SetActive(false);
    // A copy, because a subscriber may write to the shared status while it handles the answer.
    BLGDPRStatus answer = status ? *status : _ownStatus;
    OnValidated.Invoke(answer);
}

}  // namespace Brightloop
