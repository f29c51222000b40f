/*
 * Passes the lookup straight to the stored settings, along with the caller's default.
 */
#include "kit/core/tools/AndroidSharedPreferences.h"

#include "engine/storage/StoredSettings.h"

namespace Brightloop {

std::string AndroidSharedPreferences::GetString(const std::string& key, const std::string& defaultValue) {
    return vb::StoredSettings::GetString(key, defaultValue);
}

}  // namespace Brightloop
