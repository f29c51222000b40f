#pragma once

namespace velbrook::server {

class GameServer;

// Messaging under /v1/msg: subscribe, leave, publish, signal, history, counts and the held poll.
class MessagingRoutes {
public:
    static void Register(GameServer& server);
};

}  // namespace velbrook::server
