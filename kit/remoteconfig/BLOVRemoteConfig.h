#pragma once
#include "kit/core/BLModuleAbstract.h"
#include "kit/remoteconfig/BLOVRemoteConfigAbstract.h"
#include "kit/remoteconfig/BLOVRemoteConfigSettings.h"

namespace Brightloop {

// The main remote-configuration client: applies the cache at the first frame, then asks the backend
// once per process, when the remote configuration starts (in QA mode it takes the QA console's
// variables instead of asking).
class BLOVRemoteConfig
    : public BLModuleAbstract<BLOVRemoteConfig, BLModuleCallbacks, BLOVRemoteConfigSettings, BLOVRemoteConfigAbstract> {
public:
    BLModule* Parent() const override;
    std::string EventName() const override { return "OV RemoteConfig"; }
    std::string RemoteConfigKey() const override { return "BLOrvellaRemoteConfig"; }

    void FetchData(FetchCallback callback) override;
    void FetchDataFromQAMode(FetchCallback callback);
    void UpdateLocalConfig() { UpdateRemoteConfigValues(); }

    // Whether a client already started in this process (a second one sends nothing).
    static bool isInit() { return _isInit; }
    // A new process, for tests that play several runs.
    static void ResetProcess() { _isInit = false; }

protected:
    void InitializeCallbacks() override;
    void OnStart() override;
    void InitializeModule() override;
    void ClearInitialization() override;

private:
    static inline bool _isInit = false;
    vb::Ref<vb::Component> _manager;
    int _managerSubscription = 0;
};

}  // namespace Brightloop
