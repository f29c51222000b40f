#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace vb {

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

// One HTTP request as the caller describes it.
struct WebRequest {
    std::string method = "GET";
    std::string url;
    // Sent as given, after the client's default headers for the request's origin (a name given here
    // replaces the default of the same name).
    WebHeaders headers;
    // Appended to the URL's query, escaped.
    std::vector<std::pair<std::string, std::string>> query;
    std::string body;
    // Whole request, connection included; 0 takes the client's default.
    float timeoutSeconds = 0.0f;
    // The largest reply body taken: a longer one is cut off while it arrives and the request fails
    // (a network error saying so), so that no reply is ever held whole past what its caller can use.
    // Each caller names the limit of what it asks for; this default suits a small API reply.
    static constexpr size_t kDefaultMaxBodyBytes = 1u << 20;
    size_t maxBodyBytes = kDefaultMaxBodyBytes;
    // The schemes libcurl may speak for this request (its protocol list); a caller fetching an address
    // someone else chose narrows it to the one scheme it allowed.
    std::string protocols = "http,https";
};

enum class WebErrorKind { None, Http, Network };

// What came back, reported once on the main thread: a response (status below 400) or an error.
struct WebResult {
    long status = 0;  // HTTP status; 0 when no response arrived
    std::string body;
    WebHeaders headers;
    WebErrorKind error = WebErrorKind::None;
    std::string message;  // why it failed; empty on success

    bool ok() const { return error == WebErrorKind::None; }
    // The first header of that name, compared without case; empty when absent.
    std::string Header(const std::string& name) const;
};

}  // namespace vb
