/*
 * Logs one remote value at startup and again after each configuration report. Awake subscribes to
 * both events before Start writes the first line, and all three paths end in OnFetched.
 */
#include "kit/remoteconfig/TestNetworkAttribution.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/remoteconfig/BLOVRemoteConfigNetworkAttribution.h"

namespace Brightloop {

VB_COMPONENT(TestNetworkAttribution);

void TestNetworkAttribution::Awake() {
    BLRemoteConfig::Callbacks().OnInitialized.Subscribe(this, [this](bool ok) { OnFetched(ok); });
    BLOVRemoteConfigNetworkAttribution::OnDataFetched().Subscribe(this, [this](bool ok) { OnFetched(ok); });
}

// The flag has no effect here, since OnFetched ignores its argument.
void TestNetworkAttribution::Start() { OnFetched(false); }

void TestNetworkAttribution::OnFetched(bool) {
    vb::Log::Info("NetworkParameter: " + BLRemoteConfig::GetStringValue("NetworkParameter"));
}

}  // namespace Brightloop
