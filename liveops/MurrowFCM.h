#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Pellow {

// The device's push registration token: asked for when the QA test has run (or taken from a delivery
// the push service made on its own), handed to the hosted analytics back end as the user property
// "installation_id", and copied to the clipboard on debug builds and QA devices. The token lets whoever
// holds it send pushes to the device, so the log shows only its first characters.
class MurrowFCM : public vb::Component {
public:
    static constexpr size_t ShownTokenCharacters = 6;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static MurrowFCM* Instance() { return _instance; }

    // Logs "InitializeFCM" and starts the token step.
    void InitializeFCM();
    void OnTokenReceived(const std::string& token);

    const std::string& fcm_token() const { return _fcmToken; }
    // What the analytics back end was given as "installation_id" (nothing yet: not set).
    const std::string& installationIdProperty() const { return _installationId; }
    bool installationIdSet() const { return _installationIdSet; }

    // The token as the log shows it: its first characters, then "...".
    static std::string Shown(const std::string& token);

private:
    vb::Routine GetTokenAsync();

    std::string _fcmToken;
    std::string _installationId;
    bool _installationIdSet = false;
    int _tokenSubscription = 0;
    static inline MurrowFCM* _instance = nullptr;
};

}  // namespace Pellow
