#pragma once
#include <optional>

#include "engine/core/Event.h"
#include "kit/attribution/BLAttributionInfo.h"
#include "kit/core/BLModuleAbstract.h"
#include "kit/remoteconfig/BLOVRemoteConfigAbstract.h"
#include "kit/remoteconfig/BLOVRemoteConfigNetworkAttributionSettings.h"

namespace Brightloop {

// A second remote-configuration client: each time the attribution module reports how the installation
// was acquired, it asks the backend again with the attribution in the query. The tests it makes the
// device join are listed in NetworkAttributedABTests and reported to the attribution service
// ("ua_cohort"). It completes at once when the remote configuration starts; without an event token it
// never listens and fails.
class BLOVRemoteConfigNetworkAttribution
    : public BLModuleAbstract<BLOVRemoteConfigNetworkAttribution, BLModuleCallbacks,
                              BLOVRemoteConfigNetworkAttributionSettings, BLOVRemoteConfigAbstract> {
public:
    // Raised after every attribution-driven fetch with its outcome.
    static vb::Event<bool>& OnDataFetched();

    BLModule* Parent() const override;
    std::string EventName() const override { return "OV RemoteConfigNetworkAttribution"; }
    std::string RemoteConfigKey() const override { return "BLOrvellaRemoteConfigNetworkAttribution"; }

    void SetRequestURL() override;
    void SaveABTestForSession(const BLABTest& test) override;
    void DataFetched(bool success);

protected:
    void InitializeCallbacks() override;
    void InitializeModule() override;
    void ClearInitialization() override;

private:
    std::string Token() const;
    void OnAttribution(const BLAttributionInfo& info);

    std::optional<BLAttributionInfo> _attributionInfo;
    int _initialize = 0;
    vb::Ref<vb::Component> _manager;
    int _managerSubscription = 0;
};

}  // namespace Brightloop
