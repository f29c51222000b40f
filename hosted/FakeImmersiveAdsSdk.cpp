/*
 * Imitates an ad SDK through switches that decide whether initializing, loading and showing
 * succeed, fail or stay unanswered. Initialize and Load record the call at once and pass their
 * answer to Later; a successful load builds an inactive placeholder object and attaches it to the
 * loader.
 */
#include "hosted/FakeImmersiveAdsSdk.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace vb::hosted {

void FakeImmersiveAdsSdk::Reset() {
    supported = true;
    initializeSilently = false;
    loadAnswer = LoadAnswer::Loaded;
    showSucceeds = true;
    _loaders.clear();
    ForgetCalls();
}

void FakeImmersiveAdsSdk::Initialize(std::function<void()> done) {
    Record("Initialize");
    if (initializeSilently) return;
    Later([done] { if (done) done(); });
}

void FakeImmersiveAdsSdk::Load(const std::shared_ptr<Loader>& loader) {
    Record("Load " + loader->request.adUnitId);
    _loaders.push_back(loader);
    if (loadAnswer == LoadAnswer::Silence) return;
    std::weak_ptr<Loader> weak = loader;
    // Copied now, so changing loadAnswer afterwards affects only later loads, not this one.
    LoadAnswer answer = loadAnswer;
    Later([weak, answer] {
        auto l = weak.lock();
        // The queued answer holds only a weak reference, so a loader released meanwhile gets no
        // event and no object is created.
        if (!l) return;
        if (answer == LoadAnswer::Failed) {
            l->OnLoadFailed.Invoke("No fill");
            return;
        }
        GameObject* ad = GameObject::Create("FakeImmersiveAd");
        // A canvas advertisement is an interface element, placed by a rectangle.
        if (l->request.kind == AdKind::CanvasDisplay) ad->AddComponent<RectTransform>();
        ad->SetActive(false);
        // Attached before OnLoaded fires, so listeners find the loader already holding its ad.
        SetAd(*l, ad);
        l->OnLoaded.Invoke(ad);
    });
}

bool FakeImmersiveAdsSdk::Show(Loader& loader) {
    if (!showSucceeds) {
        Record("Show " + loader.request.adUnitId);
        return false;
    }
    return ImmersiveAdsSdk::Show(loader);
}

}  // namespace vb::hosted
