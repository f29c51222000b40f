#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/FieldIO.h"
#include "engine/web/WebRequest.h"

namespace Brightloop {

// The kit's signed requests to the publisher's backend. Each one carries "Authorization: HMAC <key id>
// <signature>", the signature being the HMAC-SHA256 of the full URL (GET) or of the body (POST, PUT,
// PATCH) keyed with the build's signing secret, in Base64 without its final "=". The key id is the main
// settings' ApiKey, or the MD5 of the secret when that is empty.
//
// Request logs keep the curl form but write every header value, every body and every "trackerToken"
// value as "***". Without a signing secret nothing is signed and every request fails unsent.
class BLAPIHelpers {
public:
    // Name-value pairs in the caller's order (query parameters, headers).
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Exactly one of the two is set; both point into the result of the request.
    using Callback = std::function<void(const vb::WebResult* response, const vb::WebResult* error)>;

    static constexpr const char* REDACTED = "***";

    // Base64 of HMAC-SHA256(secret, message) without the final character; empty without a secret.
    static std::string CreateToken(std::string_view message);
    // The trimmed ApiKey, else the MD5 of the secret in 32 lower-case hexadecimal digits (worked out on
    // every call, so a changed ApiKey applies to the next request).
    static std::string GetBitString();
    // "hmac <key id> <signature of content>" (the web utilities' form).
    static std::string CreateAuthorizationHeader(std::string_view content);
    // "HMAC <key id> <signature of content>" (the requests' and remote configuration's form); the
    // key id is given by the QA console (its tester token) or taken from GetBitString.
    static std::string HmacAuthorization(std::string_view content);
    static std::string HmacAuthorization(const std::string& keyId, std::string_view content);
    // Ten letters or digits derived from the joined texts.
    static std::string CreateUniqueId(const std::vector<std::string>& strings);

    // baseUrl with the pairs appended after "?" (or "&" when it holds a query already), form-escaped;
    // logs "BL URL is :" with the URL. An empty list gives baseUrl unchanged and logs nothing.
    static std::string BuildUrlWithParams(const std::string& baseUrl, const Pairs& queryParams);
    // Form-style URL escaping: a blank as "+", everything but letters, digits and "-_.~" as %XX of
    // its UTF-8 bytes.
    static std::string FormEscape(std::string_view text);

    // A caller header named "Authorization" or "x-app-version", or a name given twice, is an error
    // thrown to the caller (std::invalid_argument) before anything is sent.
    static void GET(const std::string& url, const Pairs& queryParams, const Pairs& headers, Callback callback);
    static void GET(const std::string& url, Callback callback) { GET(url, {}, {}, std::move(callback)); }
    static void POST(const std::string& url, const std::string& body, const Pairs& queryParams, const Pairs& headers,
                     Callback callback);
    static void POST(const std::string& url, const std::string& body, Callback callback) {
        POST(url, body, {}, {}, std::move(callback));
    }
    static void PUT(const std::string& url, const std::string& body, const Pairs& queryParams, const Pairs& headers,
                    Callback callback);
    static void PUT(const std::string& url, const std::string& body, Callback callback) {
        PUT(url, body, {}, {}, std::move(callback));
    }
    // Waits one second, then sends the payload (a JSON object) as a PATCH signed over its JSON text.
    static void PATCH(const std::string& url, const vb::Json& payload, const Pairs& queryParams, const Pairs& headers,
                      Callback callback);

    // The request log texts, redacted: "curl <URL> -H "name: ***" ..." and
    // "curl -v "<URL>" -d '***' -H "name: ***" ...".
    static std::string GetRequestText(const std::string& url, const Pairs& headers);
    static std::string PostRequestText(const std::string& url, const Pairs& headers);
    static void PrintGetRequest(const std::string& url, const Pairs& headers);
    static void PrintPostRequest(const std::string& url, const Pairs& headers);
    // The URL with the value of every "trackerToken" query parameter written as "***".
    static std::string RedactUrl(const std::string& url);

    // Logs the outcome and calls back (a missing callback is skipped).
    static void HandleResponse(const vb::WebResult& result, const Callback& callback);

    // The text of a failure to start a signed request without a secret.
    static std::string MissingSecretMessage();

private:
    static void Send(const std::string& method, const std::string& url, const std::string& body,
                     const std::string& signedContent, const Pairs& headers, Callback callback);
};

}  // namespace Brightloop
