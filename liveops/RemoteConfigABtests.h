#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace Pellow {

// The maker's second remote-configuration wrapper, for A/B switches. It reads the same hosted service as
// the maker's remote configuration; its own run registers its A/B defaults, fetches and activates, and
// then only logs. The game reads its switches through the maker's remote configuration, so nothing starts
// this run and IsInitCompleted stays false. One per process: a later copy removes its own component.
class RemoteConfigABtests : public vb::Component {
public:
    using Defaults = std::vector<std::pair<std::string, std::string>>;

    void Awake() override;
    void OnDestroy() override;

    static RemoteConfigABtests* Instance() { return _instance; }
    // True once this wrapper's own run has fetched and activated.
    static bool IsInitCompleted() { return _initCompleted; }

    // Registers the A/B defaults, fetches and activates; refused while a run is under way or done.
    void InitializeFirebase();
    // The defaults this wrapper registers, in order.
    static Defaults ABDefaults();

    // Readings of the service's current values, as the maker's remote configuration reads them.
    static bool HasInt(const std::string& key);
    static int GetInt(const std::string& key);
    static bool HasBool(const std::string& key);
    static bool GetBool(const std::string& key);
    // The "Cohort" event with the cohort's name.
    static void CohortName(const std::string& name);

    static void ResetForTests();

private:
    void AfterActivation();

    bool _started = false;
    static inline RemoteConfigABtests* _instance = nullptr;
    static inline bool _initCompleted = false;
};

}  // namespace Pellow
