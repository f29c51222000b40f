#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "foundation/errors/PellowErrorCode.h"

namespace velbrook::server {

// The body every game function answers. A game code goes with "playFabErrorCode": null, because a
// client reads a missing backend code as code 1, which would replace the game code.
class FunctionReply {
public:
    static nlohmann::json Success(const std::string& data = {}, int64_t hardCurrencyAwarded = 0) {
        return {{"success", true}, {"pellowErrorCode", nullptr}, {"playFabErrorCode", nullptr},
                {"errorMessage", nullptr}, {"data", data}, {"hardCurrencyAwarded", hardCurrencyAwarded}};
    }
    static nlohmann::json GameError(Pellow::PellowErrorCode code, const std::string& message) {
        return {{"success", false}, {"pellowErrorCode", static_cast<int>(code)}, {"playFabErrorCode", nullptr},
                {"errorMessage", message}, {"data", nullptr}, {"hardCurrencyAwarded", 0}};
    }
    static nlohmann::json BackendError(int code, const std::string& message) {
        return {{"success", false}, {"pellowErrorCode", nullptr}, {"playFabErrorCode", code},
                {"errorMessage", message}, {"data", nullptr}, {"hardCurrencyAwarded", 0}};
    }
    static constexpr int AccountNotFound = 1001;
    static constexpr int InvalidParams = 1000;
    static constexpr int NameNotAvailable = 1058;
};

}  // namespace velbrook::server
