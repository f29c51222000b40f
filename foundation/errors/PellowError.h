#pragma once
#include <optional>
#include <string>

#include "foundation/errors/PellowErrorCode.h"
#include "hosted/BackendError.h"

namespace Pellow {

// The error every remote operation hands to its failure callback: a game code, or a code of the hosted
// backend itself, with an optional message. When both codes are set the game code decides the texts.
class PellowError {
public:
    PellowError() = default;
    explicit PellowError(::Pellow::PellowErrorCode code) : PellowErrorCode(code) {}
    PellowError(::Pellow::PellowErrorCode code, std::string message)
        : PellowErrorCode(code), ErrorMessage(std::move(message)) {}
    PellowError(vb::hosted::BackendErrorCode code, std::string message)
        : BackendErrorCode(code), ErrorMessage(std::move(message)) {}
    explicit PellowError(const vb::hosted::BackendError& error)
        : BackendErrorCode(error.Error), ErrorMessage(error.ErrorMessage) {}

    // For the player: "tc-<game code>", "pf-<backend code>" or "noerror".
    std::string PrettyErrorCode() const;
    // For logs.
    std::string ToString() const;

    std::optional<::Pellow::PellowErrorCode> PellowErrorCode;
    std::optional<vb::hosted::BackendErrorCode> BackendErrorCode;
    std::optional<std::string> ErrorMessage;
};

}  // namespace Pellow
