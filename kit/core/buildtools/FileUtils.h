#pragma once
#include <string>

namespace Brightloop {

class FileUtils {
public:
    // Creates the folder a path names (a file path's folder); false, logged, when it cannot.
    static bool CreateDirectoryRecursively(const std::string& path);
    // A path whose last part has an extension loses that part; slashes become forward.
    static std::string GetDirectoryPath(const std::string& path);
};

}  // namespace Brightloop
