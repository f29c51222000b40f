#pragma once

namespace velbrook::server {

class GameServer;

// Logins, sessions, account information, entity objects and profiles, user data, inventory,
// reports, device links, title data and title files.
class AccountRoutes {
public:
    static void Register(GameServer& server);
};

}  // namespace velbrook::server
