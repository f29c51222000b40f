/*
 * Prepares the SDK in a fixed order: runtime component, event handlers, log level, consent, app
 * settings, and only then Start. The module's result comes later through the ready or
 * configuration error event, and the first success settles it.
 */
#include "kit/ingameads/BLAnzu.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "hosted/AnzuSdk.h"
#include "kit/monetisation/BLUserConsent.h"

namespace Brightloop {

VB_COMPONENT(BLAnzu);
VB_ASSET(BLAnzuSettings);

namespace {
std::string Trim(const std::string& s) {
    // Blanks inside the text stay: " a b " has its first other character at 1 and its last at 3,
    // so three characters, "a b", are kept. Text of blanks alone gives an empty string.
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}
}  // namespace

void BLAnzu::InitializeModule() {
    vb::hosted::AnzuSdk& sdk = vb::hosted::AnzuSdk::Instance();
    if (!gameObject()->GetComponent<vb::hosted::AnzuRuntime>()) gameObject()->AddComponent<vb::hosted::AnzuRuntime>();
    // The handlers can run long after this method returns, so they check this reference before
    // touching the module.
    vb::Ref<vb::Component> self(this);
    sdk.OnReady.Subscribe(this, [this, self] {
        if (self && GetInitializationStatus() != InitializationStatus::COMPLETED) InitializationComplete(true);
    });
    sdk.OnConfigurationError.Subscribe(this, [this, self](const std::string& error) {
        // An error after completion is ignored, so it cannot turn a finished start into a failure.
        if (!self || GetInitializationStatus() == InitializationStatus::COMPLETED) return;
        InitializationComplete(false);
        LogError("Anzu initialization failed with error : " + error);
    });
    BLAnzuSettings* s = Settings();
    sdk.SetLogLevel(s ? s->logLevel : 4);
    std::string consent = Trim(BLUserConsent::ConsentString());
    // A blank consent string is passed as null, so the SDK can tell no string from an empty one.
    sdk.SetGdprConsent(BLUserConsent::HasFullConsent(), consent.empty() ? nullptr : &consent);
    vb::hosted::AnzuSdk::AppSettings app;
    if (s) {
        app.appKey = Trim(s->AppKey());
        app.appIdentifier = Trim(s->AppIdentifier());
        app.useSimpleRunLoop = s->useSimpleRunLoop;
        app.directGpuTextureUpdates = s->directGpuTextureUpdates;
        app.raycastTriggerIgnore = s->raycastTriggerIgnore;
        app.useEngineImageLoader = s->useEngineImageLoader;
        app.useEngineTextureUploader = s->useEngineTextureUploader;
        app.disableTrackingPrompt = s->disableIDFAPopupOnSDKInit;
        app.useGeneratedTextures = s->useAnzuGeneratedTextures;
    }
    sdk.SetAppSettings(app);
    sdk.Start();
}

}  // namespace Brightloop
