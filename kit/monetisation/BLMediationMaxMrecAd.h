#pragma once
#include "kit/monetisation/BLMediationAdMrecAbstract.h"

namespace Brightloop {

// The medium-rectangle unit over the mediation SDK, created at the settings' position.
class BLMediationMaxMrecAd : public BLMediationAdMrecAbstract {
public:
    void InitializeCallbacks() override;

protected:
    void LoadAd() override;
    void ShowAd() override;
    void HideAd() override;

private:
    bool _created = false;
};

}  // namespace Brightloop
