#pragma once
#include <string>

namespace Brightloop {

// How the installation was acquired, as the attribution service reports it (each field may be empty).
struct BLAttributionInfo {
    std::string network, adgroup, campaign, creative, trackerName, trackerToken;

    class Builder;

    // For logs: every field but the tracker token, which is written as "***".
    std::string ToString() const {
        return "network=" + network + " campaign=" + campaign + " adgroup=" + adgroup + " creative=" + creative +
               " trackerName=" + trackerName + " trackerToken=" + (trackerToken.empty() ? "" : "***");
    }
};

// Builds a record field by field, each setter giving the builder back; Build gives the same record
// every time (later setters change it).
class BLAttributionInfo::Builder {
public:
    Builder& SetNetwork(const std::string& v) { return Set(_info.network, v); }
    Builder& SetAdGroup(const std::string& v) { return Set(_info.adgroup, v); }
    Builder& SetCampaign(const std::string& v) { return Set(_info.campaign, v); }
    Builder& SetCreative(const std::string& v) { return Set(_info.creative, v); }
    Builder& SetTrackerName(const std::string& v) { return Set(_info.trackerName, v); }
    Builder& SetTrackerToken(const std::string& v) { return Set(_info.trackerToken, v); }
    BLAttributionInfo& Build() { return _info; }

private:
    Builder& Set(std::string& field, const std::string& v) {
        field = v;
        return *this;
    }
    BLAttributionInfo _info;
};

}  // namespace Brightloop
