#pragma once
#include <string>

#include "foundation/errors/PellowError.h"

namespace vb::hosted {
struct BackendError;
}

namespace Pellow {

// The outcome of one reply of the game's backend functions. Every function answers the object
// {"success": bool, "pellowErrorCode": int|null, "playFabErrorCode": int|null, "errorMessage": text,
// "data": text, "hardCurrencyAwarded": int}, its keys matched without regard to case; a missing
// member keeps its default (false, 0, 1, none, none, 0) and a member of the wrong type counts as
// missing. The backend code wins over the game code when both are set, so a reply that carries a
// game code sends "playFabErrorCode": null.
struct PellowServerResponse {
    bool Success = false;
    std::string Data;
    PellowError Error;
    int HardCurrencyAwarded = 0;

    // From the result's JSON text. No result, text that is not JSON or a result that is not an
    // object fails with the game code Unknown.
    static PellowServerResponse Read(const std::string& result);
    // From a whole reply: a result flagged too large fails with FunctionResultToLarge, unread.
    static PellowServerResponse FromReply(const std::string& result, bool resultTooLarge);
};

}  // namespace Pellow
