#pragma once
#include <string>

namespace Brightloop {

// Numbers the kit stores as text: the shortest invariant form that reads back the same ("25.5",
// "0.003", "1E+20"), read with "." as the decimal point.
class InvariantNumber {
public:
    static std::string Format(double value);
    static bool TryParse(const std::string& text, double& out);
};

}  // namespace Brightloop
