#pragma once
#include <string>

namespace Brightloop {

// Reads the IAB consent strings a consent-form service leaves in the platform's default shared
// preferences (empty when absent). Each read is logged.
class BLCMPReader {
public:
    static std::string GetTCFString();
    static std::string GetVendorConsents();
    static std::string GetVendorInterests();
    static std::string GetPurposeConsents();
    static std::string GetPurposeInterests();
    static std::string GetPublisherConsent();
    static std::string GetPublisherInterests();
    // The first ten purposes are consented: the purpose text starts with ten "1".
    static bool HasGenericConsent();
};

}  // namespace Brightloop
