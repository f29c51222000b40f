#pragma once
#include <string>

#include "foundation/errors/PellowError.h"

namespace Pellow::test {

// A failure as the tests' outcome tables write it: "game <code>" or "backend <code>".
inline std::string ErrorOutcome(const PellowError& e) {
    return e.PellowErrorCode ? "game " + std::to_string(static_cast<int>(*e.PellowErrorCode))
                             : "backend " + std::to_string(static_cast<int>(
                                                e.BackendErrorCode.value_or(vb::hosted::BackendErrorCode::Success)));
}

}  // namespace Pellow::test
