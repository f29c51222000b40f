/*
 * Holds the single call log shared by every Recorder and registers that component class for use in
 * scene files.
 */
#include "tests/engine/core/TestComponents.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"

namespace vb::test {

std::vector<std::string>& CallLog() {
    static std::vector<std::string> log;
    return log;
}

int CountCalls(const std::string& entry) {
    return static_cast<int>(std::count(CallLog().begin(), CallLog().end(), entry));
}

VB_COMPONENT(Recorder);

}  // namespace vb::test
