/*
 * Signs, sends and logs HTTP requests to the backend. GET, POST and PUT build the final URL and
 * pass it to Send with the text to sign; Send merges the headers, logs a redacted curl line and
 * gives the request to the web client, whose result reaches the caller through HandleResponse.
 * PATCH takes its own path: it waits a second in a frame queue, then signs, sends and reports by
 * itself. Without a signing secret both paths give the callback a network-type error and contact
 * no server. A header mistake is thrown to the caller before anything is queued or sent.
 */
#include "kit/rest/BLAPIHelpers.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <list>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Log.h"
#include "engine/web/WebClient.h"
#include "kit/core/BLMainSettings.h"
#include "kit/rest/BLSigningSecret.h"

namespace Brightloop {

namespace {

using Clock = std::chrono::steady_clock;

// Work the helpers start later on the main thread: a PATCH after its second, a request that could not
// be sent reported in the next frame.
class RestQueue : public vb::EngineModule {
public:
    int Order() const override { return -40; }
    void BeginFrame() override {
        auto now = Clock::now();
        // Due tasks are moved out of the list before any of them runs, because a task may call
        // back into code that adds another. Such a new task waits for a later BeginFrame, even if
        // its time has already come.
        std::vector<std::function<void()>> due;
        for (auto it = _tasks.begin(); it != _tasks.end();) {
            if (it->first <= now) {
                due.push_back(std::move(it->second));
                it = _tasks.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& task : due) task();
    }
    // Work still waiting at a reset is dropped, and its callbacks are never called.
    void OnEngineReset() override { _tasks.clear(); }
    void Add(Clock::time_point when, std::function<void()> task) { _tasks.emplace_back(when, std::move(task)); }

private:
    std::list<std::pair<Clock::time_point, std::function<void()>>> _tasks;
};

void Later(Clock::time_point when, std::function<void()> task) {
    vb::Engine::Module<RestQueue>().Add(when, std::move(task));
}

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char can hold.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n\f\v"), e = s.find_last_not_of(" \t\r\n\f\v");
    // Without any other character than blanks, b is npos and the result is empty; substr would
    // throw for that position.
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::string Base64(const unsigned char* data, size_t size) {
    // Four characters for each started group of three bytes, plus the closing zero that
    // EVP_EncodeBlock writes. For a 32-byte signature this is 4 * 11 + 1 = 45, cut to 44 below.
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

std::string Md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr)) return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        // The high half of the byte comes first: 0xA7 gives "a7".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// The kit's own headers, then the caller's; a caller's name that repeats one is refused.
BLAPIHelpers::Pairs MergeHeaders(BLAPIHelpers::Pairs own, const BLAPIHelpers::Pairs& given) {
    for (const auto& [name, value] : given) {
        // The search runs over the list as it grows, so it also finds two caller headers that
        // repeat each other, and case does not matter: "X-Id" followed by "x-id" throws.
        for (const auto& existing : own)
            if (Lower(existing.first) == Lower(name))
                throw std::invalid_argument("An item with the same key has already been added. Key: " + name);
        own.emplace_back(name, value);
    }
    return own;
}

std::string HeaderText(const BLAPIHelpers::Pairs& headers) {
    std::string text;
    for (const auto& header : headers) text += "-H \"" + header.first + ": " + BLAPIHelpers::REDACTED + "\" ";
    return text;
}

// Shapes a missing secret like a failed transfer, so that callers handle both through the same
// error argument.
vb::WebResult Unsent() {
    vb::WebResult result;
    result.error = vb::WebErrorKind::Network;
    result.message = BLAPIHelpers::MissingSecretMessage();
    return result;
}

}  // namespace

std::string BLAPIHelpers::MissingSecretMessage() {
    return std::string(BLSigningSecret::SETTING) + " is not set: the request was not sent";
}

std::string BLAPIHelpers::CreateToken(std::string_view message) {
    const std::string& secret = BLSigningSecret::Get();
    if (secret.empty()) {
        BLSigningSecret::ReportMissing();
        return {};
    }
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    static const unsigned char empty = 0;
    // An empty string_view may hold a null pointer, so HMAC is given a real address with length 0
    // instead.
    const unsigned char* data = message.empty() ? &empty : reinterpret_cast<const unsigned char*>(message.data());
    if (!HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()), data, message.size(), mac, &size))
        return {};
    std::string token = Base64(mac, size);
    // A 32-byte signature encodes to 44 characters, the last being the single "=" of padding; 43
    // remain. Anyone checking the signature must compare it in this shortened form.
    if (!token.empty()) token.pop_back();
    return token;
}

std::string BLAPIHelpers::GetBitString() {
    BLMainSettings* settings = BLMainSettings::settings();
    // Missing settings and a key made only of blanks both count as no key and lead to the secret's
    // digest.
    std::string apiKey = settings ? Trim(settings->ApiKey) : std::string();
    if (!apiKey.empty()) return apiKey;
    const std::string& secret = BLSigningSecret::Get();
    if (secret.empty()) {
        BLSigningSecret::ReportMissing();
        return {};
    }
    return Md5Hex(secret);
}

std::string BLAPIHelpers::CreateAuthorizationHeader(std::string_view content) {
    return "hmac " + GetBitString() + " " + CreateToken(content);
}

std::string BLAPIHelpers::HmacAuthorization(std::string_view content) { return HmacAuthorization(GetBitString(), content); }

std::string BLAPIHelpers::HmacAuthorization(const std::string& keyId, std::string_view content) {
    return "HMAC " + keyId + " " + CreateToken(content);
}

std::string BLAPIHelpers::CreateUniqueId(const std::vector<std::string>& strings) {
    std::string joined;
    for (const auto& s : strings) joined += s;
    // Without a secret the token is empty, and so is the id.
    std::string token = CreateToken(joined), out;
    // Base64 has only these three characters that are neither letters nor digits; dropping them
    // leaves text that needs no URL escaping.
    for (char c : token)
        if (c != '+' && c != '/' && c != '=') out += c;
    return out.substr(0, 10);
}

std::string BLAPIHelpers::FormEscape(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Reading bytes as unsigned keeps std::isalnum defined and the hex indexes within 0 to 15. A
    // two-byte letter such as "é" becomes "%C3%A9".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string BLAPIHelpers::BuildUrlWithParams(const std::string& baseUrl, const Pairs& queryParams) {
    if (queryParams.empty()) return baseUrl;
    // The pair ("q", "a b") turns "base" into "base?q=a+b", and "base?x=1" into "base?x=1&q=a+b".
    std::string url = baseUrl + (baseUrl.find('?') != std::string::npos ? "&" : "?");
    for (const auto& [name, value] : queryParams) url += FormEscape(name) + "=" + FormEscape(value) + "&";
    // Removes the "&" left after the last pair; the early return for an empty list guarantees that
    // there is one.
    url.pop_back();
    // Only the logged copy is redacted; the returned URL keeps its values.
    vb::Log::Info("BL URL is :" + RedactUrl(url));
    return url;
}

std::string BLAPIHelpers::RedactUrl(const std::string& url) {
    auto q = url.find('?');
    if (q == std::string::npos) return url;
    std::string out = url.substr(0, q + 1);
    size_t start = q + 1;
    // Walks the query one parameter at a time: "u?a=1&trackerToken=x#f" copies "a=1", replaces "x"
    // and gives "u?a=1&trackerToken=***#f". The bound includes the URL's size so that a query
    // ending in "&" finishes with one empty part.
    while (start <= url.size()) {
        size_t amp = url.find_first_of("&#", start);
        std::string part = url.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        auto eq = part.find('=');
        if (eq != std::string::npos && part.substr(0, eq) == "trackerToken") part = part.substr(0, eq + 1) + REDACTED;
        out += part;
        if (amp == std::string::npos) break;
        // What follows "#" is no longer query, so it is copied as it stands and the walk ends.
        if (url[amp] == '#') {
            out += url.substr(amp);
            break;
        }
        out += '&';
        start = amp + 1;
    }
    return out;
}

std::string BLAPIHelpers::GetRequestText(const std::string& url, const Pairs& headers) {
    return "curl " + RedactUrl(url) + " " + HeaderText(headers);
}

std::string BLAPIHelpers::PostRequestText(const std::string& url, const Pairs& headers) {
    return "curl -v \"" + RedactUrl(url) + "\" -d '" + REDACTED + "' " + HeaderText(headers);
}

void BLAPIHelpers::PrintGetRequest(const std::string& url, const Pairs& headers) {
    vb::Log::Info("[BL REST] GET Request sent : " + GetRequestText(url, headers));
}

void BLAPIHelpers::PrintPostRequest(const std::string& url, const Pairs& headers) {
    vb::Log::Info("[BL REST] POST Request sent : " + PostRequestText(url, headers));
}

// The pointers given to the callback refer to result, which may be a temporary, as in the unsent
// case. A callback that needs the data after it returns must copy it.
void BLAPIHelpers::HandleResponse(const vb::WebResult& result, const Callback& callback) {
    if (!result.ok()) {
        vb::Log::Error("[BL REST] Request error: " + std::to_string(result.status) + " " +
                       (result.error == vb::WebErrorKind::Http ? "http" : "network") + " " + result.message);
        if (callback) callback(nullptr, &result);
        return;
    }
    vb::Log::Info("[BL REST] Response: " + result.body);
    if (callback) callback(&result, nullptr);
}

void BLAPIHelpers::Send(const std::string& method, const std::string& url, const std::string& body,
                        const std::string& signedContent, const Pairs& headers, Callback callback) {
    if (!BLSigningSecret::Available()) {
        BLSigningSecret::ReportMissing();
        // The headers are still checked: a caller's mistake is raised whether or not the build can sign.
        MergeHeaders({{"Authorization", ""}, {"x-app-version", ""}}, headers);
        // Reported through the queue, so the callback runs from a later BeginFrame and never
        // inside the caller's own GET, POST or PUT.
        Later(Clock::now(), [callback] { HandleResponse(Unsent(), callback); });
        return;
    }
    // The signature covers signedContent exactly as passed, so nothing may alter the URL of a GET
    // or the body of a POST or PUT after this point.
    Pairs all = MergeHeaders({{"Authorization", HmacAuthorization(signedContent)},
                              {"x-app-version", vb::Application::version()}},
                             headers);
    if (method == "GET")
        PrintGetRequest(url, all);
    else
        PrintPostRequest(url, all);
    vb::WebRequest request;
    request.method = method;
    request.url = url;
    request.headers = all;
    request.body = body;
    request.maxBodyBytes = 4u << 20;  // a JSON reply of the publisher's backend
    vb::WebClient::Send(request, [callback](const vb::WebResult& result) { HandleResponse(result, callback); });
}

void BLAPIHelpers::GET(const std::string& url, const Pairs& queryParams, const Pairs& headers, Callback callback) {
    // The URL is built once and used both as the address and as the signed text; signing the bare
    // url would leave the query parameters out of the signature.
    std::string full = BuildUrlWithParams(url, queryParams);
    Send("GET", full, "", full, headers, std::move(callback));
}

void BLAPIHelpers::POST(const std::string& url, const std::string& body, const Pairs& queryParams,
                        const Pairs& headers, Callback callback) {
    // The body is passed twice, first as what is sent and then as what is signed; the query
    // parameters are not part of the signature.
    Send("POST", BuildUrlWithParams(url, queryParams), body, body, headers, std::move(callback));
}

void BLAPIHelpers::PUT(const std::string& url, const std::string& body, const Pairs& queryParams,
                       const Pairs& headers, Callback callback) {
    Send("PUT", BuildUrlWithParams(url, queryParams), body, body, headers, std::move(callback));
}

void BLAPIHelpers::PATCH(const std::string& url, const vb::Json& payload, const Pairs& queryParams,
                         const Pairs& headers, Callback callback) {
    // The caller's headers are checked now, so that a mistake reaches the caller and not the log.
    MergeHeaders({{"Content-Type", ""}, {"Authorization", ""}, {"x-app-version", ""}}, headers);
    vb::Log::Info("[BL REST] Awaiting web request");
    // Everything is captured by value because the task runs after the caller's arguments are gone.
    // It starts in the first frame begun once the second has passed, so the real wait can be a
    // little longer.
    Later(Clock::now() + std::chrono::seconds(1), [url, payload, queryParams, headers, callback] {
        std::string full = BuildUrlWithParams(url, queryParams);
        std::string json = payload.dump();
        // The secret is checked when the request is due. This already runs in a later frame, so
        // the callback can be called directly instead of being queued again.
        if (!BLSigningSecret::Available()) {
            BLSigningSecret::ReportMissing();
            vb::WebResult result = Unsent();
            vb::Log::Error("PATCH failed: 0 - " + result.message);
            if (callback) callback(nullptr, &result);
            return;
        }
        vb::WebRequest request;
        request.method = "PATCH";
        request.url = full;
        // The body and the signature use this one dumped text, since the signature holds only for
        // identical bytes.
        request.body = json;
        request.headers = MergeHeaders({{"Content-Type", "application/json"},
                                        {"Authorization", HmacAuthorization(json)},
                                        {"x-app-version", vb::Application::version()}},
                                       headers);
        request.maxBodyBytes = 4u << 20;  // a JSON reply of the publisher's backend
        vb::WebClient::Send(request, [callback](const vb::WebResult& result) {
            if (result.ok()) {
                // On success the callback runs before the log line, the reverse of HandleResponse.
                if (callback) callback(&result, nullptr);
                vb::Log::Info("PATCH success: " + result.body);
            } else {
                vb::Log::Error("PATCH failed: " + std::to_string(result.status) + " - " + result.message);
                if (callback) callback(nullptr, &result);
            }
        });
    });
}

}  // namespace Brightloop
