/*
 * Fails each placement's registration on a later frame, holding it weakly so one released
 * meanwhile is skipped.
 */
#include "hosted/OfflineAdvertySdk.h"

namespace vb::hosted {

void OfflineAdvertySdk::EnablePlacement(const std::shared_ptr<Placement>& placement) {
    Record("EnablePlacement " + placement->name);
    std::weak_ptr<Placement> weak = placement;
    Later([weak] {
        if (auto p = weak.lock()) p->OnRegisterFailed.Invoke("No network connection");
    });
}

}  // namespace vb::hosted
