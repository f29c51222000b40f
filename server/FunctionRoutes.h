#pragma once

namespace velbrook::server {

class GameServer;

// POST /v1/function/NAME: the game's backend functions, each answering the reply body the client
// reads; and the group and container calls beside them.
class FunctionRoutes {
public:
    static void Register(GameServer& server);
};

}  // namespace velbrook::server
