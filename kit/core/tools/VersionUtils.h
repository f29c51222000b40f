#pragma once
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"

namespace Brightloop {

enum class CompareVersionResult { Equal = 0, FirstIsGreater = 1, SecondIsGreater = 2 };
VB_ENUM_NAMES(CompareVersionResult, {CompareVersionResult::Equal, "Equal"},
              {CompareVersionResult::FirstIsGreater, "FirstIsGreater"},
              {CompareVersionResult::SecondIsGreater, "SecondIsGreater"})

// Dotted version numbers, compared part by part over the shorter one ("1.2" equals "1.2.1").
class VersionUtils {
public:
    static CompareVersionResult CompareVersions(const std::string& first, const std::string& second);
    // The greatest; the first of equals.
    static std::string GetLatest(const std::vector<std::string>& versions);
};

}  // namespace Brightloop
