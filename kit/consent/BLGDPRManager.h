#pragma once
#include <string>

#include "kit/consent/BLConsentManagerBase.h"
#include "kit/consent/BLGDPRSettings.h"
#include "kit/consent/BLGDPRStatus.h"
#include "kit/consent/BLGdprCallbacks.h"
#include "kit/core/BLModuleAbstract.h"
#include "kit/core/tools/Location.h"

namespace Brightloop {

// The GDPR step of the consent flow: keeps the player's answer ("isGdrpAnswered", "hasGdprConsent"),
// lets the GDPR module chosen by "GdprType" ask for it, and reports the result ("GdprResult"). An
// answer is stored only when one was given this run: a step that asked nothing leaves the stored
// one as it was.
class BLGDPRManager : public BLModuleAbstract<BLGDPRManager, BLGdprCallbacks, BLGDPRSettings, BLConsentManagerBase> {
public:
    static constexpr const char* kAnsweredKey = "isGdrpAnswered";
    static constexpr const char* kConsentKey = "hasGdprConsent";

    Location location;

    BLGDPRStatus& gdprStatus() { return _gdprStatus; }
    const std::string& TcfV2String() const { return _TcfV2String; }
    void SetTcfV2String(const std::string& text) { _TcfV2String = text; }
    bool isGDPRAlreadyAnswered() const { return _isGDPRAlreadyAnswered; }
    // Whether a module gave an answer in this run.
    bool answeredThisRun() const { return _answeredThisRun; }

    // Takes a module's answer and tells the listeners.
    void ApplyConsent(const BLGDPRStatus& status);
    // Raises Show; an exception is logged at critical level.
    void ShowGDPR();
    // Forgets the stored answer.
    static void ResetStoredAnswer();

    BLModule* Parent() const override;
    std::string EventName() const override { return "GDPR"; }
    std::string RemoteConfigKey() const override { return "BLGDPR"; }

protected:
    void InitializeCallbacks() override;
    void InitializeModule() override { InitializationComplete(true); }

private:
    void GDPRInitialized();

    bool _isGDPRAlreadyAnswered = false;
    bool _answeredThisRun = false;
    BLGDPRStatus _gdprStatus;
    std::string _TcfV2String;
};

}  // namespace Brightloop
