#pragma once
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>
#include <sys/types.h>
#include <vector>

#include "server/testing/LocalServer.h"

namespace velbrook::bench {

// A velbrook-server in its own process for a load run: started on 127.0.0.1 port 0 in a fresh
// folder, its request log sent to a file there, ended by its pid.
class ServerUnderLoad {
public:
    explicit ServerUnderLoad(std::vector<std::string> args);
    ~ServerUnderLoad();
    int Port() const { return _port; }

private:
    pid_t _pid = -1;
    int _port = 0;
};

using Session = server::testing::Player;
using server::testing::Base64;
using server::testing::FriendChannel;

// One keep-alive connection of a load client.
class LoadClient {
public:
    explicit LoadClient(int port);
    // The reply's status (0 when the connection failed) and body.
    int Post(const std::string& path, const nlohmann::json& body, const std::string& token, nlohmann::json* reply = nullptr);
    int Get(const std::string& path, const std::string& token, nlohmann::json* reply = nullptr);
    Session Login(const std::string& deviceId);

private:
    httplib::Client _client;
};

// The value below which the given share (0..1) of the samples lie.
double Percentile(std::vector<double> samples, double share);

}  // namespace velbrook::bench
