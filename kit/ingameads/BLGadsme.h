#pragma once
#include "kit/ingameads/BLGadsmeSettings.h"
#include "kit/ingameads/BLIGAdAbstract.h"

namespace Brightloop {

// The screen-measured in-game network: completes when its SDK has initialised (or fails after 10 s),
// and relays its placements' events, each naming the placement's object.
class BLGadsme : public BLIGAdAbstract<BLGadsme, BLGadsmeSettings> {
public:
    std::string EventName() const override { return "Gadsme"; }
    std::string RemoteConfigKey() const override { return "BLGadsme"; }

protected:
    // Its own start has a limit (10 s) longer than the kit's watchdog, which would cut it short.
    void OnAwake() override { InitWithoutTimer(); }
    void InitializeModule() override;
    void ClearInitialization() override;

private:
    int _subscriptions[5] = {};
};

}  // namespace Brightloop
