#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace httplib {
struct Request;
}

namespace velbrook::server {

class Database;
class ServerState;

// One request while its handler runs inside its transaction. The caller's ids come from the
// session token alone, never from the body.
struct RequestContext {
    Database& Db;
    ServerState& State;
    const httplib::Request& Http;
    nlohmann::json Body;
    std::string MasterId;
    std::string TitleId;
    // Players whose held polls should look again once the transaction has committed.
    std::vector<std::string> Wake;
};

}  // namespace velbrook::server
