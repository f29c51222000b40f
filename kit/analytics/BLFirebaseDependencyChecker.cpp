/*
 * Runs the dependency check once, keeps its result and tells the listeners; callers arriving later
 * read the stored status instead of waiting for the event.
 */
#include "kit/analytics/BLFirebaseDependencyChecker.h"

#include <string>

#include "engine/core/Log.h"

namespace Brightloop {

void BLFirebaseDependencyChecker::StartChecking() {
    if (_checkAlreadyRequested) return;
    _checkAlreadyRequested = true;
    vb::Ref<BLFirebaseDependencyChecker> self(this);
    vb::hosted::HostedDependencies::Instance().CheckAndFixDependenciesAsync([self](Status_t status) {
        if (self) self->Completed(status);
    });
}

void BLFirebaseDependencyChecker::Completed(Status_t status) {
    if (status != Status_t::Available) {
        vb::Log::Warning(std::string("Could not resolve all Firebase dependencies: ") +
                         vb::hosted::DependencyStatusName(status));
    } else {
        vb::Log::Info("Firebase dependencies resolved properly !");
    }
    // Stored before the event is raised, so a listener that asks StatusChecked or Status already
    // sees the result.
    _statusChecked = true;
    _status = status;
    _onDependencyResolved.Invoke(status);
}

}  // namespace Brightloop
