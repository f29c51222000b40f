#pragma once
#include <string>

namespace vb {

// The system clipboard through SDL while a window runs; headless, a clipboard of the process's own.
class Clipboard {
public:
    static void SetText(const std::string& text);
    static std::string GetText();
    static bool HasText();
};

}  // namespace vb
