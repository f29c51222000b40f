#pragma once
#include <algorithm>
#include <string>
#include <vector>

namespace vb::test {

// Logged or reported lines, one text with a line break after each (for failure messages).
inline std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

// Whether any of the lines holds the text.
inline bool AnyContains(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

}  // namespace vb::test
