#pragma once
#include <string>

namespace Pellow {

// The id this save folder logs in with: 128 random bits as 32 lower-case hex digits, made on first
// use and kept in the stored settings. It is the account's credential, so it is never logged or shown;
// deleting the account wipes it with the other settings, and two save folders never share one.
class DeviceId {
public:
    static constexpr const char* cStorageKey = "backendDeviceId";
    static std::string Get();
    // 32 lower-case hex digits.
    static bool WellFormed(const std::string& id);
};

}  // namespace Pellow
