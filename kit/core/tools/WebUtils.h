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
    // The query's name-value pairs, unescaped; a repeated name keeps the last value.
    static std::map<std::string, std::string> ParseQueryParams(const std::string& url);
    static std::string Unescape(const std::string& text);
};

}  // namespace Brightloop
