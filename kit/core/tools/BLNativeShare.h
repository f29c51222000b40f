#pragma once
#include <string>

namespace Brightloop {

// Shares a text file (the QA console's log) through the desktop's share layer.
class BLNativeShare {
public:
    static void ShareTextFile(const std::string& filePath);
};

}  // namespace Brightloop
