#include "bench/server/ServerLoad.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace velbrook::bench {

ServerUnderLoad::ServerUnderLoad(std::vector<std::string> args) {
    char pattern[] = "/tmp/vb-server-bench-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    std::string folder = pattern;
    std::vector<std::string> argv = {VB_SERVER_BIN, "--db", folder + "/server.db", "--listen", "127.0.0.1:0"};
    argv.insert(argv.end(), args.begin(), args.end());
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe");
    _pid = fork();
    if (_pid == 0) {
        dup2(out[1], 1);
        int err = open((folder + "/server.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(err, 2);
        close(out[0]);
        std::vector<char*> raw;
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        execv(raw[0], raw.data());
        _exit(127);
    }
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
    close(out[0]);
    auto colon = line.rfind(':');
    if (line.rfind("listening on", 0) != 0 || colon == std::string::npos) throw std::runtime_error("no server: " + line);
    _port = std::stoi(line.substr(colon + 1));
}

ServerUnderLoad::~ServerUnderLoad() {
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    int status = 0;
    waitpid(_pid, &status, 0);
}

LoadClient::LoadClient(int port) : _client("127.0.0.1", port) {
    _client.set_keep_alive(true);
    _client.set_tcp_nodelay(true);
    _client.set_read_timeout(40, 0);
    _client.set_connection_timeout(10, 0);
}

namespace {
int Finish(const httplib::Result& result, nlohmann::json* reply) {
    if (!result) return 0;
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
    size_t index = std::min(samples.size() - 1, static_cast<size_t>(share * double(samples.size())));
    return samples[index];
}

std::string Base64(const std::string& text) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < text.size(); i += 3) {
        uint32_t n = (uint8_t(text[i]) << 16) | (uint8_t(text[i + 1]) << 8) | uint8_t(text[i + 2]);
        for (int k = 3; k >= 0; --k) out.push_back(table[(n >> (6 * k)) & 63]);
    }
    if (text.size() - i == 1) {
        uint32_t n = uint8_t(text[i]) << 16;
        out += std::string {table[n >> 18], table[(n >> 12) & 63], '=', '='};
    } else if (text.size() - i == 2) {
        uint32_t n = (uint8_t(text[i]) << 16) | (uint8_t(text[i + 1]) << 8);
        out += std::string {table[n >> 18], table[(n >> 12) & 63], table[(n >> 6) & 63], '='};
    }
    return out;
}

std::string FriendChannel(const Session& a, const Session& b) {
    return a.MasterId < b.MasterId ? "friend-" + a.MasterId + "-" + b.MasterId : "friend-" + b.MasterId + "-" + a.MasterId;
}

}  // namespace velbrook::bench
