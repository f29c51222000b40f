/*
 * Works out which folder a path refers to by the look of its text, then creates that folder and
 * its parents when absent.
 */
#include "kit/core/buildtools/FileUtils.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"

namespace Brightloop {

std::string FileUtils::GetDirectoryPath(const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    auto slash = p.rfind('/');
    std::string last = slash == std::string::npos ? p : p.substr(slash + 1);
    auto dot = last.rfind('.');
    // A dot at the start or end of the last part is not an extension: "a/b.txt" gives "a", but
    // "a/.git" and "a/b." come back whole.
    if (dot != std::string::npos && dot > 0 && dot + 1 < last.size())
        return slash == std::string::npos ? std::string() : p.substr(0, slash);
    return p;
}

bool FileUtils::CreateDirectoryRecursively(const std::string& path) {
    if (path.empty()) {
        vb::Log::Warning("Path cannot be null or empty");
        return false;
    }
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    std::string dir = GetDirectoryPath(p);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    try {
        // A bare file name such as "b.txt" leaves an empty folder; nothing is created and the
        // result is still true.
        if (!dir.empty() && !std::filesystem::exists(dir)) {
            std::filesystem::create_directories(dir);
            vb::Log::Info("Successfully created directory: " + p);
        }
        return true;
    } catch (const std::exception& e) {
        vb::Log::Error("Failed to create directory for path '" + p + "': " + e.what());
        return false;
    }
}

}  // namespace Brightloop
