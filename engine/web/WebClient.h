#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/web/WebPromise.h"
#include "engine/web/WebRequest.h"

namespace vb {

// HTTP requests off the main thread, on libcurl. Each request reports exactly once, on the main thread,
// in the frame after it finished. Certificates are checked, redirects are not followed, replies are
// held to each request's size limit, and nothing of a request's headers, body or query is logged (only
// its method and address without the query). Resetting the engine (at exit) cancels requests in flight.
class WebClient {
public:
    // Starts the request; the promise settles on the main thread.
    static std::shared_ptr<WebPromise> Send(const WebRequest& request);
    // Callback form of Send.
    static void Send(const WebRequest& request, std::function<void(const WebResult&)> done);

    // Headers added to every request whose origin (scheme, host and port) is that of `url`; a value
    // written again under the same name replaces the old one. Other origins never see them.
    static void SetDefaultHeader(const std::string& url, const std::string& name, const std::string& value);
    static void RemoveDefaultHeader(const std::string& url, const std::string& name);
    static WebHeaders DefaultHeaders(const std::string& url);
    static void ClearDefaultHeaders();

    // The time-out of requests that give none (seconds; 15 unless set).
    static float defaultTimeout();
    static void SetDefaultTimeout(float seconds);

    // "scheme://host:port" with the scheme and host in lower case and the port always written;
    // empty for an address that is not http or https.
    static std::string Origin(const std::string& url);
    // Percent-escapes everything but unreserved characters.
    static std::string Escape(const std::string& text);

    // Requests started and not yet reported.
    static int pending();
    // Blocks until every started request has finished and been reported (tests, shutdown); true when
    // that happened within the time.
    static bool WaitAll(float seconds);
    // Reports finished requests now (the engine does this each frame).
    static void DeliverFinished();
    // Stops every request in flight (each fails as cancelled, unreported when the engine was reset)
    // and waits for their threads; the engine's reset and the program's exit do this.
    static void CancelAll();
};

}  // namespace vb
