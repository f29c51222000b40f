/*
 * Records each share in a list shared by the whole process and writes a line to the log.
 */
#include "engine/input/Sharing.h"

#include "engine/core/Log.h"

namespace vb {

namespace {
std::vector<Sharing::Share>& Shares() {
    static std::vector<Sharing::Share> s;
    return s;
}
}  // namespace

void Sharing::ShareText(const std::string& text) {
    // An empty path marks a share of text alone.
    Shares().push_back({text, ""});
    Log::Info("[Sharing] Share text: " + text);
}

void Sharing::ShareFile(const std::string& path, const std::string& text) {
    Shares().push_back({text, path});
    Log::Info("[Sharing] Share file: " + path);
}

const std::vector<Sharing::Share>& Sharing::shares() { return Shares(); }
void Sharing::Clear() { Shares().clear(); }

}  // namespace vb
