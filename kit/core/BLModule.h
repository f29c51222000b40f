#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"

#include "kit/core/BLModuleInfo.h"
#include "kit/core/InitializationStatus.h"

namespace vb {
class Component;
}

namespace Brightloop {

// What every kit module answers: its place in the module tree and how far its initialisation got.
class BLModule {
public:
    virtual ~BLModule() = default;

    virtual BLModuleInfo ModuleInfo() const = 0;
    // Its own set-up succeeded and every direct child is initialised.
    virtual bool IsInitialized() const = 0;
    // Every direct child has completed (true for none).
    virtual bool IsChildCompleted() const = 0;
    virtual InitializationStatus GetInitializationStatus() const = 0;
    // The live direct children, in registration order.
    virtual std::vector<BLModule*> SubModules() const = 0;
    // Descendants known at the first frame, and how many of them have completed.
    virtual float TotalSubModules() const = 0;
    virtual float TotalSubModulesCompleted() const = 0;
    // Engine hooks: the module's object was created; the frame before its first update.
    virtual void CreationHook() = 0;
    virtual void FirstFrameHook() = 0;
    virtual void Log(const std::vector<std::string>& messages) = 0;
    virtual void LogError(const std::vector<std::string>& messages) = 0;
    virtual void LogWarning(const std::vector<std::string>& messages) = 0;
    // Whether the module is switched on (its remote switch, unless it decides otherwise).
    virtual bool MustBeInitialized() = 0;
    // Completes the module once its own set-up and every child have; a child calls it on its parent.
    virtual void CheckModuleInitialization() = 0;
    virtual void Initialize() = 0;
    virtual void AddChild(BLModule* module) = 0;
    virtual void InitWithoutTimer() = 0;
    virtual void SetMaxInitTime(float seconds) = 0;
    virtual void SetManualInit() = 0;
    virtual void UnlockManualInit() = 0;
    // The component that carries the module; modules hold each other through it, so a destroyed
    // module is never read.
    virtual vb::Component* Host() = 0;
};

// A module held without owning it: reads as nothing once the module's component is gone.
class BLModuleRef {
public:
    BLModuleRef() = default;
    explicit BLModuleRef(BLModule* module) : _host(module ? module->Host() : nullptr), _module(module) {}
    BLModule* get() const { return _host ? _module : nullptr; }
    bool operator==(const BLModuleRef& other) const { return get() == other.get(); }

private:
    vb::Ref<vb::Component> _host;
    BLModule* _module = nullptr;
};

}  // namespace Brightloop
