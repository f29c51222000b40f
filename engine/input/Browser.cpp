#include "engine/input/Browser.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessEnvironment.h"

namespace vb {

namespace {

// Starts xdg-open detached: the child forks again and exits, so no zombie is left behind. It gets the
// environment the game was started with; what is handed to a child is made before forking, since a
// forked child of a process with threads may only call what is safe in a signal handler.
bool LaunchXdgOpen(const std::string& url) {
    std::vector<std::string> environment = ProcessEnvironment::ForChildren();
    std::vector<char*> envp;
    for (std::string& line : environment) envp.push_back(line.data());
    envp.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
            execvpe("xdg-open", argv, envp.data());
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct BrowserState {
    Browser::Launcher launcher;
    std::vector<std::string> opened;
};
BrowserState& S() {
    static BrowserState s;
    return s;
}

// Only the address is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::char_traits<char>::length(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool Browser::IsAllowed(const std::string& url) {
    bool http = StartsWithNoCase(url, "http://") && url.size() > 7;
    bool https = StartsWithNoCase(url, "https://") && url.size() > 8;
    if (!http && !https) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Unsigned, so that UTF-8 bytes above 0x7f do not turn negative and count as control
        // characters.
        unsigned char u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f || c == ' ';
    });
}

bool Browser::OpenURL(const std::string& url) {
    if (!IsAllowed(url)) {
        Log::Warning("[Browser] Refused to open an address that is not http or https: " + url);
        return false;
    }
    // Recorded before launching, so the history also holds addresses whose launch failed.
    S().opened.push_back(url);
    Log::Info("[Browser] Opening " + url);
    // Asked before the headless check, so a replaced launcher is called in headless runs too.
    if (S().launcher) return S().launcher(url);
    if (Application::isHeadless()) return true;
    if (!LaunchXdgOpen(url)) {
        Log::Warning("[Browser] xdg-open could not be started for " + url);
        return false;
    }
    return true;
}

void Browser::SetLauncher(Launcher launcher) { S().launcher = std::move(launcher); }
const std::vector<std::string>& Browser::opened() { return S().opened; }
void Browser::ClearHistory() { S().opened.clear(); }

}  // namespace vb
