#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/loading/ReloadGameReason.h"
#include "ui/Popup.h"

namespace vb {
class Button;
class Text;
}  // namespace vb

namespace Pellow {

// The delete-account popup: the confirm button unlocks after a countdown; confirming unlinks the
// device and deletes the backend account once, and only a deletion that succeeded restarts the game.
class DeleteAccountViewModel : public Popup {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Show() override;
    void Hide() override;
    void Init();
    void OnDeleteAccount();

    vb::Button* ConfirmButton() const { return _confirmButton.get(); }
    vb::Button* CloseButton() const { return _closeButton.get(); }
    vb::Text* CountdownText() const { return _countdownText.get(); }
    float DeleteTimeMax() const { return _deleteTimeMax; }
    // How the game restarts (tests watch it); nothing: through the loading controller.
    void SetRestartHandler(std::function<void(ReloadGameReason)> handler) { _restart = std::move(handler); }
    bool Restarting() const { return _restarting; }

private:
    vb::Routine StartTimer();
    void ShowDeleteError(const std::string& error);
    void Restart();

    vb::Ref<vb::Button> _confirmButton;
    vb::Ref<vb::Button> _closeButton;
    vb::Ref<vb::Text> _countdownText;
    float _deleteTimeMax = 5.0f;
    float _currentTime = 0;
    float _timeRemaining = 0;
    vb::RoutineHandle _timer;
    bool _restarting = false;
    std::function<void(ReloadGameReason)> _restart;
};

}  // namespace Pellow
