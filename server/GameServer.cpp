/*
 * Configures the HTTP library, then wraps route handlers in shared steps for parsing, database
 * work and replies. The constructor registers the routes, after which Run() binds and serves until
 * Stop(). The Post wrappers parse the body first, run handlers in a transaction or on the write
 * queue, and pass through ReplyGuarded, which turns exceptions into error replies. Post and
 * PostChecked wake held polls only once the work has succeeded. The pre-routing hook and the
 * logger share thread-local values to time and count each request.
 */
#include "server/GameServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>

#include "server/AccountRoutes.h"
#include "server/FunctionRoutes.h"
#include "server/GrowingThreadPool.h"
#include "server/HttpError.h"
#include "server/JsonBody.h"
#include "server/MessagingRoutes.h"
#include "server/Players.h"
#include "server/Sessions.h"

namespace velbrook::server {

namespace {
constexpr size_t cBodyLimit = 64 * 1024;
// Thread-local because one thread carries a request from the pre-routing hook, which sets this, to
// the logger, which reads it.
thread_local std::chrono::steady_clock::time_point tRequestStart;
}  // namespace

// A request counts as under way from its routing to its log line, so that a stop waits for both.
thread_local bool tCounted = false;

GameServer::GameServer(const ServerOptions& options) : _state(options), _http(std::make_unique<httplib::Server>()) {
    // OR IGNORE lets a restart with the same referrals pass over rows that already exist.
    for (auto& [referrer, referred] : options.Referrals)
        _state.Db.Exec("INSERT OR IGNORE INTO referrals(referrer, referred) VALUES(?, ?)", {referrer, referred});

    // Ordinary calls and held polls each have their own threads, so polls never starve calls; the
    // threads start as connections need them.
    size_t threads = static_cast<size_t>(options.Workers + options.PollSlots);
    // The limit is the sum of both settings: 8 workers and 200 poll slots allow 208 threads. The
    // library owns the pool it is handed and deletes it.
    _http->new_task_queue = [threads] { return new GrowingThreadPool(threads); };
    _http->set_payload_max_length(cBodyLimit);
    // Headers and body go out in separate writes: without this each reply waits for a delayed ACK.
    _http->set_tcp_nodelay(true);
    // The library listens with a backlog of 5, which drops connections when many clients start at
    // once: keep the listening socket and give it a deep one once it is bound.
    _http->set_socket_options([this](int sock) {
        // Setting a callback replaces the library's own socket options, so they are applied here
        // by hand.
        httplib::default_socket_options(sock);
        _listenSocket = sock;
    });
    _http->set_keep_alive_max_count(100000);
    // An idle connection holds a worker: it is let go after a few seconds.
    _http->set_keep_alive_timeout(5);
    _http->set_read_timeout(30, 0);
    _http->set_write_timeout(30, 0);
    _http->set_pre_routing_handler([this](const httplib::Request&, httplib::Response& response) {
        tRequestStart = std::chrono::steady_clock::now();
        // Counted before _stopping is read, so a request that gets past that check already shows
        // in ActiveRequests().
        if (!tCounted) _active.fetch_add(1);
        tCounted = true;
        if (_stopping) {
            ReplyError(response, 503, 3, "ServiceUnavailable", "The server is stopping");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    _http->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tRequestStart).count();
        // The path only: no query, header or body reaches the log.
        Log(request.method, request.path, response.status, ms);
        // The flag pairs this with the increment above: a request logged without having reached
        // the hook must not lower the count.
        if (tCounted) _active.fetch_sub(1);
        tCounted = false;
    });
    // Fills in only replies that have no body yet, so errors written by ReplyError keep their own
    // code and message. An unknown path becomes 404 with code 1071; a body over cBodyLimit becomes
    // 413 with code 1000.
    _http->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return;
        const char* name = response.status == 404 ? "NotFound" : response.status == 413 ? "TooLarge" : "Error";
        ReplyError(response, response.status, response.status == 404 ? 1071 : 1000, name, name);
    });

    _http->Get("/v1/ping", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("velbrook-ok", "text/plain");
    });
    AccountRoutes::Register(*this);
    FunctionRoutes::Register(*this);
    MessagingRoutes::Register(*this);
}

// Defined here because the header only forward-declares httplib::Server, and unique_ptr needs the
// complete type to delete it.
GameServer::~GameServer() = default;

void GameServer::Log(const std::string& method, const std::string& path, int status, double milliseconds) {
    if (_state.Options.Quiet) return;
    // Request threads log concurrently; the lock is skipped altogether when the server is quiet.
    std::lock_guard lock(_logMutex);
    std::fprintf(stderr, "%s %s %d %.2fms\n", method.c_str(), path.c_str(), status, milliseconds);
}

void GameServer::ReplyError(httplib::Response& response, int status, int errorCode, const std::string& name,
                            const std::string& message) {
    response.status = status;
    nlohmann::json body = {{"code", status}, {"status", name}, {"error", name}, {"errorCode", errorCode},
                           {"errorMessage", message}};
    response.set_content(body.dump(), "application/json");
}

void GameServer::ReplyJson(httplib::Response& response, const nlohmann::json& body) {
    response.status = 200;
    // Invalid UTF-8 is replaced rather than thrown on: a throw here would reach ReplyGuarded and
    // answer 400 although the transaction had already committed.
    response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

// The specific handlers must stay ahead of std::exception, which is a base of both and would turn
// each refusal into a 500.
void GameServer::ReplyGuarded(httplib::Response& response, const std::function<void()>& route) {
    try {
        route();
    } catch (const HttpError& error) {
        ReplyError(response, error.Status, error.ErrorCode, error.Name, error.what());
    } catch (const nlohmann::json::exception&) {
        ReplyError(response, 400, 1000, "InvalidParams", "The body has a member of the wrong type");
    } catch (const std::exception&) {
        ReplyError(response, 500, 1, "InternalError", "The server could not complete the request");
    }
}

// Queries the database, so callers open their transaction first. The prefix match is
// case-sensitive, and a bare "Bearer " of 7 characters is refused before any lookup, since at
// least one token character must follow.
void GameServer::Authenticate(RequestContext& context) {
    const std::string& header = context.Http.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    if (header.size() <= prefix.size() || header.compare(0, prefix.size(), prefix) != 0) throw HttpError::Unauthorized();
    auto caller = Sessions::Verify(context.Db, header.substr(prefix.size()));
    if (!caller) throw HttpError::Unauthorized();
    context.MasterId = caller->first;
    context.TitleId = caller->second;
}

void GameServer::Post(const std::string& pattern, Access access, bool write, Handler handler) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. It is worked out once, at registration.
    bool messaging = pattern.rfind("/v1/msg/", 0) == 0;
    _http->Post(pattern, [this, access, write, messaging, handler](const httplib::Request& request,
                                                                  httplib::Response& response) {
        ReplyGuarded(response, [&] {
            // Exactly 4096 bytes still passes; 4097 is refused with 413 before the body is parsed.
            if (messaging && request.body.size() > 4096) throw HttpError::TooLarge();
            RequestContext context {_state.Db, _state, request, JsonBody::Parse(request.body), {}, {}, {}};
            nlohmann::json reply;
            std::unique_lock writeLock(_state.Db.WriteMutex(), std::try_to_lock);
            if (write && writeLock.owns_lock()) {
                // Nobody else is writing: no batch to wait for.
                Transaction transaction(_state.Db, std::move(writeLock));
                // The session check shares the handler's transaction, so both see the same state,
                // and a refusal leaves without Commit() and rolls back.
                if (access == Access::Session) Authenticate(context);
                reply = handler(context);
                transaction.Commit();
            } else if (write) {
                // Writers share batches on the write queue's thread.
                _state.Writes.Run([&] {
                    if (access == Access::Session) Authenticate(context);
                    reply = handler(context);
                });
            } else {
                Transaction transaction(_state.Db, false);
                if (access == Access::Session) Authenticate(context);
                reply = handler(context);
                transaction.Commit();
            }
            // Must follow the commit: a poll woken earlier would look before the new rows are
            // visible. A route that throws skips it.
            _state.Waiters.Wake(context.Wake);
            ReplyJson(response, reply);
        });
    });
}

void GameServer::PostWriteThenRead(const std::string& pattern, Handler write,
                                   std::function<nlohmann::json(RequestContext&, nlohmann::json)> answer) {
    _http->Post(pattern, [this, write, answer](const httplib::Request& request, httplib::Response& response) {
        ReplyGuarded(response, [&] {
            RequestContext context {_state.Db, _state, request, JsonBody::Parse(request.body), {}, {}, {}};
            nlohmann::json written, reply;
            // The lambda fills a local by reference, so the code below depends on Run() returning
            // only after the write is done.
            _state.Writes.Run([&] { written = write(context); });
            {
                Transaction transaction(_state.Db, false);
                reply = answer(context, std::move(written));
                transaction.Commit();
            }
            ReplyJson(response, reply);
        });
    });
}

void GameServer::PostChecked(const std::string& pattern, Handler check,
                             std::function<nlohmann::json(RequestContext&, nlohmann::json)> apply) {
    _http->Post(pattern, [this, check, apply](const httplib::Request& request, httplib::Response& response) {
        ReplyGuarded(response, [&] {
            if (request.body.size() > 4096) throw HttpError::TooLarge();
            RequestContext context {_state.Db, _state, request, JsonBody::Parse(request.body), {}, {}, {}};
            nlohmann::json plan, reply;
            {
                // The read transaction closes before `apply` runs, so other writers may commit in
                // between and the plan can be out of date by then.
                Transaction transaction(_state.Db, false);
                Authenticate(context);
                plan = check(context);
                transaction.Commit();
            }
            reply = apply(context, std::move(plan));
            _state.Waiters.Wake(context.Wake);
            ReplyJson(response, reply);
        });
    });
}

bool GameServer::Run() {
    int port = _state.Options.ListenPort;
    const std::string& host = _state.Options.ListenHost;
    if (port == 0) {
        port = _http->bind_to_any_port(host);
        if (port <= 0) return false;
    } else if (!_http->bind_to_port(host, port)) {
        return false;
    }
    // A second listen() on a socket that already listens just changes its backlog.
    if (_listenSocket >= 0) ::listen(_listenSocket, 4096);
    // Uses the port actually bound, which matters when port 0 asked the system to choose, and is
    // set before any request is served.
    _state.BaseUrl = "http://" + host + ":" + std::to_string(port);
    std::printf("listening on %s:%d\n", host.c_str(), port);
    // Output to a pipe is buffered, and the next call blocks until the server stops, so a waiting
    // parent process would not see the line without this flush.
    std::fflush(stdout);
    return _http->listen_after_bind();
}

// The flag goes up first, so clients whose polls are woken next are turned away if they ask again.
// Polls left asleep would keep their threads busy and delay the return of Run().
void GameServer::Stop() {
    _stopping = true;
    _state.Waiters.Shutdown();
    _http->stop();
}

}  // namespace velbrook::server
