#pragma once
#include <map>
#include <string>
#include <vector>

#include "kit/core/BLABTest.h"
#include "kit/core/BLModuleAbstract.h"
#include "kit/core/BLRemoteConfigSettings.h"
#include "kit/core/BLRemoteValue.h"

namespace Brightloop {

class BLCore;

// The module that owns the remote value table: registered defaults, overwritten by what the
// backend's configuration and the joined tests send. Only registered names ever take remote values.
class BLRemoteConfigManager
    : public BLModuleAbstract<BLRemoteConfigManager, BLModuleCallbacks, BLRemoteConfigSettings> {
public:
    std::map<std::string, BLRemoteValue> ValuesDictionary;
    std::vector<BLABTest> CurrentABTests;
    std::vector<BLABTest> NetworkAttributedABTests;

    void AddDefaultValue(const std::string& key, const BLRemoteValue& value);
    void OverrideDefaultValue(const std::string& key, const BLRemoteValue& value);
    void AddDefaultValues(const std::vector<std::pair<std::string, BLRemoteValue>>& values);
    // The stored value; nothing (and false in *found) for an unregistered name.
    BLRemoteValue GetValueByKey(const std::string& key, bool* found = nullptr) const;
    // The authored text defaults by name, in list order; a repeated name is an error.
    std::vector<std::pair<std::string, std::string>> GetCustomDefaultValues() const;
    void InitializeDefaultValues();

    BLModule* Parent() const override;
    std::string EventName() const override { return "RemoteConfig"; }
    std::string RemoteConfigKey() const override { return "BLRemoteConfig"; }

protected:
    void InitializeCallbacks() override;
    void OnAwake() override { InitializeDefaultValues(); }
    void InitializeModule() override { InitializationComplete(true); }
    void ClearInitialization() override;

private:
    vb::Ref<BLCore> _core;
    int _coreSubscription = 0;
};

}  // namespace Brightloop
