#pragma once
#include <string>

namespace Brightloop {

// What the kit reports of the device.
struct DeviceInfo {
    std::string DeviceModel, DeviceType, DeviceName;
    int SystemMemorySize = 0, GraphicsMemorySize = 0, ProcessorCount = 0, ProcessorFrequency = 0;

    DeviceInfo();
    // From the screen: aspect below 2 (integer division) and a diagonal above 6.5 inches.
    static bool IsTablet();
    static bool IsTablet(int width, int height, float dpi);
};

}  // namespace Brightloop
