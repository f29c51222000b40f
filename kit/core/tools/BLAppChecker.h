#pragma once
#include <string>

namespace Brightloop {

// Whether a companion app is installed. A desktop has no such apps: always false (logged).
class BLAppChecker {
public:
    static bool IsAppInstalled(const std::string& packageName);
};

}  // namespace Brightloop
