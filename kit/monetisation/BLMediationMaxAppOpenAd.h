#pragma once
#include "kit/monetisation/BLMediationAdAppOpenAbstract.h"

namespace Brightloop {

// The app-open unit over the mediation SDK.
class BLMediationMaxAppOpenAd : public BLMediationAdAppOpenAbstract {
public:
    void InitializeCallbacks() override;
    bool IsReady() const override;

protected:
    void LoadImpl() override;
    void ShowAd() override;
};

}  // namespace Brightloop
