/*
 * Holds one independent flag per feature, with defaults that stand until Serialize sets them; only
 * SoftCurrency, Hats, Outfits and SecretTestApp start out true.
 */
#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Feature switches of this build.
class LocalFeatureLocksConfig : public vb::DataAsset {
public:
    bool SoftCurrency = true;
    bool HardCurrency = false;
    bool Store = false;
    bool Events = false;
    bool PlayerLogin = false;
    bool SocialFeatures = false;
    bool Friends = false;
    bool Clans = false;
    bool Multiplayer = false;
    bool GDPRButton = false;
    bool Hats = true;
    bool Outfits = true;
    bool TestApp = false;
    bool SecretTestApp = true;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
