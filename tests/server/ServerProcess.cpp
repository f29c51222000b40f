#include "tests/server/ServerProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace velbrook::server::testing {

ServerProcess::ServerProcess(std::vector<std::string> args, std::string folder) : _folder(std::move(folder)) {
    if (_folder.empty()) {
        char pattern[] = "/tmp/vb-server-test-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
        _folder = pattern;
        _ownsFolder = true;
    }
    std::vector<std::string> argv = {VB_SERVER_BIN, "--db", _folder + "/server.db", "--listen", "127.0.0.1:0"};
    argv.insert(argv.end(), args.begin(), args.end());
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe");
    _pid = fork();
    if (_pid == 0) {
        dup2(out[1], 1);
        int err = open((_folder + "/server.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        dup2(err, 2);
        close(out[0]);
        std::vector<char*> raw;
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        execv(raw[0], raw.data());
        _exit(127);
    }
    close(out[1]);
    // The first line names the port.
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
    close(out[0]);
    auto colon = line.rfind(':');
    if (line.rfind("listening on 127.0.0.1:", 0) != 0 || colon == std::string::npos) {
        Stop();
        throw std::runtime_error("the server did not start: " + line);
    }
    _port = std::stoi(line.substr(colon + 1));
}

ServerProcess::~ServerProcess() {
    Stop();
    if (_ownsFolder) std::filesystem::remove_all(_folder);
}

int ServerProcess::Stop() {
    if (_pid <= 0) return -1;
    kill(_pid, SIGTERM);
    int status = 0;
    waitpid(_pid, &status, 0);
    _pid = -1;
    return status;
}

std::string ServerProcess::Log() const {
    std::ifstream file(_folder + "/server.log");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

Api::Api(int port) : _client("127.0.0.1", port) {
    _client.set_read_timeout(30, 0);
    _client.set_keep_alive(true);
    _client.set_tcp_nodelay(true);
}

namespace {
Reply ToReply(const httplib::Result& result) {
    Reply reply;
    if (!result) return reply;
    reply.Status = result->status;
    reply.Body = nlohmann::json::parse(result->body, nullptr, false);
    if (reply.Body.is_discarded()) reply.Body = result->body;
    return reply;
}

httplib::Headers Auth(const std::string& token) {
    if (token.empty()) return {};
    return {{"Authorization", "Bearer " + token}};
}
}  // namespace

Reply Api::PostText(const std::string& path, const std::string& body, const std::string& token) {
    return ToReply(_client.Post(path.c_str(), Auth(token), body, "application/json"));
}

Reply Api::Post(const std::string& path, const nlohmann::json& body, const std::string& token) {
    return PostText(path, body.dump(), token);
}

Reply Api::Get(const std::string& pathAndQuery, const std::string& token) {
    return ToReply(_client.Get(pathAndQuery.c_str(), Auth(token)));
}

Player Api::Login(const std::string& deviceId, bool create) {
    auto reply = Post("/v1/login", {{"deviceId", deviceId}, {"createAccount", create}});
    if (reply.Status != 200) return {};
    return {reply.Body["playFabId"], reply.Body["entity"]["id"], reply.Body["sessionToken"]};
}

nlohmann::json Api::Function(const Player& caller, const std::string& name, const nlohmann::json& params) {
    auto reply = Post("/v1/function/" + name, params, caller.Token);
    EXPECT_EQ(reply.Status, 200) << name << ": " << reply.Body.dump();
    return reply.Body;
}

int Api::Code(const nlohmann::json& reply) {
    if (reply.value("success", false)) return 0;
    if (reply.contains("pellowErrorCode") && reply["pellowErrorCode"].is_number()) return reply["pellowErrorCode"];
    if (reply.contains("playFabErrorCode") && reply["playFabErrorCode"].is_number()) return reply["playFabErrorCode"];
    return -1;
}

nlohmann::json Api::Friends(const Player& player) {
    return Post("/v1/friends/list", nlohmann::json::object(), player.Token).Body["friends"];
}

void Api::MakeFriends(const Player& a, const Player& b) {
    EXPECT_EQ(Code(Function(a, "SendFriendRequest", {{"friendPlayFabId", b.MasterId}})), 0);
    EXPECT_EQ(Code(Function(b, "AcceptFriendRequest", {{"friendPlayFabId", a.MasterId}})), 0);
}

std::string FriendChannel(const Player& a, const Player& b) {
    return a.MasterId < b.MasterId ? "friend-" + a.MasterId + "-" + b.MasterId : "friend-" + b.MasterId + "-" + a.MasterId;
}

}  // namespace velbrook::server::testing
