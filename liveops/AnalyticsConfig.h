#pragma once
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "liveops/AdjustEvents.h"

namespace Pellow {

// Settings of the analytics service: who is tracked, the A/B cohorts and their share of players, and the
// attribution service's app token and event tokens.
class AnalyticsConfig : public vb::DataAsset {
public:
    bool TrackEveryone() const { return _trackEveryone; }
    // Percentage points of players per cohort.
    int MaximumABPercentagePoolPerCohort() const { return _maximumABPercentagePoolPerCohort; }
    const std::vector<std::string>& ABTestCohorts() const { return _aBTestCohorts; }
    const std::string& AdjustAppToken() const { return _adjustAppToken; }
    const std::vector<::Pellow::AdjustEvents>& AdjustEvents() const { return _adjustEvents; }

    std::string ControlGroupCohort = "control-group";

    // Tests and tools.
    void SetTrackEveryone(bool track) { _trackEveryone = track; }
    void SetABTestCohorts(std::vector<std::string> cohorts, int poolPerCohort) {
        _aBTestCohorts = std::move(cohorts);
        _maximumABPercentagePoolPerCohort = poolPerCohort;
    }
    void SetAdjustEvents(std::vector<::Pellow::AdjustEvents> rows) { _adjustEvents = std::move(rows); }

    void Serialize(vb::FieldIO& io) override;

private:
    bool _trackEveryone = false;
    int _maximumABPercentagePoolPerCohort = 0;
    std::vector<std::string> _aBTestCohorts;
    std::string _adjustAppToken;
    std::vector<::Pellow::AdjustEvents> _adjustEvents;
};

}  // namespace Pellow
