#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace Brightloop {

// One remote value: nothing, an integer, a number, a boolean or a text. A registered default keeps
// the kind its registrant gave it; values from the backend are numbers, booleans or texts.
using BLRemoteValue = std::variant<std::monostate, int32_t, double, bool, std::string>;

}  // namespace Brightloop
