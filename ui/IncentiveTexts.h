#pragma once
#include <string>
#include <vector>

namespace vb {
class FieldIO;
}

namespace Pellow {

// Cheer lines for small (Texts1), medium (Texts2) and large (Texts3) counts, and the fever word.
struct IncentiveTexts {
    std::vector<std::string> Texts1;
    std::vector<std::string> Texts2;
    std::vector<std::string> Texts3;
    std::string FeverMode;

    void Serialize(vb::FieldIO& io);
};

}  // namespace Pellow
