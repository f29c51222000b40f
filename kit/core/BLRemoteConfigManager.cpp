/*
 * Keeps the table of remote values by name and fills it with the authored text defaults when the
 * module awakes. Its own initialisation waits for the core's Initialization event, to which it
 * subscribes and from which it later unsubscribes. Code can add further defaults, but replacing
 * one takes a separate call, so a repeated registration cannot change a value unnoticed.
 */
#include "kit/core/BLRemoteConfigManager.h"

#include <set>
#include <stdexcept>

#include "engine/core/TypeRegistry.h"
#include "kit/core/BLCore.h"

namespace Brightloop {

VB_COMPONENT(BLRemoteConfigManager);

BLModule* BLRemoteConfigManager::Parent() const { return BLCore::Instance(); }

void BLRemoteConfigManager::InitializeCallbacks() {
    BLCore* core = BLCore::Instance();
    // The reference and subscription number are kept so that ClearInitialization can undo this on
    // the same core, without asking for an instance again.
    _core = core;
    _coreSubscription = core->Callbacks().Initialization.Subscribe(this, [this] { Initialize(); });
}

void BLRemoteConfigManager::ClearInitialization() {
    // The core may already be gone, in which case there is nothing to unsubscribe from.
    if (BLCore* core = _core.get()) core->Callbacks().Initialization.Unsubscribe(_coreSubscription);
    _coreSubscription = 0;
}

void BLRemoteConfigManager::AddDefaultValue(const std::string& key, const BLRemoteValue& value) {
    if (key.empty()) {
        LogWarning("ValuesDictionary or key is null");
        return;
    }
    // The first registration wins; a second one is logged and dropped.
    if (ValuesDictionary.count(key)) {
        LogWarning("Default value already added to the dictionary: " + key);
        return;
    }
    ValuesDictionary.emplace(key, value);
}

void BLRemoteConfigManager::OverrideDefaultValue(const std::string& key, const BLRemoteValue& value) {
    if (key.empty()) {
        LogWarning("ValuesDictionary or key is null");
        return;
    }
    auto it = ValuesDictionary.find(key);
    if (it == ValuesDictionary.end()) {
        LogWarning("Can't override default because " + key + " doesn't exists in the dictionary.");
        return;
    }
    // The new value may be of another kind, since the whole variant is replaced.
    it->second = value;
}

void BLRemoteConfigManager::AddDefaultValues(const std::vector<std::pair<std::string, BLRemoteValue>>& values) {
    for (auto& [key, value] : values) AddDefaultValue(key, value);
}

BLRemoteValue BLRemoteConfigManager::GetValueByKey(const std::string& key, bool* found) const {
    auto it = ValuesDictionary.find(key);
    if (found) *found = it != ValuesDictionary.end();
    return it == ValuesDictionary.end() ? BLRemoteValue{} : it->second;
}

std::vector<std::pair<std::string, std::string>> BLRemoteConfigManager::GetCustomDefaultValues() const {
    std::vector<std::pair<std::string, std::string>> out;
    // Without a settings asset there are no authored defaults, which is not an error.
    BLRemoteConfigSettings* settings = Settings();
    if (!settings) return out;
    std::set<std::string> seen;
    for (const BLRemoteConfigValue& v : settings->CustomDefaultValues) {
        if (!seen.insert(v.name).second)
            throw std::runtime_error("An item with the same key has already been added. Key: " + v.name);
        out.emplace_back(v.name, v.value);
    }
    return out;
}

void BLRemoteConfigManager::InitializeDefaultValues() {
    for (auto& [name, text] : GetCustomDefaultValues()) {
        // Values enter as text, so "5" becomes a number when a getter converts it. A name already
        // in the table throws, and the entries added before it remain.
        if (!ValuesDictionary.emplace(name, BLRemoteValue(text)).second)
            throw std::runtime_error("An item with the same key has already been added. Key: " + name);
    }
}

}  // namespace Brightloop
