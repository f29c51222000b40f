#pragma once
#include "kit/ingameads/BLAnzuSettings.h"
#include "kit/ingameads/BLIGAdAbstract.h"

namespace Brightloop {

// The texture-streaming in-game network: starts its SDK with the player's consent and completes when
// the SDK is ready (or fails on a configuration error).
class BLAnzu : public BLIGAdAbstract<BLAnzu, BLAnzuSettings> {
public:
    std::string EventName() const override { return "Anzu"; }
    std::string RemoteConfigKey() const override { return "BLAnzu"; }

protected:
    void InitializeModule() override;
};

}  // namespace Brightloop
