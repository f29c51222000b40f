#pragma once
#include <string>

namespace vb {

// Facts about the machine the game runs on, as a phone's system information gives them.
class SystemInfo {
public:
    static std::string deviceModel();
    // "Desktop" here (a phone says "Handheld").
    static std::string deviceType();
    static std::string deviceName();
    // Stable for this machine and this game, and not the machine's own id.
    static std::string deviceUniqueIdentifier();
    // "Linux OS <kernel release> / <machine>".
    static std::string operatingSystem();
    static int systemMemorySize();    // MB
    static int graphicsMemorySize();  // MB; 0 when unknown
    static int processorCount();
    static int processorFrequency();  // MHz; 0 when unknown
};

}  // namespace vb
