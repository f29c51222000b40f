/*
 * Fits the measuring components to a camera, starts the SDK with the settings' key and the
 * player's consent, and passes its paid and browser events to the BLAdverty module. StartAdverty
 * keeps the subscription handles that OnDestroy needs to undo the start.
 */
#include "kit/ingameads/BLAdvertyLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "hosted/AdvertySdk.h"
#include "kit/core/tools/CurrentPlatform.h"
#include "kit/core/tools/InvariantNumber.h"
#include "kit/ingameads/BLAdverty.h"
#include "kit/monetisation/BLUserConsent.h"

namespace Brightloop {

VB_COMPONENT(BLAdvertyLoader);

void BLAdvertyLoader::SetCamera(vb::Camera* camera) {
    if (!camera) return;
    vb::GameObject* go = camera->gameObject();
    // Each component is looked up first, so handing over the same camera again adds no duplicates.
    if (!go->GetComponent<vb::hosted::AdvertyCameraLoop>()) go->AddComponent<vb::hosted::AdvertyCameraLoop>();
    if (!go->GetComponent<vb::hosted::AdvertyViewabilityCheck>()) go->AddComponent<vb::hosted::AdvertyViewabilityCheck>();
}

void BLAdvertyLoader::StartAdverty() {
    vb::hosted::AdvertySdk& sdk = vb::hosted::AdvertySdk::Instance();
    BLAdvertySettings* s = BLAdvertySettings::settings();
    vb::hosted::AdvertySdk::StartOptions options;
    // Without a settings asset the SDK still starts, with its default key and sandbox option but
    // the real consent.
    if (s) {
        options.apiKey = CurrentPlatform::Is(Platform::IOS) ? s->iOSApiKey : s->androidApiKey;
        options.sandbox = s->sandbox;
    }
    options.consent = BLUserConsent::HasFullConsent();
    options.consentString = BLUserConsent::ConsentString();
    // Subscribed ahead of Start, so that events raised while the SDK starts already reach the
    // module.
    _paid = sdk.OnAdPaid.Subscribe(this, [this](double price) { OnAdPaid(price); });
    _opened = sdk.OnBrowserOpened.Subscribe(this, [this] { OnBrowserOpened(); });
    _closed = sdk.OnBrowserClosed.Subscribe(this, [this] { OnBrowserClosed(); });
    sdk.Start(options);
    _started = true;
}

void BLAdvertyLoader::OnDestroy() {
    // A loader that never started holds no handles and must not stop the shared SDK.
    if (!_started) return;
    vb::hosted::AdvertySdk& sdk = vb::hosted::AdvertySdk::Instance();
    sdk.OnAdPaid.Unsubscribe(_paid);
    sdk.OnBrowserOpened.Unsubscribe(_opened);
    sdk.OnBrowserClosed.Unsubscribe(_closed);
    sdk.Stop();
    _started = false;
}

void BLAdvertyLoader::OnAdPaid(double price) {
    BLAdverty* module = BLAdverty::Instance();
    // A paid event is what this network counts as a validated impression.
    module->AdImpressionValidated();
    module->Log("OnPaidCallback: AD paid " + InvariantNumber::Format(price));
}

void BLAdvertyLoader::OnBrowserOpened() { BLAdverty::Instance()->Log("On browser opened"); }
void BLAdvertyLoader::OnBrowserClosed() { BLAdverty::Instance()->Log("On browser closed"); }

}  // namespace Brightloop
