#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vb::hosted {

// The advertisement formats the mediation SDK serves.
enum class AdFormat { Interstitial = 0, Rewarded = 1, Banner = 2, MREC = 3, AppOpen = 4 };
const char* AdFormatName(AdFormat format);

// An error as the SDK (or one network inside its waterfall) reports it; absent numbers stay empty.
struct MediationError {
    std::optional<int> code;
    std::string message;
    std::string adLoadFailureInfo;
    std::optional<int> mediatedNetworkErrorCode;
    std::string mediatedNetworkErrorMessage;
};

// One network's answer inside a waterfall.
struct MediationNetworkResponse {
    std::string mediatedNetwork, adapterVersion, sdkVersion, adapterClassName;
    std::optional<int> adLoadState;
    std::optional<bool> isBidding;
    std::optional<int64_t> latencyMillis;
    std::map<std::string, std::string> credentials;
    std::optional<MediationError> error;
};

// The networks the SDK asked, in order, for one load.
struct MediationWaterfall {
    std::string name, testName;
    std::optional<int64_t> latencyMillis;
    std::vector<MediationNetworkResponse> networkResponses;
};

// A failed load or show, with the waterfall that ran.
struct MediationErrorInfo : MediationError {
    std::optional<MediationWaterfall> waterfall;
};

// A loaded or shown advertisement. A network that does not say what it paid leaves revenue empty.
struct MediationAdInfo {
    std::string adUnitId, adFormat, networkName, networkPlacement, placement, creativeId;
    std::optional<double> revenue;
    std::string revenuePrecision, dspName;
    int64_t latencyMillis = 0;
    std::optional<MediationWaterfall> waterfall;
};

}  // namespace vb::hosted
