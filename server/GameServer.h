#pragma once
#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "server/RequestContext.h"
#include "server/ServerState.h"

namespace httplib {
class Server;
struct Response;
}  // namespace httplib

namespace velbrook::server {

// The HTTP side: routes, session checks, body limits, the request log. Each JSON route runs in one
// database transaction; a refusal rolls it back.
class GameServer {
public:
    enum class Access { Public, Session };
    using Handler = std::function<nlohmann::json(RequestContext&)>;

    explicit GameServer(const ServerOptions& options);
    ~GameServer();

    // Binds, prints "listening on HOST:PORT" and serves until Stop(). False when it cannot bind.
    bool Run();
    // Stops accepting, turns new requests away and wakes held polls; requests under way finish.
    void Stop();
    // Requests being handled now.
    int ActiveRequests() const { return _active.load(); }

    // A JSON POST route. `write` takes the database's write lock for the whole request.
    void Post(const std::string& pattern, Access access, bool write, Handler handler);
    // A public route that writes, then builds its answer beside other readers: `write` on the write
    // queue, `answer` in a read transaction after it has committed.
    void PostWriteThenRead(const std::string& pattern, Handler write,
                           std::function<nlohmann::json(RequestContext&, nlohmann::json)> answer);
    // A session route whose checks run beside other readers: `check` in a read transaction, then
    // `apply` with no transaction open, to write as it sees fit.
    void PostChecked(const std::string& pattern, Handler check, std::function<nlohmann::json(RequestContext&, nlohmann::json)> apply);
    httplib::Server& Http() { return *_http; }
    ServerState& State() { return _state; }

    // The caller's master id from the request's bearer token, or 401. Holds no lock itself.
    static void Authenticate(RequestContext& context);
    static void ReplyError(httplib::Response& response, int status, int errorCode, const std::string& name,
                           const std::string& message);
    static void ReplyJson(httplib::Response& response, const nlohmann::json& body);

private:
    // Runs a route's work; a refusal it throws becomes its error reply, a bad body 400, anything else 500.
    static void ReplyGuarded(httplib::Response& response, const std::function<void()>& route);
    void Log(const std::string& method, const std::string& path, int status, double milliseconds);

    ServerState _state;
    std::unique_ptr<httplib::Server> _http;
    std::atomic<int> _heldPolls {0};
    std::atomic<int> _active {0};
    std::atomic<bool> _stopping {false};
    int _listenSocket = -1;
    std::mutex _logMutex;
    friend class MessagingRoutes;
};

}  // namespace velbrook::server
