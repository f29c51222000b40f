/*
 * Describes the device from the engine's system information, with a process-wide override for the
 * model.
 */
#include "kit/core/tools/CurrentPlatform.h"

#include <sstream>
#include <vector>

#include "engine/core/SystemInfo.h"

namespace Brightloop {

namespace {
std::optional<std::string> g_deviceModel;
}

void CurrentPlatform::SetDeviceModel(std::optional<std::string> model) { g_deviceModel = std::move(model); }

bool CurrentPlatform::IsFireOS() {
    std::string model = g_deviceModel ? *g_deviceModel : vb::SystemInfo::deviceModel();
    // The search is case-sensitive and matches anywhere in the model name.
    return model.find("Amazon") != std::string::npos || model.find("Fire") != std::string::npos;
}

void CurrentPlatform::GetAdvertisingId(std::string& advertisingId, bool& limitAdvertising) {
    advertisingId.clear();
    limitAdvertising = true;
}

std::string CurrentPlatform::GetOsVersion() { return OsVersionOf(vb::SystemInfo::operatingSystem()); }

// Takes the third word before the first slash: "Android OS 13 / API-33" is cut to "Android OS 13 "
// and gives "13". With fewer than three words the whole cut text is the answer.
std::string CurrentPlatform::OsVersionOf(const std::string& operatingSystem) {
    std::string cut = operatingSystem.substr(0, operatingSystem.find('/'));
    std::istringstream in(cut);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words.size() >= 3 ? words[2] : cut;
}

}  // namespace Brightloop
