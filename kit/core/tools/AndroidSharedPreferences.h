#pragma once
#include <string>

namespace Brightloop {

// The platform's default shared preferences. On the desktop they are the game's stored settings.
class AndroidSharedPreferences {
public:
    static std::string GetString(const std::string& key, const std::string& defaultValue);
};

}  // namespace Brightloop
