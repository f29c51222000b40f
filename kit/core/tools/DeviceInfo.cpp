/*
 * Copies the system's facts once, at construction, and judges from the screen's size whether the
 * device is a tablet.
 */
#include "kit/core/tools/DeviceInfo.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SystemInfo.h"
#include "engine/render/Screen.h"

namespace Brightloop {

DeviceInfo::DeviceInfo()
    : DeviceModel(vb::SystemInfo::deviceModel()),
      DeviceType(vb::SystemInfo::deviceType()),
      DeviceName(vb::SystemInfo::deviceName()),
      SystemMemorySize(vb::SystemInfo::systemMemorySize()),
      GraphicsMemorySize(vb::SystemInfo::graphicsMemorySize()),
      ProcessorCount(vb::SystemInfo::processorCount()),
      ProcessorFrequency(vb::SystemInfo::processorFrequency()) {}

bool DeviceInfo::IsTablet() { return IsTablet(vb::Screen::width(), vb::Screen::height(), vb::Screen::dpi()); }

bool DeviceInfo::IsTablet(int width, int height, float dpi) {
    int longSide = std::max(width, height), shortSide = std::min(width, height);
    // Whole-number division: 2340 by 1080 gives 2 and is too long for a tablet, while 2048 by 1536
    // gives 1.
    int ratio = shortSide == 0 ? 0 : longSide / shortSide;
    if (dpi <= 0.0f) return false;
    // Pixels over dpi are inches: 2048 by 1536 at 264 dpi is about 9.7.
    double diagonal = std::sqrt(std::pow(width / dpi, 2.0) + std::pow(height / dpi, 2.0));
    return ratio < 2 && diagonal > 6.5;
}

}  // namespace Brightloop
