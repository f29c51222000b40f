/*
 * Has the backend start the player's next daily-reward event and waits, frame by frame, until
 * either callback has marked the request as answered. The record is held by reference, so it must
 * outlive the request.
 */
#include "economy/dailyrewards/DailyRewardsRemote.h"

#include <memory>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "foundation/online/BackendFunction.h"
#include "foundation/records/ClientReadOnlyPlayerData.h"

namespace Pellow {

vb::Routine DailyRewardsRemote::StartNewAvailableDailyRewardEvent(
    ClientReadOnlyPlayerData& record, std::function<void()> onSuccess,
    std::function<void(const PellowError&)> onFailure) {
    vb::Log::Info("AzureRequest: StartNewAvailableDailyRewardEvent");
    // Shared with both callbacks, so the flag stays valid even if the routine ends before the
    // answer.
    auto answered = std::make_shared<bool>(false);
    CallBackendFunction(
        "StartNewAvailableDailyRewardEvent", vb::Json::object(),
        [&record, onSuccess, answered](const std::string& data) {
            *answered = true;
            // Refreshed first, so onSuccess already sees the new record.
            record.RefreshFromJSON(data);
            if (onSuccess) onSuccess();
        },
        [onFailure, answered](const PellowError& error) {
            *answered = true;
            if (onFailure) onFailure(error);
        });
    while (!*answered) co_await vb::WaitForNextFrame();
}

}  // namespace Pellow
