#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/web/WebRequest.h"

namespace Brightloop {

// The kit's small web helpers.
class WebUtils {
public:
    static void SendRequest(const vb::WebRequest& request, std::function<void(const vb::WebResult&)> callback);
    static vb::WebRequest DownloadRequest(const std::string& url);
    // Downloads into `path` (replacing the file) and then calls `action`.
    static void DownloadFile(const std::string& url, const std::string& path, std::function<void()> action);
    // Downloads with the kit's signed authorisation of the URL ("authorization: hmac ..."); `action`
    // gets (success, HTTP status). An error or an empty answer is a failure. Without the build's signing
    // secret nothing is sent and `action` gets (false, 0) at once.
    static void DownloadFileWAuthorization(const std::string& url, const std::string& path,
                                           std::function<void(bool, long)> action);
    // POSTs the JSON body signed over its text; `action` gets (success, HTTP status).
    static void UploadData(const std::string& url, const std::string& body, std::function<void(bool, long)> action);
    // The query's name-value pairs, unescaped; a repeated name keeps the last value.
    static std::map<std::string, std::string> ParseQueryParams(const std::string& url);
    static std::string Unescape(const std::string& text);
};

}  // namespace Brightloop
