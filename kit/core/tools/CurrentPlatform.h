#pragma once
#include <optional>
#include <string>

#include "engine/core/EnumNames.h"

namespace Brightloop {

enum class Platform { Android = 0, IOS = 1, FireOS = 2, Editor = 3 };
VB_ENUM_NAMES(Platform, {Platform::Android, "Android"}, {Platform::IOS, "IOS"}, {Platform::FireOS, "FireOS"},
              {Platform::Editor, "Editor"})

// The platform the kit was built for: this game's store build targets Android.
class CurrentPlatform {
public:
    static bool Is(Platform platform) { return platform == Platform::Android; }
    static bool IsFireOS();
    // The device model the kit reads (nothing: the system's), for tests of device-dependent choices.
    static void SetDeviceModel(std::optional<std::string> model);
    // A desktop has no advertising id: empty, with tracking limited.
    static void GetAdvertisingId(std::string& advertisingId, bool& limitAdvertising);
    static std::string GetOsVersion();
    // The rule of GetOsVersion on a given operating-system text.
    static std::string OsVersionOf(const std::string& operatingSystem);
};

}  // namespace Brightloop
