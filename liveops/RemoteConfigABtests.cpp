/*
 * Runs one chain of asynchronous steps against the hosted remote configuration: register defaults,
 * fetch, activate, then log the values. Each step starts inside the callback of the one before, so
 * a failure ends the chain there. The static readers at the end bypass this chain and forward to
 * Murrow_RC.
 */
#include "liveops/RemoteConfigABtests.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "hosted/MakerRemoteConfig.h"
#include "liveops/Murrow_RC.h"

namespace Pellow {

VB_COMPONENT(RemoteConfigABtests);

using vb::hosted::MakerRemoteConfig;
using vb::hosted::TaskState;

void RemoteConfigABtests::Awake() {
    if (_instance && _instance != this) {
        // The first copy stays; this one leaves its object alone and goes.
        vb::Destroy(this);
        return;
    }
    // Set only past the duplicate check, so a rejected copy never becomes the instance, and its
    // OnDestroy leaves the surviving pointer alone.
    _instance = this;
    if (!gameObject()->parentObject()) vb::DontDestroyOnLoad(gameObject());
}

void RemoteConfigABtests::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

RemoteConfigABtests::Defaults RemoteConfigABtests::ABDefaults() {
    return {{"noDeathByTrampoline", "true"}, {"showWormhole", "true"}, {"showTripleCoins", "0"},
            {"user_cohort", "non_configured"}};
}

void RemoteConfigABtests::InitializeFirebase() {
    // _initCompleted is static and outlives the component, so a fresh instance is refused too once
    // a run has completed.
    if (_started || _initCompleted) {
        vb::Log::Warning("[RemoteConfigABtests] Already initialized, skipping initialization");
        return;
    }
    MakerRemoteConfig* rc = MakerRemoteConfig::DefaultInstance();
    if (!rc) {
        vb::Log::Error("Firebase Remote Config instance is null");
        return;
    }
    // Set only after the service was found, so a call that met a null service can be repeated. It
    // precedes the first asynchronous call, so a second call during the run is refused.
    _started = true;
    // The callbacks may run after this component is destroyed, so they capture a Ref and test it
    // instead of using this.
    vb::Ref<RemoteConfigABtests> self(this);
    rc->SetDefaultsAsync(ABDefaults(), [self](TaskState state, const std::string& error) {
        if (!self) return;
        if (state == TaskState::Faulted) {
            vb::Log::Error("Failed to set defaults: " + error);
            return;
        }
        MakerRemoteConfig* rc = MakerRemoteConfig::DefaultInstance();
        if (!rc) return;
        rc->FetchAsync(0.0, [self](TaskState, const std::string&) {
            MakerRemoteConfig* rc = MakerRemoteConfig::DefaultInstance();
            // Success is judged by the service's own fetch status; the task state passed to the
            // callback is ignored.
            if (!self || !rc || rc->Info().status != vb::hosted::LastFetchStatus::Success) {
                vb::Log::Info("[RemoteConfigABtests] Fetch did not succeed");
                return;
            }
            rc->ActivateAsync([self](TaskState, const std::string&) {
                if (self) self->AfterActivation();
            });
        });
    });
}

void RemoteConfigABtests::AfterActivation() {
    MakerRemoteConfig* rc = MakerRemoteConfig::DefaultInstance();
    vb::Log::Info("[RemoteConfigABtests] Remote data loaded and ready");
    if (rc)
        for (const auto& [key, value] : rc->AllValues()) vb::Log::Info(key + " : " + value);
    _initCompleted = true;
}

bool RemoteConfigABtests::HasInt(const std::string& key) { return Murrow_RC::HasInt(key); }
int RemoteConfigABtests::GetInt(const std::string& key) { return Murrow_RC::GetInt(key); }
bool RemoteConfigABtests::HasBool(const std::string& key) { return Murrow_RC::HasBool(key); }
bool RemoteConfigABtests::GetBool(const std::string& key) { return Murrow_RC::GetBool(key); }
void RemoteConfigABtests::CohortName(const std::string& name) { Murrow_RC::LogCohortName(name); }

void RemoteConfigABtests::ResetForTests() {
    _initCompleted = false;
    if (_instance) _instance->_started = false;
}

}  // namespace Pellow
