#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "kit/consent/BLGDPRStatus.h"
#include "kit/consent/GdprFlexibility.h"

namespace Brightloop {

// A consent popup design. It hides itself when created and writes the player's choices into the
// shared status (the GDPR manager's); ValidateGDPR hides it and raises OnValidated with the status.
// A headless run without an input script has no player: there the popup is answered as a player
// pressing Agree would, on the frame after it shows, and says so in the log.
class BLGDPRDisplayAbstract : public vb::Component {
public:
    int RemoteConfigValue = 0;
    GdprFlexibility Flexibility = GdprFlexibility::Flexible;
    vb::Event<const BLGDPRStatus&> OnValidated;
    BLGDPRStatus* status = nullptr;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Update() override;

    void ShowGDPR();
    void ValidateGDPR();
    bool shown() const { return _shown; }
    // Whether a player can answer it: a design without the controls to answer would keep the flow
    // waiting for good, so it is never shown.
    virtual bool Answerable() const = 0;

    // Whether shown popups answer themselves (nothing: as the run decides).
    static void SetAutoAnswer(std::optional<bool> answer);
    static bool AutoAnswer();

protected:
    // Sets the controls up for a new question.
    virtual void OnShow() {}
    // What a player pressing Agree (or accepting everything) does.
    virtual void PressAgree() = 0;

private:
    void TakeStatus();

    bool _showRequested = false;
    bool _shown = false;
    int _shownFrames = 0;
    BLGDPRStatus _ownStatus;
};

}  // namespace Brightloop
