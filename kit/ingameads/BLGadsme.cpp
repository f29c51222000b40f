/*
 * Asks the shared initializer to start the SDK and reports its answer as the module's result,
 * while five SDK events are translated into the module's ad relays and log lines.
 * ClearInitialization undoes the subscriptions by their stored handles.
 */
#include "kit/ingameads/BLGadsme.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "hosted/GadsmeSdk.h"
#include "kit/ingameads/BLGadsmeSDKInitializer.h"

namespace Brightloop {

VB_COMPONENT(BLGadsme);
VB_ASSET(BLGadsmeSettings);

namespace {
// An event without a placement is still relayed, with id 0 and an empty ad id in the log.
int64_t Id(vb::hosted::GadsmePlacement* p) { return p ? p->gameObject()->GetInstanceID() : 0; }
std::string AdId(vb::hosted::GadsmePlacement* p) { return p ? p->adId : std::string(); }
}  // namespace

void BLGadsme::InitializeModule() {
    // The answer may come many frames later, from a routine run by another component, so the
    // callback first checks that this module still exists.
    vb::Ref<vb::Component> self(this);
    BLGadsmeSDKInitializer::Instance()->Initialize([this, self](bool ok) {
        if (self) InitializationComplete(ok);
    });
    vb::hosted::GadsmeSdk& sdk = vb::hosted::GadsmeSdk::Instance();
    _subscriptions[0] = sdk.OnPlacementClicked.Subscribe(this, [this](vb::hosted::GadsmePlacement* p) {
        AdClicked();
        Log("Ad clicked! Ad ID : " + AdId(p));
    });
    _subscriptions[1] = sdk.OnPlacementFailed.Subscribe(this, [this](vb::hosted::GadsmePlacement* p) {
        AdRequestFailed(Id(p));
        LogError("Ad request failed! Ad ID : " + AdId(p));
    });
    _subscriptions[2] = sdk.OnPlacementLoaded.Subscribe(this, [this](vb::hosted::GadsmePlacement* p) {
        AdLoaded(Id(p));
        Log("Ad loaded! Ad ID : " + AdId(p));
    });
    _subscriptions[3] = sdk.OnPlacementViewable.Subscribe(this, [this](vb::hosted::GadsmePlacement* p) {
        // Being viewable counts both as completion and as a validated impression, while merely
        // becoming visible, below, counts only as displayed.
        AdCompleted();
        AdImpressionValidated();
        Log("Ad Impression validated! Ad ID : " + AdId(p));
    });
    _subscriptions[4] = sdk.OnPlacementVisible.Subscribe(this, [this](vb::hosted::GadsmePlacement* p) {
        AdDisplayed();
        Log("Ad displayed! Ad ID : " + AdId(p));
    });
}

void BLGadsme::ClearInitialization() {
    BLIGAdAbstract::ClearInitialization();
    vb::hosted::GadsmeSdk& sdk = vb::hosted::GadsmeSdk::Instance();
    // Each index must match the event it was filled from in InitializeModule; a handle given to
    // another event would leave the real handler subscribed.
    sdk.OnPlacementClicked.Unsubscribe(_subscriptions[0]);
    sdk.OnPlacementFailed.Unsubscribe(_subscriptions[1]);
    sdk.OnPlacementLoaded.Unsubscribe(_subscriptions[2]);
    sdk.OnPlacementViewable.Unsubscribe(_subscriptions[3]);
    sdk.OnPlacementVisible.Unsubscribe(_subscriptions[4]);
}

}  // namespace Brightloop
