#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class GameObject;
class Button;
}  // namespace vb

namespace Brightloop {

// Polls connectivity (a page that is always up) and, when switched on, covers the game while the
// device is offline. The switch and both delays are remote values with authored defaults.
class BLNoInternetPopup : public vb::Component {
public:
    static constexpr const char* RC_NO_INTERNET_POPUP_ACTIVATED = "BLNoInternetPopup";
    static constexpr const char* RC_CHECK_INTERNET_DELAY_WHEN_CONNECTED = "CheckInternetDelayWhenConnected";
    static constexpr const char* RC_CHECK_INTERNET_DELAY_WHEN_NOT_CONNECTED = "CheckInternetDelayWhenNotConnected";
    // The shortest time between two checks, whatever the remote values say (seconds).
    static constexpr double kMinCheckDelay = 1.0;

    vb::Ref<vb::GameObject> popUp;
    vb::Ref<vb::Button> TryConnectionButton;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void FixedUpdate() override;

    bool HasInternetConnection() const { return _hasInternetConnection; }
    bool switchedOn() const { return _noInternetPopupActivated; }
    bool checkInFlight() const { return _checkInFlight; }
    void CheckConnection();
    void CheckConnectionManually();
    void UpdateRemoteConfigValues(bool success);
    void Show();
    void Hide();

private:
    bool _hasInternetConnection = true;
    float _timeCounter = 0.0f;
    bool _noInternetPopupActivated = false;
    double _checkInternetDelayWhenConnected = 30.0;
    double _checkInternetDelayWhenNotConnected = 5.0;
    bool _buttonClicked = false;
    bool _checkInFlight = false;
};

}  // namespace Brightloop
