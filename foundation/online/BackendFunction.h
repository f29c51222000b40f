#pragma once
#include <functional>
#include <string>

#include "engine/core/FieldIO.h"
#include "foundation/errors/PellowError.h"

namespace Pellow {

// Calls one of the game's backend functions for the player's entity with
// {"titleDataVersion": "development"} plus the given parameters. A successful reply hands over its
// "Data" text; a failed reply or a transport error is logged as "Opps Something went wrong: ..." and
// handed to onFailure. Exactly one callback runs.
void CallBackendFunction(const std::string& functionName, const vb::Json& parameters,
                         std::function<void(const std::string& data)> onSuccess,
                         std::function<void(const PellowError&)> onFailure);

}  // namespace Pellow
