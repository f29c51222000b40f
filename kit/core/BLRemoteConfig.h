#pragma once
#include <string>
#include <utility>
#include <vector>

#include "kit/core/BLABTest.h"
#include "kit/core/BLModuleCallbacks.h"
#include "kit/core/BLRemoteValue.h"

namespace Brightloop {

// What every reader of the kit's remote values uses: registration of defaults and typed getters over
// the remote configuration module's table. A getter that cannot convert logs the error and answers
// -1 (numbers) or false.
class BLRemoteConfig {
public:
    static BLModuleCallbacks& Callbacks();
    static std::vector<BLABTest>& CurrentABTests();
    static std::vector<BLABTest>& NetworkAttributedABTests();

    static void AddDefaultValue(const std::string& key, const BLRemoteValue& value);
    static void OverrideDefaultValue(const std::string& key, const BLRemoteValue& value);
    static void AddDefaultValues(const std::vector<std::pair<std::string, BLRemoteValue>>& values);

    static int32_t GetIntValue(const std::string& key);
    static double GetDoubleValue(const std::string& key);
    static float GetFloat(const std::string& key);
    static bool GetBooleanValue(const std::string& key);
    static std::string GetStringValue(const std::string& key);
    static BLRemoteValue GetValueByKey(const std::string& key);

    // The conversions themselves, on a value in hand (false when it does not convert).
    static bool ToInt(const BLRemoteValue& value, int32_t& out, std::string& error);
    static bool ToDouble(const BLRemoteValue& value, double& out, std::string& error);
    static bool ToFloat(const BLRemoteValue& value, float& out, std::string& error);
    static bool ToBool(const BLRemoteValue& value, bool& out, std::string& error);
    static std::string ToText(const BLRemoteValue& value);
    // A number as the device writes it (shortest form that reads back the same).
    static std::string NumberText(double value);
};

}  // namespace Brightloop
