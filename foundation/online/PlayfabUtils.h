#pragma once
#include <string>

#include "hosted/BackendErrorCode.h"

namespace Pellow {

// Texts and request parameters shared by the backend calls.
class PlayfabUtils {
public:
    // For the player: the two codes a player meets by name, otherwise "Error '<name>' \n code <name>".
    static std::string ErrorMessageFromCode(vb::hosted::BackendErrorCode code);
};

}  // namespace Pellow
