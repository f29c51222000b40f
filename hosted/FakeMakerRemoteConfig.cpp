/*
 * Plays back a scripted configuration service: a call is recorded at once, then its answer is
 * queued through Later and reaches the caller's callback from there. A successful fetch copies
 * _server into _fetched and stamps _info before the callback runs, so the callback already sees
 * the new state.
 */
#include "hosted/FakeMakerRemoteConfig.h"

#include "engine/core/DateTime.h"

namespace vb::hosted {

void FakeMakerRemoteConfig::SetDefaultsAsync(Defaults defaults, Done done) {
    if (_defaultsFault.empty()) {
        MakerRemoteConfig::SetDefaultsAsync(std::move(defaults), std::move(done));
        return;
    }
    Record("SetDefaults " + std::to_string(defaults.size()));
    // The error is copied now, so changing the script afterwards doesn't alter this answer. The
    // defaults are dropped on this path.
    Later([done = std::move(done), error = _defaultsFault] {
        if (done) done(TaskState::Faulted, error);
    });
}

void FakeMakerRemoteConfig::FetchAsync(double cacheAgeSeconds, Done done) {
    Record("Fetch " + std::to_string(static_cast<long long>(cacheAgeSeconds)));
    // The delay is read at the call but the outcome when the answer runs, so a script changed in
    // between alters the result of a fetch already under way.
    Later([this, done = std::move(done)] {
        TaskState state = TaskState::Completed;
        std::string error;
        switch (_outcome) {
            case Outcome::Success:
                _info.status = LastFetchStatus::Success;
                _info.fetchTime = DateTime::Now().ToString("yyyy-MM-dd HH:mm:ss");
                _fetched = _server;
                break;
            case Outcome::Failure:
                _info.status = LastFetchStatus::Failure;
                _info.reason = FetchFailureReason::Error;
                state = TaskState::Faulted;
                error = "the fetch failed";
                break;
            case Outcome::Throttled:
                _info.status = LastFetchStatus::Failure;
                _info.reason = FetchFailureReason::Throttled;
                _info.throttledEndTime = _throttledUntil;
                state = TaskState::Faulted;
                error = "the fetch was throttled";
                break;
            // The task still ends as Completed with no error; only the status tells a caller that
            // no new values came.
            case Outcome::Pending:
                _info.status = LastFetchStatus::Pending;
                break;
            case Outcome::Canceled:
                // The task was dropped before the service wrote anything about it.
                state = TaskState::Canceled;
                break;
        }
        if (done) done(state, error);
    }, _delay);
}

}  // namespace vb::hosted
