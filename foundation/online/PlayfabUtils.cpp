/*
 * Turns a backend error code into display text: two codes have fixed sentences, and the rest get a
 * text built from the code's enum name.
 */
#include "foundation/online/PlayfabUtils.h"

namespace Pellow {

std::string PlayfabUtils::ErrorMessageFromCode(vb::hosted::BackendErrorCode code) {
    using vb::hosted::BackendErrorCode;
    if (code == BackendErrorCode::AccountNotFound) return "No account with that name has been found";
    if (code == BackendErrorCode::UsersAlreadyFriends) return "You are already friends with this user";
    const std::string name = vb::EnumToString(code);
    return "Error '" + name + "' \n code " + name;
}

}  // namespace Pellow
