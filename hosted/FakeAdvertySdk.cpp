/*
 * Scripts an ad network by queuing one registration outcome per enabled placement.
 */
#include "hosted/FakeAdvertySdk.h"

namespace vb::hosted {

void FakeAdvertySdk::Reset() {
    registerAnswer = RegisterAnswer::Registered;
    activate = true;
    _placements.clear();
    ForgetCalls();
    // The log is cleared again after Stop, so nothing that Stop may record remains.
    Stop();
    ForgetCalls();
}

void FakeAdvertySdk::EnablePlacement(const std::shared_ptr<Placement>& placement) {
    Record("EnablePlacement " + placement->name);
    _placements.push_back(placement);
    if (registerAnswer == RegisterAnswer::Silence) return;
    // The weak reference lets a placement released before the answer, for instance after Reset, go
    // without events.
    std::weak_ptr<Placement> weak = placement;
    // Copied now, so changing the script later affects only placements enabled afterwards.
    RegisterAnswer answer = registerAnswer;
    bool fill = activate;
    Later([this, weak, answer, fill] {
        auto p = weak.lock();
        if (!p) return;
        if (answer == RegisterAnswer::Failed) {
            p->OnRegisterFailed.Invoke("No fill");
            return;
        }
        p->OnRegistered.Invoke();
        if (!fill) return;
        SetActive(*p, true);
        p->OnActivated.Invoke();
    });
}

}  // namespace vb::hosted
