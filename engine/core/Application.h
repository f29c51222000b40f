#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace vb {

// What the program knows about itself: folders, version, run mode.
class Application {
public:
    struct Options {
        std::string dataDir;   // data/ (scenes, prefabs, configuration, terms)
        std::string saveDir;   // where stored settings and player files live; empty: the XDG default
        bool headless = true;
        bool developer = false;
        std::string absoluteURL;  // the address the program was opened with (a deep link)
    };
    // Points every facility at the folders and remembers the mode.
    static void Configure(const Options& options);

    static const std::string& dataPath();
    // $XDG_DATA_HOME/velbrook (or ~/.local/share/velbrook), unless a save folder was given.
    static const std::string& persistentDataPath();
    static std::string version();
    static std::string identifier() { return "com.velbrook.game"; }
    static std::string productName() { return "Velbrook"; }
    static std::string platform() { return "Linux"; }
    static bool isHeadless();
    // Developer tools (options panel, design aids) are on.
    static bool isDeveloper();
    static bool isDebugBuild();

    // Frames a second the window aims at (-1: as fast as the display lets it).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // Seconds the frame that began `elapsed` seconds ago should still wait to keep to the target rate.
    static double FrameWait(double elapsed);
    // On: the screen never dims or sleeps while the program runs.
    static bool neverSleep();
    static void SetNeverSleep(bool neverSleep);

    // The program left the foreground (a minimised window) or came back; the window reports it, and
    // every component hears OnApplicationPause (focus: OnApplicationFocus).
    static bool isPaused();
    static void SetPaused(bool paused);
    // Raised with true when the program pauses and false when it resumes; only on a change.
    static Event<bool>& pauseChanged();
    // The window lost (false) or gained (true) the input focus; raised on a change.
    static bool isFocused();
    static void SetFocused(bool focused);
    static Event<bool>& focusChanged();

    // There is no browser here: the address is recorded and logged.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedUrls();
    // The address the program was opened with; empty when none.
    static const std::string& absoluteURL();
    // Raised when the program is asked to open an address while it runs.
    static Event<const std::string&>& deepLinkActivated();
    static void Quit();
    static bool isQuitting();
};

}  // namespace vb
