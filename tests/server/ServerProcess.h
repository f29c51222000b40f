#pragma once
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>
#include <sys/types.h>
#include <vector>

#include "server/testing/LocalServer.h"

namespace velbrook::server::testing {

// A velbrook-server in a process of its own on 127.0.0.1, port 0, in a fresh folder; ended by its
// pid with SIGTERM.
class ServerProcess {
public:
    // `folder` empty: a new temporary folder, removed with this object. The database is
    // folder/server.db.
    explicit ServerProcess(std::vector<std::string> args = {}, std::string folder = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // SIGTERM, then waits; returns the exit status.
    int Stop();
    int Port() const { return _port; }
    pid_t Pid() const { return _pid; }
    const std::string& Folder() const { return _folder; }
    // The folder is removed with this object, also when it was given.
    void OwnFolder() { _ownsFolder = true; }
    // The folder outlives this process (for a restart on the same database); the caller removes it.
    std::string KeepFolder() {
        _ownsFolder = false;
        return _folder;
    }
    // Everything the server wrote to its standard error (its request log).
    std::string Log() const;

private:
    pid_t _pid = -1;
    int _port = 0;
    std::string _folder;
    bool _ownsFolder = false;
};

struct Reply {
    int Status = 0;
    nlohmann::json Body;
};

// A plain HTTP client of the server's JSON protocol.
class Api {
public:
    explicit Api(int port);
    Reply Post(const std::string& path, const nlohmann::json& body, const std::string& token = {});
    Reply PostText(const std::string& path, const std::string& body, const std::string& token = {});
    Reply Get(const std::string& pathAndQuery, const std::string& token = {});
    Player Login(const std::string& deviceId, bool create = true);
    // A function's reply body (asserting the call itself went through).
    nlohmann::json Function(const Player& caller, const std::string& name, const nlohmann::json& params);
    // The game code of a refusal, or the backend code when there is no game code; 0 for success.
    static int Code(const nlohmann::json& reply);
    nlohmann::json Friends(const Player& player);
    // Makes the two friends through a request and its acceptance.
    void MakeFriends(const Player& a, const Player& b);

private:
    httplib::Client _client;
};

}  // namespace velbrook::server::testing
