#pragma once
#include <functional>
#include <string>

namespace Pellow {

// Unlinks this device's id from the logged-in backend account.
class UnlinkDevice {
public:
    // Refused unsent while not logged in; the failure callback gets the error's text.
    static void UnlinkPlayfabDevice(std::function<void()> onSuccess, std::function<void(const std::string&)> onFailure);
};

}  // namespace Pellow
