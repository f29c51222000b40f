/*
 * Reads the module's IAB string, stores it in the GDPR manager and logs it.
 */
#include "kit/consent/BLGdprTcfAbstract.h"

#include "kit/consent/BLGDPRManager.h"

namespace Brightloop {

void BLGdprTcfAbstract::UpdateAdditionalConsent() {
    std::string text = GetTcfString();
    Manager()->SetTcfV2String(text);
    Log("[TCF String] " + text);
}

}  // namespace Brightloop
