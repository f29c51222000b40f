#pragma once
#include <string>
#include <vector>

namespace vb {

// A desktop has no share sheet: each share is logged and recorded (tests read them).
class Sharing {
public:
    struct Share {
        std::string text;
        std::string filePath;
    };
    static void ShareText(const std::string& text);
    static void ShareFile(const std::string& path, const std::string& text = "");
    static const std::vector<Share>& shares();
    static void Clear();
};

}  // namespace vb
