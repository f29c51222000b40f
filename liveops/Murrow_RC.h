#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Routine.h"

namespace Pellow {

// The maker's remote configuration: registers the defaults with the hosted service, fetches, activates,
// copies the values into the hub's record, saves it and says that the run has ended. The hub starts the
// run once the hosted services' dependencies are available. One run per start of the engine: the first
// instance keeps itself across scene loads; later instances (a restart loads the loading scene again)
// remove themselves.
//
// The run always ends, and its outcome is remembered until the engine is reset, so that a waiter that
// comes after the end (a restart's start-up) is answered at once. Dependencies that are not available,
// a fetch that stays pending or ends in no known status, and a run that has not ended 10 s (real time)
// after the consent step completed (a dependency check that never answers or never started) all end it
// as a failed fetch does. A result that comes in after the end is logged and dropped.
class Murrow_RC : public vb::Component {
public:
    using Defaults = std::vector<std::pair<std::string, vb::Json>>;

    // How long after consent the run may take before it is ended as failed.
    static constexpr float RunDeadlineSeconds = 10.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static Murrow_RC* Instance() { return _instance; }

    // True once a run has completed successfully in this process.
    static bool initCompleted() { return _initCompleted; }
    static bool IsInitCompleted() { return _initCompleted; }
    // Raised once when the run has ended: true after fetch and activation succeeded, false otherwise.
    static inline vb::Event<bool> InitCompleted;

    // Whether the run has ended, successfully or not.
    static bool HasRunEnded() { return _runEnded; }
    // Calls `handler` with the run's outcome once it has ended: at once when it already has, else when
    // it ends (skipped if `owner` is destroyed first). Returns the subscription id, 0 when called at once.
    static int WhenRunEnded(vb::Object* owner, std::function<void(bool)> handler);
    static void CancelWhenRunEnded(int id);

    // Starts the run; refused (with a warning) once a fetch result was handled.
    void InitializeFirebase();
    // Ends a run that cannot reach or finish its fetch as a failed fetch ends: the hub's Init on the
    // values it has, then InitCompleted(false). Nothing when the run has already ended.
    void EndRunAsFailed(const std::string& why);

    // The fixed defaults (keys 1 to 22, in order).
    static void AddDataToFirebaseDefaults(Defaults& defaults);

    // Readings of the service's current values. HasInt: the server sent the key as a decimal integer.
    static bool HasInt(const std::string& key);
    static int GetInt(const std::string& key);
    static bool HasBool(const std::string& key);
    static bool GetBool(const std::string& key);
    // The "Cohort" event with the cohort's name.
    static void LogCohortName(const std::string& name);

    // The maker's end-of-level hook, for every completed level `lvl`: the hub's end-of-level checks,
    // then (outside tutorial levels) the kit's progression event and the attribution's level event.
    static void EndLevel(int lvl);
    // Where the per-level events go instead of the attribution's level events (none: to them).
    static inline std::function<void(int)> SendLevelEvent;

    bool isFirebaseInitialized() const { return _isFirebaseInitialized; }

    // Forgets the run, its outcome and its subscribers: the engine does this when it is reset, since the
    // next start of the engine is a new start-up with a run of its own.
    static void ForgetRun();
    // ForgetRun (tests).
    static void ResetForTests() { ForgetRun(); }

private:
    void FetchDataAsync();
    void FetchComplete(int state);
    void AfterActivation();
    void SetDataFromFirebase();
    vb::Routine Deadline();
    void StartDeadline();
    void EndRun(bool succeeded);
    // A result that arrived after the run had ended: logged, nothing else.
    bool DroppedAsLate(const char* what);

    bool _runsTheFetch = false;
    bool _isFirebaseInitialized = false;
    bool _deadlineStarted = false;
    int _consentSubscription = 0;
    static inline Murrow_RC* _instance = nullptr;
    static inline bool _runStarted = false;
    static inline bool _runEnded = false;
    static inline bool _initCompleted = false;
};

}  // namespace Pellow
