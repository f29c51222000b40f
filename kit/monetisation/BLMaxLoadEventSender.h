#pragma once
#include <string>

#include "hosted/MediationRecords.h"
#include "kit/core/BLSingleton.h"

namespace Brightloop {

// Reports every load result of the mediation SDK in detail to the hosted analytics back end when the
// remote integer "SendMaxLoadingEvents" is exactly 1: per result the advertisement (or error), the
// waterfall, and each network response with its credentials and error: 2 + 3N events sharing a
// 10-character id.
class BLMaxLoadEventSender : public BLSingleton<BLMaxLoadEventSender> {
public:
    static constexpr const char* RC_SEND = "SendMaxLoadingEvents";

    // Subscribes to the SDK's load results of every format (once).
    void Initialize();
    void SendAdLoadedEvent(const std::string& adUnitId, const vb::hosted::MediationAdInfo& info);
    void SendAdLoadFailedEvent(const std::string& adUnitId, const vb::hosted::MediationErrorInfo& error);
    void StopSendingEvents();
    bool sending() const { return _sending; }

    // The id that joins one group's events.
    static std::string GroupId(const std::string& joined);

private:
    bool Enabled() const;
    void SendWaterfall(const std::string& prefix, const std::string& uid, const vb::hosted::MediationWaterfall* waterfall);

    bool _initialized = false;
    bool _sending = false;
};

}  // namespace Brightloop
