/*
 * Answers false for any package name, without looking at it.
 */
#include "kit/core/tools/BLAppChecker.h"

#include "engine/core/Log.h"

namespace Brightloop {

bool BLAppChecker::IsAppInstalled(const std::string& packageName) {
    (void)packageName;
    vb::Log::Info("[DebugMode] App is installed: False");
    return false;
}

}  // namespace Brightloop
