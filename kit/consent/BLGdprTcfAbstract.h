#pragma once
#include <string>

#include "kit/consent/BLGdprAbstract.h"

namespace Brightloop {

// Base of the GDPR modules that leave an IAB consent string: the string becomes the GDPR manager's.
class BLGdprTcfAbstract : public BLGdprAbstract {
protected:
    virtual std::string GetTcfString() = 0;
    void UpdateAdditionalConsent() override;
};

}  // namespace Brightloop
