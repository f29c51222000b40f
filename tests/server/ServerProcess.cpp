/*
 * Runs a server process for a test and speaks its JSON protocol over HTTP. The constructor
 * launches the binary in a folder and keeps the pid and port, and the destructor ends the process
 * before the folder goes. Requests pass through ToReply, which turns a missing response or a
 * non-JSON body into a plain Reply. Login supplies the Player whose token Function and Friends
 * send along.
 */
#include "tests/server/ServerProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace velbrook::server::testing {

ServerProcess::ServerProcess(std::vector<std::string> args, std::string folder) : _folder(std::move(folder)) {
    if (_folder.empty()) {
        // A writable array, because mkdtemp replaces the X's in place with the name it made.
        char pattern[] = "/tmp/vb-server-test-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
        _folder = pattern;
        _ownsFolder = true;
    }
    LaunchedServer server = LaunchServer(VB_SERVER_BIN, _folder, args);
    _pid = server.Pid;
    _port = server.Port;
}

ServerProcess::~ServerProcess() {
    // The process has to end before its folder is deleted, or it could still be writing there.
    Stop();
    if (_ownsFolder) std::filesystem::remove_all(_folder);
}

int ServerProcess::Stop() {
    int status = EndServer(_pid);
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
    // Without a response the status stays 0 and the body null, which tells a failed connection
    // from an HTTP refusal.
    if (!result) return reply;
    reply.Status = result->status;
    // The false turns off parse exceptions: a body such as oops is discarded by the parser and
    // kept as the JSON string "oops".
    reply.Body = nlohmann::json::parse(result->body, nullptr, false);
    if (reply.Body.is_discarded()) reply.Body = result->body;
    return reply;
}

httplib::Headers Auth(const std::string& token) {
    if (token.empty()) return {};
    return {{"Authorization", "Bearer " + token}};
}
}  // namespace

// Sends the body exactly as given, so a test can also post malformed JSON.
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
    // EXPECT records the failure but does not stop, so the caller still gets the body of a refused
    // call.
    EXPECT_EQ(reply.Status, 200) << name << ": " << reply.Body.dump();
    return reply.Body;
}

// The order decides: success false with pellowErrorCode 7 and playFabErrorCode 1000 gives 7, and
// -1 means that neither is a number. The reply must be a JSON object, as value() throws on other
// types.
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
    // The request comes first because b's acceptance answers it; each side names the other's id.
    EXPECT_EQ(Code(Function(a, "SendFriendRequest", {{"friendPlayFabId", b.MasterId}})), 0);
    EXPECT_EQ(Code(Function(b, "AcceptFriendRequest", {{"friendPlayFabId", a.MasterId}})), 0);
}

}  // namespace velbrook::server::testing
