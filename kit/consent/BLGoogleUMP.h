#pragma once
#include "hosted/ConsentFormSdk.h"
#include "kit/consent/BLGdprCallbacks.h"
#include "kit/consent/BLGdprTcfAbstract.h"
#include "kit/consent/BLGoogleUMPSettings.h"
#include "kit/core/BLModuleAbstract.h"

namespace Brightloop {

// The consent-form service ("GdprType" 2): after the advertising SDK has started, it asks the service
// whether consent is needed, shows its form when required, and reads the answer from the IAB strings
// the form leaves. Every way out completes the module: an error, or a status that is neither obtained
// nor not required, gives the stored answer or a refusal, and a failed completion.
class BLGoogleUMP : public BLModuleAbstract<BLGoogleUMP, BLGdprCallbacks, BLGoogleUMPSettings, BLGdprTcfAbstract> {
public:
    using ConsentStatus = vb::hosted::ConsentFormSdk::ConsentStatus;

    int RemoteConfig() const override { return 2; }
    bool hasForm() const { return _hasForm; }

    std::string EventName() const override { return "Google UMP"; }
    std::string RemoteConfigKey() const override { return "BLGoogleUMP"; }

protected:
    BLGdprCallbacks& GdprCallbacks() override { return Callbacks(); }
    void InitSdk() override;
    void RequestShow() override;
    std::string GetTcfString() override;

private:
    void Continue();
    void LoadForm();
    void HandleStatus(ConsentStatus status);
    void HandleError(int code, const std::string& message);
    bool Alive() const;

    bool _hasForm = false;
    bool _waitingForSdk = false;
};

}  // namespace Brightloop
