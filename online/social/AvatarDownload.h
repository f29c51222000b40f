#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/web/WebRequest.h"

namespace vb {
class Texture2D;
}

namespace Pellow {

// The rules for fetching a picture from an address another player chose: https to a listed host
// (plain http only to a listed 127.0.0.1), no user part, no redirect followed, at most 1 MiB and
// 1024x1024 pixels, the size read from the header before anything is decoded.
class AvatarDownload {
public:
    static constexpr float cTimeoutSeconds = 10.0f;
    static constexpr size_t cMaxBytes = 1u << 20;
    static constexpr int cMaxSide = 1024;

    // The request for the address, or nothing when the address breaks the rules.
    static bool MakeRequest(const std::string& url, const std::vector<std::string>& hosts, float timeoutSeconds,
                            vb::WebRequest& request);
    // The picture of a finished request, or nothing (with the reason) for a failure, a status other
    // than 2xx, or bytes that are not a picture within the limits.
    static std::shared_ptr<vb::Texture2D> Picture(const vb::WebResult& result, std::string* why);
    static std::shared_ptr<vb::Texture2D> Decode(const std::string& bytes, std::string* why);
    // The address without query, fragment or user part, for logs.
    static std::string Loggable(const std::string& url);
};

}  // namespace Pellow
