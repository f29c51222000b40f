/*
 * Decides whether an avatar address may be requested and turns the finished download into a
 * texture. MakeRequest fills in the request, the caller sends it, and Picture checks the outcome
 * and status before Decode handles the bytes. A refusal is a false or null return, with the reason
 * written to `why` where the caller gave one. No state is kept between the calls.
 */
#include "online/social/AvatarDownload.h"

#include <stb_image.h>

#include <algorithm>
#include <cctype>

#include "engine/render/Texture2D.h"

namespace Pellow {

namespace {

std::string Lower(std::string s) {
    // The unsigned char matters: tolower is undefined for the negative values a plain char can
    // hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

void Say(std::string* why, const std::string& text) {
    if (why) *why = text;
}

}  // namespace

bool AvatarDownload::MakeRequest(const std::string& url, const std::vector<std::string>& hosts, float timeoutSeconds,
                                 vb::WebRequest& request) {
    // Nothing that could change how the address is read: no spaces, controls or backslashes.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f || c == '\\') return false;
    auto scheme = url.find("://");
    if (scheme == std::string::npos) return false;
    const std::string kind = Lower(url.substr(0, scheme));
    if (kind != "https" && kind != "http") return false;
    size_t start = scheme + 3;
    // The authority ends at the first '/', '?' or '#', or at the end of the address when there is
    // none.
    size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.find('@') != std::string::npos) return false;
    std::string host = authority;
    // "host:8443" splits into "host" and "8443". The port must be one to five digits, so a
    // trailing colon with nothing behind it is refused.
    if (auto colon = authority.rfind(':'); colon != std::string::npos) {
        host = authority.substr(0, colon);
        std::string port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
            return false;
    }
    host = Lower(host);
    if (host.empty()) return false;
    // The whole name must match, ignoring case, so a subdomain needs its own entry and an empty
    // list refuses every address.
    bool listed = std::any_of(hosts.begin(), hosts.end(), [&](const std::string& h) { return Lower(h) == host; });
    if (!listed) return false;
    if (kind == "http" && host != "127.0.0.1") return false;
    // Written only after the checks have passed, so a refused address leaves the caller's request
    // as it was.
    request = {};
    request.method = "GET";
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    request.maxBodyBytes = cMaxBytes;
    request.protocols = kind;
    return true;
}

std::shared_ptr<vb::Texture2D> AvatarDownload::Picture(const vb::WebResult& result, std::string* why) {
    if (!result.ok()) {
        Say(why, result.message.empty() ? "the download failed" : result.message);
        return nullptr;
    }
    if (result.status < 200 || result.status > 299) {
        Say(why, "HTTP " + std::to_string(result.status));
        return nullptr;
    }
    return Decode(result.body, why);
}

std::shared_ptr<vb::Texture2D> AvatarDownload::Decode(const std::string& bytes, std::string* why) {
    // The limit is repeated here because Decode can be called without a download. It also keeps
    // the size within an int for the cast below.
    if (bytes.empty() || bytes.size() > cMaxBytes) {
        Say(why, bytes.empty() ? "no picture" : "the picture is larger than 1 MiB");
        return nullptr;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, n = 0;
    // Reads the dimensions without decoding the pixels, so a small file that claims a huge picture
    // is refused before memory is taken for it. Within the limits the pixels need at most 1024 x
    // 1024 x 4 bytes, 4 MiB.
    if (!stbi_info_from_memory(data, size, &w, &h, &n)) {
        Say(why, "not a picture");
        return nullptr;
    }
    if (w < 1 || h < 1 || w > cMaxSide || h > cMaxSide) {
        Say(why, "the picture is " + std::to_string(w) + "x" + std::to_string(h) + ", more than 1024x1024");
        return nullptr;
    }
    stbi_set_flip_vertically_on_load_thread(1);  // rows bottom first, as textures keep them
    int dw = 0, dh = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, size, &dw, &dh, &n, 4);
    // The texture is made with the header's w and h, so the decoded buffer must have that very
    // size. The last argument above asks for four channels whatever the file holds.
    if (!pixels || dw != w || dh != h) {
        if (pixels) stbi_image_free(pixels);
        Say(why, std::string("the picture does not decode: ") + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
        return nullptr;
    }
    auto texture = std::make_shared<vb::Texture2D>(w, h);
    texture->SetPixels32(pixels);
    texture->Apply();
    stbi_image_free(pixels);
    return texture;
}

std::string AvatarDownload::Loggable(const std::string& url) {
    // The query goes first, so that an '@' or "://" inside it cannot mislead the searches below.
    std::string out = url.substr(0, url.find_first_of("?#"));
    auto scheme = out.find("://");
    size_t from = scheme == std::string::npos ? 0 : scheme + 3;
    auto at = out.find('@', from);
    auto slash = out.find('/', from);
    // An '@' before the first slash ends a user part; a later one belongs to the path and stays.
    // "me@host/a?k=1" becomes "host/a".
    if (at != std::string::npos && (slash == std::string::npos || at < slash)) out = out.substr(0, from) + out.substr(at + 1);
    return out;
}

}  // namespace Pellow
