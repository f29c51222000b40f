/*
 * Drives a module from creation to a reported result, with results climbing from children to
 * parents. The creation hook registers the module with its parent, the first-frame hook takes a
 * snapshot of its descendants, and Initialize starts its own set-up, normally under a watchdog.
 * InitializationComplete records that set-up's result; CheckModuleInitialization reports the
 * module only once its children have completed too, then makes the parent check itself. The manual
 * lock turns both hooks and Initialize into no-ops.
 */
#include "kit/core/BLModuleBase.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "kit/core/BLMainSettings.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "kit/core/tools/BLDebug.h"

namespace Brightloop {

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    // The length counts both ends: for "  Ads " b is 2 and e is 4, so 3 characters are kept. Blank
    // text has no first character and gives an empty string.
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::string Describe(const std::exception& e) { return e.what(); }
}  // namespace

float BLModuleBase::GameTime() { return vb::Time::time(); }

BLModuleInfo BLModuleBase::ModuleInfo() const {
    BLModuleSettings* s = SettingsBase();
    return s ? s->ModuleInfo() : BLModuleInfo{};
}

bool BLModuleBase::IsInitialized() const {
    if (!_isSelfInitialized) return false;
    // A destroyed child reads as null and is skipped, so it cannot hold its parent back.
    for (const BLModuleRef& ref : _children)
        if (BLModule* child = ref.get(); child && !child->IsInitialized()) return false;
    return true;
}

bool BLModuleBase::IsChildCompleted() const {
    for (const BLModuleRef& ref : _children)
        if (BLModule* child = ref.get(); child && child->GetInitializationStatus() != InitializationStatus::COMPLETED)
            return false;
    return true;
}

std::vector<BLModule*> BLModuleBase::SubModules() const {
    std::vector<BLModule*> live;
    for (const BLModuleRef& ref : _children)
        if (BLModule* child = ref.get()) live.push_back(child);
    return live;
}

float BLModuleBase::TotalSubModules() const { return static_cast<float>(_recursiveChildrenInitializationStatus.size()); }

float BLModuleBase::TotalSubModulesCompleted() const {
    float n = 0;
    for (const BLModuleRef& ref : _recursiveChildrenInitializationStatus)
        if (BLModule* m = ref.get(); m && m->GetInitializationStatus() == InitializationStatus::COMPLETED) n += 1;
    return n;
}

void BLModuleBase::AddChild(BLModule* module) { _children.emplace_back(module); }

void BLModuleBase::CreationHook() {
    if (_initLock) return;
    if (!SettingsBase()) {
        vb::Log::Error(EventName() + "Settings is null !");
        return;
    }
    try {
        if (BLModule* parent = Parent()) parent->AddChild(this);
        InitializeCallbacks();
        // Registered before OnAwake; MustBeInitialized later reads this same key, so a module is
        // on by default.
        BLRemoteConfig::AddDefaultValue(RemoteConfigKey(), BLRemoteValue(int32_t{1}));
        OnAwake();
        Log("Version : " + ModuleInfo().Version);
    } catch (const std::exception& e) {
        LogCritical({"Exception in the creation hook : " + Describe(e) + "\n(no stack trace)"});
    }
}

void BLModuleBase::FirstFrameHook() {
    // A module without its settings never joined the tree and never starts.
    if (_initLock || !SettingsBase()) return;
    try {
        MapRecursiveChildren(this);
        OnStart();
    } catch (const std::exception& e) {
        LogCritical({"Exception in the first-frame hook : " + Describe(e) + "\n(no stack trace)"});
    }
}

// Depth first, adding each descendant once; the duplicate check also ends the recursion if modules
// refer to each other in a circle. Children added after the first frame are not counted in the
// totals.
void BLModuleBase::MapRecursiveChildren(BLModule* module) {
    for (BLModule* child : module->SubModules()) {
        BLModuleRef ref(child);
        if (std::find(_recursiveChildrenInitializationStatus.begin(), _recursiveChildrenInitializationStatus.end(),
                      ref) != _recursiveChildrenInitializationStatus.end())
            continue;
        _recursiveChildrenInitializationStatus.push_back(ref);
        MapRecursiveChildren(child);
    }
}

bool BLModuleBase::MustBeInitialized() { return BLRemoteConfig::GetBooleanValue(RemoteConfigKey()); }

void BLModuleBase::Initialize() {
    if (_initLock || !SettingsBase()) return;
    try {
        if (IsInitialized()) {
            LogWarning("Module already initialized !");
            return;
        }
        Log("[" + ModuleInfo().Version + "] Initialization started...");
        if (!MustBeInitialized()) {
            LogWarning(std::string("Module disabled ! (Remote =") +
                       TrueFalse(BLRemoteConfig::GetBooleanValue(RemoteConfigKey())) + ")");
            // Must come before the completion, because Clear resets the module's own result. A
            // disabled module then counts as a success, so it does not fail its parent.
            Clear();
            InitializationComplete(true);
            return;
        }
        _initializationStatus = InitializationStatus::IN_PROGRESS;
        _timer = GameTime();
        if (_useCheckInit) {
            // Set before the routine starts, so a routine that ends at once can clear the flag
            // without it being set again afterwards.
            _watchdogRunning = true;
            _watchdog = vb::StartRoutine(Host(), CheckInitialization());
        }
        InitializeModule();
        // A set-up that completes inside InitializeModule raises OnInitialized before this event.
        BaseCallbacks().Initialization.Invoke();
    } catch (const std::exception& e) {
        LogCritical({"An exception was raised during init flow :" + Describe(e) + "\n(no stack trace)"});
        // Records the failure so that the parent is not left waiting for this module.
        InitializationComplete(false);
    }
}

void BLModuleBase::InitializationComplete(bool success) {
    // Refuses a report only while the module and its live children are all initialised. After a
    // failure, or while a child is pending, a new report replaces the earlier result.
    if (IsInitialized()) {
        LogWarning("End of initialization has already been triggered !");
        return;
    }
    _isSelfInitialized = success;
    _selfInitializationStatus = InitializationStatus::COMPLETED;
    CheckModuleInitialization();
}

void BLModuleBase::CheckModuleInitialization() {
    bool initialized = IsInitialized();
    // Each outcome is reported at most once, but a success may still follow a failure: after a
    // timeout only _initAlreadyFailed is set, so a late InitializationComplete(true) passes this
    // test.
    if (!IsChildCompleted() || _selfInitializationStatus != InitializationStatus::COMPLETED ||
        (initialized && _initAlreadySucceeded) || (!initialized && _initAlreadyFailed))
        return;
    _totalInitTime = GameTime() - _timer;
    if (_watchdogRunning) {
        _watchdogRunning = false;
        vb::StopRoutine(_watchdog);
    }
    std::string secs = BLRemoteConfig::NumberText(_totalInitTime);
    if (initialized) {
        Log("...initialization succeeded after " + secs + " secs !");
        _initAlreadySucceeded = true;
    } else {
        LogError("...initialization failed after " + secs + " secs !");
        for (BLModule* child : SubModules())
            LogError(child->ModuleInfo().Name + " is init : " + TrueFalse(child->IsInitialized()));
        LogError(std::string("Is self init : ") + TrueFalse(_isSelfInitialized));
        _initAlreadyFailed = true;
    }
    // Set before the parent is asked, since its IsChildCompleted reads this status.
    _initializationStatus = InitializationStatus::COMPLETED;
    BaseCallbacks().OnInitialized.Invoke(initialized);
    if (BLModule* parent = Parent()) parent->CheckModuleInitialization();
}

vb::Routine BLModuleBase::CheckInitialization() {
    float counter = 0.0f;
    // Read once, so a later SetMaxInitTime does not change a watchdog already running.
    const float limit = _maxInitTime;
    for (;;) {
        // Checks every 0.2 seconds; with the default limit of 5 it gives up after roughly 25
        // waits. On timeout it reports false, while for an initialised module the report is merely
        // refused with a warning.
        if (counter > limit || IsInitialized()) {
            // Cleared first, so that CheckModuleInitialization does not try to stop the routine it
            // is being called from.
            _watchdogRunning = false;
            InitializationComplete(IsInitialized());
            co_return;
        }
        co_await vb::WaitForSeconds(0.2f);
        counter += 0.2f;
    }
}

void BLModuleBase::SetManualInit() {
    Log("Manual initialization is enabled !");
    // The parent loses its watchdog because a manually started child may take longer than any time
    // limit.
    if (BLModule* parent = Parent()) parent->InitWithoutTimer();
    for (BLModule* child : SubModules()) child->SetManualInit();
    _initLock = true;
}

void BLModuleBase::UnlockManualInit() {
    Log("Manual initialization unlocked !");
    // Lifts the lock on this module alone and starts nothing; Initialize still has to be called.
    _initLock = false;
}

void BLModuleBase::Clear() {
    ClearInitialization();
    BaseCallbacks().Clear();
    _isSelfInitialized = false;
}

std::string BLModuleBase::FormatLog(const std::vector<std::string>& messages) const {
    std::string joined;
    for (size_t i = 0; i < messages.size(); ++i) {
        if (i) joined += "\n";
        joined += messages[i];
    }
    return "[BL " + Trim(EventName()) + "] " + joined;
}

bool BLModuleBase::MustShowLogs() const {
    // Quietly: the kit core registers the level; a module that logs before it reads 0.
    bool found = false;
    BLRemoteValue level = BLRemoteConfigManager::Instance()->GetValueByKey("BLLogLevel", &found);
    int32_t n = 0;
    std::string error;
    // A non-zero remote level forces logs on, whatever the local settings say. Zero, absent or
    // unreadable does not silence them: the module's own switch and the main log level then
    // decide.
    if (found && BLRemoteConfig::ToInt(level, n, error) && n != 0) return true;
    BLModuleSettings* s = SettingsBase();
    BLMainSettings* main = BLMainSettings::settings();
    return s && s->LogEnabled() && main && main->LogLevel != LogLevel::None;
}

void BLModuleBase::Log(const std::vector<std::string>& messages) {
    if (!MustShowLogs()) return;
    std::string text = FormatLog(messages);
    if (text.find("InitialisationStart") != std::string::npos || text.find("InitialisationComplete") != std::string::npos)
        return;
    BLModuleSettings* s = SettingsBase();
    BLDebug::Log(text, s ? s->Color() : vb::Color(1, 1, 1, 1));
}

void BLModuleBase::LogError(const std::vector<std::string>& messages) {
    if (MustShowLogs()) BLDebug::Log(FormatLog(messages), vb::Color(1, 0, 0, 1));
}

void BLModuleBase::LogWarning(const std::vector<std::string>& messages) {
    if (MustShowLogs()) vb::Log::Warning(FormatLog(messages));
}

// Skips MustShowLogs, so exceptions caught in the life cycle are written even when module logs are
// off.
void BLModuleBase::LogCritical(const std::vector<std::string>& messages) { vb::Log::Error(FormatLog(messages)); }

}  // namespace Brightloop
