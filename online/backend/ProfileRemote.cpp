#include "online/backend/ProfileRemote.h"

#include "engine/core/FieldIO.h"
#include "hosted/GameBackend.h"

namespace Pellow {

void ProfileRemote::UpdateDisplayNameRemote(const std::string& name, std::function<void()> onSuccess,
                                            std::function<void(const PellowError&)> onFailure) {
    vb::hosted::GameBackend::Instance().ExecuteFunction(
        "", "UpdateDisplayName", vb::Json{{"DisplayName", name}}.dump(),
        [onSuccess](const vb::hosted::GameBackend::FunctionResult&) {
            if (onSuccess) onSuccess();
        },
        [onFailure](const vb::hosted::BackendError& error) {
            if (onFailure) onFailure(PellowError(error));
        });
}

}  // namespace Pellow
