#pragma once
#include "engine/core/Event.h"
#include "foundation/services/Singleton.h"
#include "hosted/HostedDependencies.h"

namespace Brightloop {

// The one check of the hosted services' native dependencies for the whole process. The hosted
// analytics back end starts it; the maker's framework only listens, so its wait ends once that back
// end has started. The result stays for later askers in `Status` and `StatusChecked`.
class BLFirebaseDependencyChecker : public Pellow::Singleton<BLFirebaseDependencyChecker> {
public:
    using Status_t = vb::hosted::DependencyStatus;

    // Asks the hosted services to check and fix their dependencies, once; later calls do nothing.
    void StartChecking();

    bool StatusChecked() const { return _statusChecked; }
    Status_t Status() const { return _status; }
    // Raised on the main thread with the result, once.
    vb::Event<Status_t>& OnDependencyResolved() { return _onDependencyResolved; }

private:
    void Completed(Status_t status);

    Status_t _status = Status_t::UnavailableOther;
    bool _statusChecked = false;
    bool _checkAlreadyRequested = false;
    vb::Event<Status_t> _onDependencyResolved;
};

}  // namespace Brightloop
