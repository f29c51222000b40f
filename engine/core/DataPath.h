#pragma once
#include <string>

namespace vb {

// Paths of files that data names (prefabs, clips, sounds, textures, title data): a name is joined to
// its folder only when it stays inside it, so that no data file reaches outside the data folder.
class DataPath {
public:
    // True when the name is relative, not empty and has no ".." part; else false with the reason.
    static bool IsSafeName(const std::string& name, std::string* why = nullptr);
    // <root>/<folder>/<name><extension> (folder may be empty). Empty, with "<what> \"<name>\": <reason>"
    // in *error, when the name is not safe.
    static std::string Join(const std::string& root, const std::string& folder, const std::string& name,
                            const std::string& extension, std::string* error = nullptr);
};

}  // namespace vb
