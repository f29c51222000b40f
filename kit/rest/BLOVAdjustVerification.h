#pragma once
#include <functional>
#include <string>

#include "engine/web/WebRequest.h"

namespace Brightloop {

// One attribution event sent to the publisher's backend for server-side verification: play time,
// lifetime advertisement revenue, the attribution app token, the device's identifiers and the time,
// as a signed JSON body. Nothing in the game sends it; it is there for games that use it.
class BLOVAdjustVerification {
public:
    static constexpr const char* PATH = "/v1/adjust-events/cpe";
    // Characters of a backend answer kept in the failure event and its log line.
    static constexpr size_t kMaxAnswerText = 256;

    // The seven members, all text, in the order the backend reads them.
    struct Post {
        std::string playtime, ltv, appToken, eventToken, adid, idfa, eventTime;
        // One compact JSON object.
        std::string ToString() const;
    };

    // Calls back once, on a later frame: true when the backend accepted the event.
    static void SendEvent(const std::string& eventToken, std::function<void(bool)> callback);
    // Forgets the backend's default headers.
    static void ClearRequest();
    // Writes the request to the log as a command line with its header values and body hidden.
    static void PrintRequest(const vb::WebRequest& request);
    // The outcome as a design event and a log line; no result means success.
    static void SendAnalytics(const vb::WebResult* error);
};

}  // namespace Brightloop
