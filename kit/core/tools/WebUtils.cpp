/*
 * Sends web requests through the engine's client, stores downloads on disk and reads query
 * parameters out of addresses. A download is held in memory and written to its path only after a
 * successful answer. The authorized download and the upload first check that a signing secret is
 * available; the download signs its address, the upload its body.
 */
#include "kit/core/tools/WebUtils.h"

#include <fstream>

#include "engine/core/Log.h"
#include "engine/web/WebClient.h"
#include "kit/rest/BLAPIHelpers.h"
#include "kit/rest/BLSigningSecret.h"

namespace Brightloop {

void WebUtils::SendRequest(const vb::WebRequest& request, std::function<void(const vb::WebResult&)> callback) {
    vb::WebClient::Send(request, std::move(callback));
}

vb::WebRequest WebUtils::DownloadRequest(const std::string& url) {
    vb::WebRequest request;
    request.url = url;
    // 64 shifted left by 20 bits is 67,108,864 bytes.
    request.maxBodyBytes = 64u << 20;  // a file for the disk, held whole until it is written
    return request;
}

void WebUtils::DownloadFile(const std::string& url, const std::string& path, std::function<void()> action) {
    // Path and action are captured by value because the answer can come after this call has
    // returned.
    vb::WebClient::Send(DownloadRequest(url), [path, action](const vb::WebResult& result) {
        if (result.ok()) {
            // Binary mode keeps the bytes as received, and an existing file is replaced.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << result.body;
            vb::Log::Info("File downloaded: " + path);
        } else {
            vb::Log::Warning("File download error: " + result.message);
        }
        // Runs after success and failure alike and takes no argument, so the caller is not told
        // which it was.
        if (action) action();
    });
}

namespace {

// A request that cannot be signed is not sent: it fails at once.
void FailUnsigned(const std::function<void(bool, long)>& action) {
    BLSigningSecret::ReportMissing();
    if (action) action(false, 0);
}

}  // namespace

void WebUtils::DownloadFileWAuthorization(const std::string& url, const std::string& path,
                                          std::function<void(bool, long)> action) {
    // Without a secret, the action gets false and status 0 before this method returns, so callers
    // must be ready for an immediate answer.
    if (!BLSigningSecret::Available()) {
        FailUnsigned(action);
        return;
    }
    vb::WebRequest request = DownloadRequest(url);
    request.headers = {{"authorization", BLAPIHelpers::CreateAuthorizationHeader(url)}};
    vb::WebClient::Send(request, [path, action](const vb::WebResult& result) {
        if (!result.ok()) {
            vb::Log::Warning("File download error: " + result.message);
            if (action) action(false, result.status);
            return;
        }
        // A successful answer with no data counts as a failure, and a file already at the path
        // stays as it was.
        if (result.body.empty()) {
            vb::Log::Warning("Response code " + std::to_string(result.status) + ". The response data is empty.");
            if (action) action(false, result.status);
            return;
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << result.body;
        vb::Log::Info("File downloaded: " + path);
        if (action) action(true, result.status);
    });
}

void WebUtils::UploadData(const std::string& url, const std::string& body, std::function<void(bool, long)> action) {
    if (!BLSigningSecret::Available()) {
        FailUnsigned(action);
        return;
    }
    vb::WebRequest request;
    request.method = "POST";
    request.url = url;
    request.body = body;
    // The signature is made from the same text that is sent, so the body must not change after
    // this line.
    request.headers = {{"content-Type", "application/json"}, {"authorization", BLAPIHelpers::CreateAuthorizationHeader(body)}};
    vb::WebClient::Send(request, [action](const vb::WebResult& result) {
        if (action) action(result.ok(), result.status);
    });
}

// Decodes form-style text: "a%20b+c" becomes "a b c". A percent sign without two hex digits after
// it is kept, so "50%" stays "50%".
std::string WebUtils::Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            // Each escape gives one byte, so a multi-byte UTF-8 character is rebuilt from several
            // escapes in a row.
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::map<std::string, std::string> WebUtils::ParseQueryParams(const std::string& url) {
    std::map<std::string, std::string> out;
    auto q = url.find('?');
    if (q == std::string::npos) return out;
    // The fragment is cut off: in "x?a=1#b" the question mark is at 1 and the hash at 5, so 5 - 1
    // - 1 = 3 characters remain, "a=1".
    std::string query = url.substr(q + 1, url.find('#', q) == std::string::npos ? std::string::npos : url.find('#', q) - q - 1);
    size_t start = 0;
    while (start <= query.size()) {
        size_t amp = query.find('&', start);
        std::string part = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        // Empty parts, as from "a=1&&b=2" or a final ampersand, are skipped.
        if (!part.empty()) {
            auto eq = part.find('=');
            // Names and values are decoded only after the split, so an escaped "&" or "=" inside a
            // value does not divide it. The first "=" separates them: "a=b=c" gives "b=c" for "a",
            // and a part without one gets an empty value.
            std::string name = Unescape(part.substr(0, eq));
            std::string value = eq == std::string::npos ? "" : Unescape(part.substr(eq + 1));
            // When a name repeats, the last value wins.
            out[name] = value;
        }
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return out;
}

}  // namespace Brightloop
