/*
 * Looks each consent string up by its IABTCF key through one helper, which logs the key and value
 * before returning it. Nothing is cached, so a later call sees what the consent form has written
 * since.
 */
#include "kit/consent/BLCMPReader.h"

#include "engine/core/Log.h"
#include "kit/core/tools/AndroidSharedPreferences.h"

namespace Brightloop {

namespace {
std::string Read(const char* key) {
    std::string value = AndroidSharedPreferences::GetString(key, "");
    vb::Log::Info(std::string("[BLCMPReader] ") + key + ": " + value);
    return value;
}
}  // namespace

std::string BLCMPReader::GetTCFString() { return Read("IABTCF_TCString"); }
std::string BLCMPReader::GetVendorConsents() { return Read("IABTCF_VendorConsents"); }
std::string BLCMPReader::GetVendorInterests() { return Read("IABTCF_VendorLegitimateInterests"); }
std::string BLCMPReader::GetPurposeConsents() { return Read("IABTCF_PurposeConsents"); }
std::string BLCMPReader::GetPurposeInterests() { return Read("IABTCF_PurposeLegitimateInterests"); }
std::string BLCMPReader::GetPublisherConsent() { return Read("IABTCF_PublisherConsent"); }
std::string BLCMPReader::GetPublisherInterests() { return Read("IABTCF_PublisherLegitimateInterests"); }

// Searching backwards from position 0 can match only at the start, so this is a prefix test. Ten
// ones followed by zeros pass; "1111111110" fails at its tenth character.
bool BLCMPReader::HasGenericConsent() { return GetPurposeConsents().rfind("1111111111", 0) == 0; }

}  // namespace Brightloop
