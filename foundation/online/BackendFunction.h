#pragma once
#include <functional>
#include <string>

#include "engine/core/FieldIO.h"
#include "foundation/errors/PellowError.h"
#include "foundation/errors/PellowServerResponse.h"

namespace Pellow {

// What every guarded request hands its failure callback while the player is not logged in.
inline constexpr const char* cMustBeLoggedIn = "Must be logged in to call this method";

// Calls one of the game's backend functions for the player's entity with
// {"titleDataVersion": "development"} plus the given parameters. Logged out, nothing is sent and
// onFailure gets the game code Unknown with cMustBeLoggedIn. A successful reply hands over its
// "data" text; a failed reply (no result, one that is not an object, one too large) or a transport
// error is logged as "Opps Something went wrong: ..." and handed to onFailure. Exactly one callback
// runs (when given). Each call writes "[Network] <function>" to the log.
void CallBackendFunction(const std::string& functionName, const vb::Json& parameters,
                         std::function<void(const std::string& data)> onSuccess,
                         std::function<void(const PellowError&)> onFailure);
// The same, handing a successful reply over whole (its data and the hard currency it awarded).
void CallBackendFunctionForReply(const std::string& functionName, const vb::Json& parameters,
                                 std::function<void(const PellowServerResponse& reply)> onSuccess,
                                 std::function<void(const PellowError&)> onFailure);

}  // namespace Pellow
