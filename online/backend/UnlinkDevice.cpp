/*
 * Sends one unlink request for the logged-in account and reports the answer through one of two
 * optional callbacks, with a failure passed on as text.
 */
#include "online/backend/UnlinkDevice.h"

#include "engine/core/Log.h"
#include "foundation/online/BackendFunction.h"
#include "hosted/GameBackend.h"

namespace Pellow {

void UnlinkDevice::UnlinkPlayfabDevice(std::function<void()> onSuccess,
                                       std::function<void(const std::string&)> onFailure) {
    vb::Log::Info("[Network] PlayfabRequest: UnlinkAndroidDeviceIDRequest");
    auto& backend = vb::hosted::GameBackend::Instance();
    // Tested before sending, so a caller who is not logged in hears cMustBeLoggedIn within this
    // very call.
    if (!backend.IsLoggedIn()) {
        if (onFailure) onFailure(cMustBeLoggedIn);
        return;
    }
    backend.UnlinkAndroidDeviceID(
        [onSuccess] {
            if (onSuccess) onSuccess();
        },
        [onFailure](const vb::hosted::BackendError& error) {
            vb::Log::Error("Unlinking the device failed: " + error.GenerateErrorReport());
            if (onFailure) onFailure(error.GenerateErrorReport());
        });
}

}  // namespace Pellow
