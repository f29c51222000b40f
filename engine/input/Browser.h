#pragma once
#include <functional>
#include <string>
#include <vector>

namespace vb {

// Opens web addresses in the user's browser. Only http and https addresses are opened; anything else
// (file:, javascript:, custom schemes, text with control characters) is refused and logged.
// The address goes to xdg-open as its own argument (fork/exec, never a shell), so nothing in it is
// read as a command. Headless runs record and log the address without starting a browser.
class Browser {
public:
    // True when the address was accepted (and handed to the launcher unless headless).
    static bool OpenURL(const std::string& url);
    static bool IsAllowed(const std::string& url);

    // Replaces how an accepted address is opened (tests); nothing: back to xdg-open.
    using Launcher = std::function<bool(const std::string& url)>;
    static void SetLauncher(Launcher launcher);
    // Addresses accepted so far.
    static const std::vector<std::string>& opened();
    static void ClearHistory();
};

}  // namespace vb
