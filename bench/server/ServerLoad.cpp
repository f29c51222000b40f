/*
 * Starts a server process for a load run and talks to it over one persistent HTTP connection per
 * client. Post and Get pass their results through Finish, so a caller sees status 0 when no reply
 * came and the HTTP status otherwise. Login builds on Post and throws on anything but 200.
 */
#include "bench/server/ServerLoad.h"

#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace velbrook::bench {

ServerUnderLoad::ServerUnderLoad(std::vector<std::string> args) {
    // mkdtemp writes the real folder name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/vb-server-bench-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    server::testing::LaunchedServer server = server::testing::LaunchServer(VB_SERVER_BIN, pattern, args);
    _pid = server.Pid;
    _port = server.Port;
}

ServerUnderLoad::~ServerUnderLoad() { server::testing::EndServer(_pid); }

LoadClient::LoadClient(int port) : _client("127.0.0.1", port) {
    _client.set_keep_alive(true);
    _client.set_tcp_nodelay(true);
    // Has to outlast the server's hold on an idle poll, or a quiet wait would come back as status
    // 0.
    _client.set_read_timeout(40, 0);
    _client.set_connection_timeout(10, 0);
}

namespace {
int Finish(const httplib::Result& result, nlohmann::json* reply) {
    if (!result) return 0;
    // With exceptions off, a body that is not JSON becomes a discarded value and the status is
    // still returned.
    if (reply) *reply = nlohmann::json::parse(result->body, nullptr, false);
    return result->status;
}
}  // namespace

int LoadClient::Post(const std::string& path, const nlohmann::json& body, const std::string& token, nlohmann::json* reply) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    return Finish(_client.Post(path.c_str(), headers, body.dump(), "application/json"), reply);
}

int LoadClient::Get(const std::string& path, const std::string& token, nlohmann::json* reply) {
    httplib::Headers headers {{"Authorization", "Bearer " + token}};
    return Finish(_client.Get(path.c_str(), headers), reply);
}

Session LoadClient::Login(const std::string& deviceId) {
    nlohmann::json reply;
    if (Post("/v1/login", {{"deviceId", deviceId}, {"createAccount", true}}, {}, &reply) != 200)
        throw std::runtime_error("login failed");
    return {reply["playFabId"], reply["entity"]["id"], reply["sessionToken"]};
}

double Percentile(std::vector<double> samples, double share) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    // Of 10 samples, share 0.5 picks index 5; share 1.0 gives 10, clamped to 9, the maximum.
    size_t index = std::min(samples.size() - 1, static_cast<size_t>(share * double(samples.size())));
    return samples[index];
}

}  // namespace velbrook::bench
