#pragma once
#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace vb {
class Component;
}

namespace Brightloop {

// The advertising SDK behind the consent-form service and the immersive display ads: started once
// for the process, whoever asks first (with the test device when testing).
class BLGoogleMobileAdsSDK {
public:
    static BLGoogleMobileAdsSDK& Instance();

    vb::Event<> OnInitializationComplete;

    bool isInitialized() const { return _isInitialized; }
    bool initializationRequested() const { return _initializationRequested; }
    const std::string& initializationStatus() const { return _initializationStatus; }
    void Initialize(bool testMode, const std::string& testDeviceId);
    // Runs `then` at once when the SDK has started (true), else once it has (false: the caller starts
    // it), unless `owner` is gone or has cleared `waiting` by then.
    bool WhenInitialized(vb::Component* owner, bool& waiting, std::function<void()> then);
    // A new process, for tests.
    void Reset();

private:
    bool _isInitialized = false;
    bool _initializationRequested = false;
    std::string _initializationStatus;
};

}  // namespace Brightloop
