/*
 * Starts the SDK once with the main camera, however often it is asked, and answers each caller
 * from its own polling routine.
 */
#include "kit/ingameads/BLGadsmeSDKInitializer.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "hosted/GadsmeSdk.h"
#include "kit/monetisation/BLUserConsent.h"

namespace Brightloop {

VB_COMPONENT(BLGadsmeSDKInitializer);

void BLGadsmeSDKInitializer::Initialize(std::function<void(bool)> callback) {
    // Started before the early return below, so later callers also get an answer although the SDK
    // is not started again.
    vb::StartRoutine(this, WaitForInitialization(std::move(callback)));
    if (_initializationRequested) return;
    _initializationRequested = true;
    vb::hosted::GadsmeSdk& sdk = vb::hosted::GadsmeSdk::Instance();
    mainCamera = vb::Camera::main();
    sdk.SetCamera(mainCamera.get());
    sdk.Start();
    if (BLUserConsent::IsIABCompliant()) sdk.SetConsentString(BLUserConsent::ConsentString());
}

vb::Routine BLGadsmeSDKInitializer::WaitForInitialization(std::function<void(bool)> callback) {
    float waited = 0.0f;
    for (;;) {
        // Tested before the limit, so an SDK that becomes ready on the last frame still counts as
        // a success.
        if (vb::hosted::GadsmeSdk::Instance().IsInitialized()) {
            if (callback) callback(true);
            co_return;
        }
        // Adds up frame times, so the limit is measured in game time from this caller's own
        // request.
        waited += vb::Time::deltaTime();
        if (waited > kTimeLimit) {
            if (callback) callback(false);
            co_return;
        }
        co_await vb::NextFrame();
    }
}

}  // namespace Brightloop
