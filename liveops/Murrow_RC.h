#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace Pellow {

// The maker's remote configuration. One run per start of the engine: the first instance keeps itself
// across scene loads and fetches; later instances (a restart loads the loading scene again) remove
// themselves. The run's outcome is remembered until the engine is reset, so a waiter that comes after the run
// has ended (a restart's start-up) is answered at once instead of waiting for an event that already
// went by. Offline the fetch cannot reach the service and the run ends in failure; the defaults apply.
class Murrow_RC : public vb::Component {
public:
    void Awake() override;
    void Start() override;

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

    static bool HasInt(const std::string& key);
    static int GetInt(const std::string& key);

    // How the offline fetch answers: after `frames` frames, with `succeeds`; `answers` false leaves it
    // pending for ever. For tests and tools; the shipped answer is a failure on the next frame.
    static void ScriptFetch(bool succeeds, int frames = 1, bool answers = true);
    // Forgets the run, its outcome, its values and its subscribers: the engine does this when it is
    // reset, since the next start of the engine is a new start-up with a run of its own.
    static void ForgetRun();
    // ForgetRun, and the fetch answers as shipped again (tests).
    static void ResetForTests();

private:
    vb::Routine Run();
    static void EndRun(bool succeeded, std::map<std::string, int> values);

    bool _runsTheFetch = false;
    static inline bool _runStarted = false;
    static inline bool _runEnded = false;
    static inline bool _initCompleted = false;
    static inline std::map<std::string, int> _ints;
    static inline bool _scriptSucceeds = false;
    static inline int _scriptFrames = 1;
    static inline bool _scriptAnswers = true;
};

}  // namespace Pellow
