/*
 * Asks the player before an account is taken over, then moves the device link and restarts the
 * game, and strips tokens from text meant for the log. The sign-in managers call
 * AskToReclaimAccount first and reach LinkDeviceAndRestart only from the success callbacks that
 * follow a yes. A restart goes to the handler stored by SetGameRestart if there is one, otherwise
 * to the loading controller.
 */
#include "online/backend/AccountReclaim.h"

#include <memory>
#include <regex>

#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "foundation/loading/LoadingController.h"
#include "foundation/services/Service.h"
#include "hosted/GameBackend.h"
#include "online/backend/DeviceId.h"
#include "ui/GenericPopup.h"
#include "ui/UIService.h"

namespace Pellow {

using ServiceLocator::Service;

namespace {
GameRestart& Restart() {
    static GameRestart restart;
    return restart;
}
}  // namespace

void AskToReclaimAccount(std::function<void()> onConfirm, std::function<void()> onCancel) {
    // The flag is shared by every copy of `once`, because cancel is handed to the popup twice and
    // the first answer must settle the matter.
    auto answered = std::make_shared<bool>(false);
    auto once = [answered](const std::function<void()>& f) {
        if (*answered) return;
        *answered = true;
        if (f) f();
    };
    UIService* ui = Service<UIService>::Get();
    GenericPopup* popup = ui ? ui->GenericPopup() : nullptr;
    if (!popup) {
        vb::Log::Warning("No popup to ask whether to take over the other account; keeping this one");
        once(onCancel);
        return;
    }
    // The shared popup's close button is the player's no, as is its cancel button.
    auto cancel = [once, onCancel] { once(onCancel); };
    ui->ShowConfirmationPopup(vb::Localization::Get("warning"), vb::Localization::Get("reclaim-account-body"),
                              [once, onConfirm] { once(onConfirm); }, cancel);
    popup->ShowCancelButton(cancel);
}

void LinkDeviceAndRestart(const std::string& linkedLog, const std::string& failurePrefix) {
    vb::hosted::GameBackend::Instance().LinkDeviceId(
        DeviceId::Get(), true,
        [linkedLog] {
            vb::Log::Info(linkedLog);
            RestartGame(ReloadGameReason::RecoveredAccount);
        },
        [failurePrefix](const vb::hosted::BackendError& error) {
            vb::Log::Error(failurePrefix + " " + error.GenerateErrorReport());
        });
}

void SetGameRestart(GameRestart restart) { Restart() = std::move(restart); }

void RestartGame(ReloadGameReason reason) {
    // An empty handler counts as none, so SetGameRestart({}) brings the loading controller back.
    if (Restart()) {
        Restart()(reason);
        return;
    }
    if (auto* loading = Service<LoadingController>::Get())
        loading->UnloadAllScenesAndRestart(reason);
    else
        vb::Log::Error("No loading controller to restart the game with");
}

std::string WithoutToken(std::string text, const std::string& token) {
    // The search resumes after the three asterisks, so even a token of "*" cannot match its own
    // replacement forever.
    if (!token.empty())
        for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + 3))
            text.replace(at, token.size(), "***");
    // Catches tokens the caller didn't know: access_token=abc&x=1 becomes access_token=***&x=1.
    static const std::regex field(R"re((access_?token"?\s*[:=]\s*"?)[^"&,;}\s]+)re", std::regex::icase);
    return std::regex_replace(text, field, "$1***");
}

}  // namespace Pellow
