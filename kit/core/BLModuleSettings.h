#pragma once
#include <mutex>
#include <string>

#include "engine/core/AssetDatabase.h"
#include "engine/core/DataAsset.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/math/Color.h"
#include "kit/core/BLModuleInfo.h"

namespace Brightloop {

// A kit module's settings asset: its identity, log colour and log switch.
class BLModuleSettings : public vb::DataAsset {
public:
    BLModuleInfo moduleInfo;
    vb::Color LogColor{1, 1, 1, 1};
    bool logEnabled = true;

    virtual const BLModuleInfo& ModuleInfo() const { return moduleInfo; }
    virtual void SetModuleInfo(const BLModuleInfo& info) { moduleInfo = info; }
    virtual vb::Color Color() const { return LogColor; }
    virtual bool LogEnabled() const { return logEnabled; }

    void Serialize(vb::FieldIO& io) override {
        io("moduleInfo", moduleInfo);
        io("LogColor", LogColor);
        io("logEnabled", logEnabled);
    }

    // The asset at the kit's resources path ("Brightloop/<name>": data/config/Brightloop/<name>.json), or
    // nothing when no such file exists there.
    static vb::DataAsset* LoadKitAsset(const std::string& path);
};

// The settings class T of one module, loaded once from "Brightloop/" + its name. T declares
// `static constexpr const char* NAME` and `PATH`.
template <class T> class BLModuleSettingsAbstract : public BLModuleSettings {
public:
    static T* settings() {
        std::lock_guard<std::mutex> lock(_lock);
        return dynamic_cast<T*>(LoadKitAsset(T::PATH));
    }
    virtual T* LoadResources() const { return dynamic_cast<T*>(LoadKitAsset(T::PATH)); }

private:
    static inline std::mutex _lock;
};

}  // namespace Brightloop
