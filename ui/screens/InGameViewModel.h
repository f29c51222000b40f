#pragma once
#include "engine/core/Ref.h"
#include "ui/ViewModel.h"

namespace Pellow {

class ObjectivesBar;

// The in-level screen: its tap area gives the hold state that drives the figure.
class InGameViewModel : public ViewModel {
public:
    void Serialize(vb::FieldIO& io) override;

    // True while the player holds the tap area; the player input reads it every frame.
    bool PlayerHoldingDown() const { return _playerHoldingDown; }
    void SetPlayerHoldingDown(bool holding) { _playerHoldingDown = holding; }

    void ToggleTapToJumpText(bool show) { _showTapToJumpText = show; }
    bool ShowTapToJumpText() const { return _showTapToJumpText; }

    // The bar set in the scene, else the first one below this screen.
    ::Pellow::ObjectivesBar* ObjectivesBar() const;

private:
    vb::Ref<::Pellow::ObjectivesBar> _objectivesBar;
    bool _playerHoldingDown = false;
    bool _showTapToJumpText = false;
};

}  // namespace Pellow
