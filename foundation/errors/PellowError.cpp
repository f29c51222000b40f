/*
 * Turns an error into a short code for the player or a longer text for logs. Both methods look at
 * the game code first, then the backend code, and have a fixed text for neither.
 */
#include "foundation/errors/PellowError.h"

namespace Pellow {

std::string PellowError::PrettyErrorCode() const {
    if (PellowErrorCode) return "tc-" + vb::EnumToString(*PellowErrorCode);
    if (BackendErrorCode) return "pf-" + vb::EnumToString(*BackendErrorCode);
    return "noerror";
}

std::string PellowError::ToString() const {
    if (PellowErrorCode)
        return "PellowError: code " + std::to_string(static_cast<int>(*PellowErrorCode)) + "(" +
               vb::EnumToString(*PellowErrorCode) + ")";
    if (BackendErrorCode) {
        std::string text = "PellowError: backendCode " + std::to_string(static_cast<int>(*BackendErrorCode)) + "(" +
                           vb::EnumToString(*BackendErrorCode) + ")";
        // Only backend errors add their message to the log text; a game error shows just its
        // number and name.
        if (ErrorMessage && !ErrorMessage->empty()) text += ", message: " + *ErrorMessage;
        return text;
    }
    return "PellowError: No error?";
}

}  // namespace Pellow
