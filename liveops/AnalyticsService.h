#pragma once
#include <optional>
#include <string>

namespace Pellow {

// The analytics front end. So far: the player's A/B cohort, which the configuration registry reads.
class AnalyticsService {
public:
    // The cohort chosen or restored at start-up; nothing until then.
    static inline std::optional<std::string> ActiveABTestCohort;
};

}  // namespace Pellow
