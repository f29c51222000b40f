/*
 * Passes a file's path to the engine's share call with a fixed caption.
 */
#include "kit/core/tools/BLNativeShare.h"

#include "engine/input/Sharing.h"

namespace Brightloop {

void BLNativeShare::ShareTextFile(const std::string& filePath) { vb::Sharing::ShareFile(filePath, "Share File"); }

}  // namespace Brightloop
