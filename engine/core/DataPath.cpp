/*
 * Checks a name as text, part by part, and builds a path from it only when it passes. The file
 * system is not asked, so a good result does not mean that the file exists.
 */
#include "engine/core/DataPath.h"

namespace vb {

bool DataPath::IsSafeName(const std::string& name, std::string* why) {
    auto refuse = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (name.empty()) return refuse("an empty name");
    if (name.find('\0') != std::string::npos) return refuse("a name with a NUL character");
    if (name.front() == '/') return refuse("an absolute path; names are relative to their data folder");
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        // Only a whole part equal to ".." is refused: "a/../b" fails, while "a..b" and "..." pass.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2)
            return refuse("a name that climbs out of its data folder (\"..\")");
        start = end + 1;
    }
    return true;
}

std::string DataPath::Join(const std::string& root, const std::string& folder, const std::string& name,
                           const std::string& extension, std::string* error) {
    std::string why;
    // Callers can tell a refusal by the empty path even when they pass no error string.
    if (!IsSafeName(name, &why)) {
        if (error) *error = "\"" + name + "\" is refused: " + why;
        return {};
    }
    std::string path = root;
    if (!folder.empty()) path += "/" + folder;
    return path + "/" + name + extension;
}

}  // namespace vb
