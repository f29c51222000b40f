#include "economy/dailyrewards/DailyRewardsRemote.h"

#include <memory>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "foundation/errors/PellowServerResponse.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/records/ClientReadOnlyPlayerData.h"
#include "hosted/GameBackend.h"

namespace Pellow {

vb::Routine DailyRewardsRemote::StartNewAvailableDailyRewardEvent(
    ClientReadOnlyPlayerData& record, std::function<void()> onSuccess,
    std::function<void(const PellowError&)> onFailure) {
    using vb::hosted::BackendError;
    using vb::hosted::GameBackend;
    vb::Log::Info("AzureRequest: StartNewAvailableDailyRewardEvent");
    auto answered = std::make_shared<bool>(false);
    GameBackend::Instance().ExecuteFunction(
        ClientPlayerInfo::TitlePlayerID(), "StartNewAvailableDailyRewardEvent",
        vb::Json{{"titleDataVersion", "development"}}.dump(),
        [&record, onSuccess, onFailure, answered](const GameBackend::FunctionResult& result) {
            *answered = true;
            PellowServerResponse reply = PellowServerResponse::Read(result.Result);
            if (reply.Success) {
                record.RefreshFromJSON(reply.Data);
                if (onSuccess) onSuccess();
            } else {
                vb::Log::Error("Opps Something went wrong: " + reply.Error.ToString());
                if (onFailure) onFailure(reply.Error);
            }
        },
        [onFailure, answered](const BackendError& error) {
            *answered = true;
            vb::Log::Error("Opps Something went wrong: " + error.GenerateErrorReport());
            if (onFailure) onFailure(PellowError(error));
        });
    while (!*answered) co_await vb::WaitForNextFrame();
}

}  // namespace Pellow
