/*
 * Groups one sign-in state per social service.
 */
#pragma once
#include "foundation/titledata/TDNativeFeatureState.h"

namespace Pellow {

// The social sign-in options.
struct TDLoginFeatures {
    // Each starts as UserSignIn, so a service left out of the data is not disabled.
    TDNativeFeatureState GameCenterSocialLogin, GooglePlaySocialLogin, FacebookSocialLogin;

    void Serialize(vb::FieldIO& io) {
        io("GameCenterSocialLogin", GameCenterSocialLogin);
        io("GooglePlaySocialLogin", GooglePlaySocialLogin);
        io("FacebookSocialLogin", FacebookSocialLogin);
    }
};

}  // namespace Pellow
