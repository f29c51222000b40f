#pragma once
#include "engine/core/Ref.h"
#include "ui/ViewModel.h"

namespace vb {
class Button;
}

namespace Pellow {

// The settings screen opened by the in-level screen's menu button: a panel over the game that blocks
// touches to the play beneath until it is closed. For now it holds its title and the way back; the
// settings themselves come with the menus.
class SettingsViewModel : public ViewModel {
public:
    // True while the screen is shown; the in-level screen keeps its extra buttons hidden meanwhile.
    static inline bool IsOpen = false;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnDisable() override;

    void Show() override;
    void Hide() override;

    void OnClosePressed();

    vb::Button* CloseButton() const { return _closeButton.get(); }
    vb::Button* ResumeButton() const { return _resumeButton.get(); }

private:
    vb::Ref<vb::Button> _closeButton;
    vb::Ref<vb::Button> _resumeButton;
};

}  // namespace Pellow
