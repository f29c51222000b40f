#include "liveops/Murrow_RC.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(Murrow_RC);

namespace {
// Ends the run's memory with the engine: after a reset the engine starts up afresh, fetch and all.
class RunLifetime : public vb::EngineModule {
public:
    void OnEngineReset() override { Murrow_RC::ForgetRun(); }
};
}  // namespace

void Murrow_RC::Awake() {
    if (_runStarted) {
        // The process's run is already under way or over; a second one would be refused anyway.
        vb::Destroy(gameObject());
        return;
    }
    _runStarted = true;
    _runsTheFetch = true;
    vb::Engine::Module<RunLifetime>();
    if (!gameObject()->parentObject()) vb::DontDestroyOnLoad(gameObject());
}

void Murrow_RC::Start() {
    if (_runsTheFetch && !_runEnded) vb::StartRoutine(this, Run());
}

vb::Routine Murrow_RC::Run() {
    if (!_scriptAnswers) co_return;
    co_await vb::WaitFrames(_scriptFrames);
    if (_scriptSucceeds) {
        EndRun(true, {});
    } else {
        vb::Log::Warning("[Murrow_RC] Remote configuration fetch failed: service unreachable; using defaults");
        EndRun(false, {});
    }
}

void Murrow_RC::EndRun(bool succeeded, std::map<std::string, int> values) {
    if (_runEnded) return;
    _runEnded = true;
    if (succeeded) {
        _ints = std::move(values);
        _initCompleted = true;
    }
    InitCompleted.Invoke(succeeded);
}

int Murrow_RC::WhenRunEnded(vb::Object* owner, std::function<void(bool)> handler) {
    if (_runEnded) {
        handler(_initCompleted);
        return 0;
    }
    return InitCompleted.Subscribe(owner, std::move(handler));
}

void Murrow_RC::CancelWhenRunEnded(int id) {
    if (id) InitCompleted.Unsubscribe(id);
}

bool Murrow_RC::HasInt(const std::string& key) { return _ints.count(key) > 0; }

int Murrow_RC::GetInt(const std::string& key) {
    auto it = _ints.find(key);
    return it == _ints.end() ? 0 : it->second;
}

void Murrow_RC::ScriptFetch(bool succeeds, int frames, bool answers) {
    _scriptSucceeds = succeeds;
    _scriptFrames = frames;
    _scriptAnswers = answers;
}

void Murrow_RC::ForgetRun() {
    _runStarted = _runEnded = _initCompleted = false;
    _ints.clear();
    InitCompleted.Clear();
}

void Murrow_RC::ResetForTests() {
    ForgetRun();
    ScriptFetch(false, 1, true);
}

}  // namespace Pellow
