#pragma once
#include <optional>
#include <string>
#include <vector>

#include "hosted/AdQualitySdk.h"
#include "kit/core/BLModuleAbstract.h"
#include "kit/core/BLModuleCallbacks.h"
#include "kit/monetisation/BLAppharbrSettings.h"

namespace Brightloop {

// The ad-quality module: it starts the ad-quality SDK from remote values as soon as they are ready
// (time limits, mute, debug block domains, units to watch), logs what the SDK reports, and reloads
// every format when the SDK says a blocked advertisement should be replaced.
class BLAppharbrManager : public BLModuleAbstract<BLAppharbrManager, BLModuleCallbacks, BLAppharbrSettings> {
public:
    // A ":"-separated remote list, empty pieces kept; nothing for an empty text. Each piece is logged.
    std::optional<std::vector<std::string>> ParseList(const std::string& key, bool domains);
    // The report's text as it is logged.
    static std::string Details(const vb::hosted::AdQualityIncident& incident);

    BLModule* Parent() const override;
    std::string EventName() const override { return "Appharbr"; }
    std::string RemoteConfigKey() const override { return "BLAppharbr"; }

protected:
    void InitializeCallbacks() override;
    void OnAwake() override;
    void InitializeModule() override;
    void ClearInitialization() override;

private:
    void OnSdkInitialized(const std::optional<std::string>& error);
    void OnAdBlocked(const vb::hosted::AdQualityIncident* incident);

    int _initialize = 0;
    int _sdkInit = 0, _blocked = 0, _incident = 0, _analyzed = 0;
};

}  // namespace Brightloop
