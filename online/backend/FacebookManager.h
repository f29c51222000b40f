#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Pellow {

// The social-network sign-in. This build has no social-network client: initialising ends at once and
// a login finds no access token. Registered as a service while it lives.
class FacebookManager : public vb::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    vb::Routine InitFacebook();
    void LoginWithPlayFabUsingFacebook();
    bool initialised() const { return _initialised; }

private:
    bool _initialised = false;
};

}  // namespace Pellow
