/*
 * Answers through Later, so no callback runs inside the request.
 */
#include "hosted/OfflineImmersiveAdsSdk.h"

namespace vb::hosted {

void OfflineImmersiveAdsSdk::Initialize(std::function<void()> done) {
    Record("Initialize");
    Later([done] { if (done) done(); });
}

void OfflineImmersiveAdsSdk::Load(const std::shared_ptr<Loader>& loader) {
    Record("Load " + loader->request.adUnitId);
    // Weak, so a loader dropped before the answer runs is skipped, not kept alive.
    std::weak_ptr<Loader> weak = loader;
    Later([weak] {
        if (auto l = weak.lock()) l->OnLoadFailed.Invoke("No network connection");
    });
}

}  // namespace vb::hosted
