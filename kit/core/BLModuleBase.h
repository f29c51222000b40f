#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "kit/core/BLModule.h"
#include "kit/core/BLModuleCallbacks.h"
#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// The life cycle every kit module shares: registration under its parent, the remote switch, the
// watchdog, completion child before parent, manual initialisation and the module logs. A concrete
// module derives from BLModuleAbstract, which ties this to its component, callbacks and settings.
class BLModuleBase : public BLModule {
public:
    BLModuleInfo ModuleInfo() const override;
    bool IsInitialized() const override;
    bool IsChildCompleted() const override;
    InitializationStatus GetInitializationStatus() const override { return _initializationStatus; }
    InitializationStatus SelfInitializationStatus() const { return _selfInitializationStatus; }
    std::vector<BLModule*> SubModules() const override;
    float TotalSubModules() const override;
    float TotalSubModulesCompleted() const override;
    void CreationHook() override;
    void FirstFrameHook() override;
    void Log(const std::vector<std::string>& messages) override;
    void Log(const std::string& message) { Log(std::vector<std::string>{message}); }
    void LogError(const std::vector<std::string>& messages) override;
    void LogError(const std::string& message) { LogError(std::vector<std::string>{message}); }
    void LogWarning(const std::vector<std::string>& messages) override;
    void LogWarning(const std::string& message) { LogWarning(std::vector<std::string>{message}); }
    void LogCritical(const std::vector<std::string>& messages);
    bool MustBeInitialized() override;
    void CheckModuleInitialization() override;
    void Initialize() override;
    void AddChild(BLModule* module) override;
    void InitWithoutTimer() override { _useCheckInit = false; }
    void SetMaxInitTime(float seconds) override { _maxInitTime = seconds; }
    void SetManualInit() override;
    void UnlockManualInit() override;

    // Reports the end of the module's own set-up; later reports are refused while initialised.
    void InitializationComplete(bool success);
    std::string FormatLog(const std::vector<std::string>& messages) const;
    bool MustShowLogs() const;
    // Empties the module's events and forgets its own result (also on destruction).
    void Clear();
    // Seconds from Initialize to completion.
    float totalInitTime() const { return _totalInitTime; }
    float maxInitTime() const { return _maxInitTime; }
    bool usesWatchdog() const { return _useCheckInit; }

    // What a concrete module supplies.
    virtual BLModuleSettings* SettingsBase() const = 0;
    virtual BLModule* Parent() const = 0;
    virtual std::string EventName() const = 0;
    virtual std::string RemoteConfigKey() const = 0;
    virtual BLModuleCallbacks& BaseCallbacks() = 0;

protected:
    virtual void InitializeCallbacks() {}
    virtual void OnAwake() {}
    virtual void OnStart() {}
    // Begins the module's own set-up, which ends with one InitializationComplete.
    virtual void InitializeModule() = 0;
    virtual void ClearInitialization() {}

private:
    vb::Routine CheckInitialization();
    void MapRecursiveChildren(BLModule* module);
    static float GameTime();

    std::vector<BLModuleRef> _children;
    std::vector<BLModuleRef> _recursiveChildrenInitializationStatus;
    bool _isSelfInitialized = false;
    float _timer = 0.0f;
    float _totalInitTime = 0.0f;
    vb::RoutineHandle _watchdog{};
    bool _watchdogRunning = false;
    bool _useCheckInit = true;
    float _maxInitTime = 5.0f;
    bool _initLock = false;
    bool _initAlreadySucceeded = false;
    bool _initAlreadyFailed = false;
    InitializationStatus _initializationStatus = InitializationStatus::NOT_INITIALIZED;
    InitializationStatus _selfInitializationStatus = InitializationStatus::NOT_INITIALIZED;
};

}  // namespace Brightloop
