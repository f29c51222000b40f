/*
 * Keeps one process-wide slot for the SDK in use and the behaviour its implementations share.
 * Build makes a loader, an implementation attaches the advertisement through SetAd, and Show and
 * Destroy then act on that object. Build, Show and SetMaterial log themselves as text, which
 * CountCalls searches.
 */
#include "hosted/ImmersiveAdsSdk.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "hosted/DeferredAnswers.h"
#include "hosted/OfflineImmersiveAdsSdk.h"

namespace vb::hosted {

namespace {
ImmersiveAdsSdk*& Current() {
    static ImmersiveAdsSdk* current = nullptr;
    return current;
}
const char* KindName(ImmersiveAdsSdk::AdKind k) { return k == ImmersiveAdsSdk::AdKind::Display3D ? "3D" : "Canvas"; }
}  // namespace

ImmersiveAdsSdk::ImmersiveAdsSdk() : _life(std::make_shared<int>(0)) {}

ImmersiveAdsSdk::~ImmersiveAdsSdk() {
    // An SDK that was already replaced must not clear its successor's slot.
    if (Current() == this) Current() = nullptr;
}

ImmersiveAdsSdk& ImmersiveAdsSdk::Instance() {
    static OfflineImmersiveAdsSdk offline;
    return Current() ? *Current() : offline;
}

// The slot does not own the SDK; null brings back the offline one.
void ImmersiveAdsSdk::SetInstance(ImmersiveAdsSdk* sdk) { Current() = sdk; }

std::shared_ptr<ImmersiveAdsSdk::Loader> ImmersiveAdsSdk::Build(const AdRequest& request) {
    std::string friendly;
    for (const std::string& f : request.clickFriendly) friendly += (friendly.empty() ? "" : ",") + f;
    Record("Build " + request.adUnitId + " " + KindName(request.kind) + " " + std::to_string(request.widthRatio) + ":" +
           std::to_string(request.heightRatio) + " clicks " + (request.clicksDisabled ? "off" : "on") + " badge " +
           (request.badgeDisabled ? "off" : "on") + " friendly " + friendly);
    auto loader = std::make_shared<Loader>();
    loader->request = request;
    return loader;
}

bool ImmersiveAdsSdk::Show(Loader& loader) {
    // Recorded before the check, so a Show that returns false is counted too.
    Record("Show " + loader.request.adUnitId);
    GameObject* ad = loader.ad();
    if (!ad) return false;
    ad->SetActive(true);
    loader._shown = true;
    return true;
}

void ImmersiveAdsSdk::SetMaterial(Loader& loader, std::shared_ptr<Material> material) {
    Record("SetMaterial " + loader.request.adUnitId + " " + (material && material->shader() ? material->shader()->name() : ""));
    loader._material = std::move(material);
}

void ImmersiveAdsSdk::Destroy(Loader& loader) {
    // Qualified because the member Destroy hides the engine's function of that name.
    if (GameObject* ad = loader.ad()) vb::Destroy(ad);
    loader._ad = nullptr;
    loader._shown = false;
}

void ImmersiveAdsSdk::SetAd(Loader& loader, GameObject* ad) { loader._ad = ad; }

int ImmersiveAdsSdk::CountCalls(const std::string& prefix) const {
    int n = 0;
    // rfind from position 0 matches only at the start: "Show a" counts "Show ab" but not "Build
    // a".
    for (const std::string& c : _calls)
        if (c.rfind(prefix, 0) == 0) ++n;
    return n;
}

void ImmersiveAdsSdk::Later(std::function<void()> answer, float delay) {
    // A weak pointer, so a waiting answer does not prolong _life, which expires with this SDK.
    DeferredAnswers::Post(std::move(answer), delay, std::weak_ptr<int>(_life));
}

}  // namespace vb::hosted
