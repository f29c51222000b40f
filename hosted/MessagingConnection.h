#pragma once
#include <string>

namespace vb::hosted {

// What the messaging client needs of a backend login: the server's address, the identity the service
// knows the player by, and the session token that is its only credential.
struct MessagingConnection {
    std::string BaseUrl;         // "http://127.0.0.1:PORT", without a trailing "/v1"
    std::string MasterPlayerId;  // the client's identity
    std::string SessionToken;    // sent as a bearer token only; never logged
};

}  // namespace vb::hosted
