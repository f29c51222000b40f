#pragma once
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Brightloop::test {

// What a request looked like when it reached a loopback server.
struct SeenRequest {
    std::string method, target, path, body;
    httplib::Headers headers;
    std::chrono::steady_clock::time_point arrived;

    std::string Header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
    bool Has(const std::string& name) const { return headers.count(name) > 0; }
};

// The backend's own check, written apart from the kit's code: Base64 of HMAC-SHA256 without its last
// character.
inline std::string BackendSignature(const std::string& secret, const std::string& message) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &size);
    std::string b64(4 * ((size + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()), mac, static_cast<int>(size));
    b64.resize(static_cast<size_t>(n));
    b64.pop_back();
    return b64;
}

// A cpp-httplib server on 127.0.0.1 at a free port that records every request it is sent; a test adds
// its routes to `server` and reads `Seen()` (a request is listed once answered). Stopped with the test.
class LoopbackBackend {
public:
    LoopbackBackend() {
        // The arrival is taken before the body is read, the rest once the request has been answered.
        server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
            Arrival() = std::chrono::steady_clock::now();
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server.set_logger([this](const httplib::Request& req, const httplib::Response&) {
            std::lock_guard<std::mutex> lock(_mutex);
            _seen.push_back({req.method, req.target, req.path, req.body, req.headers, Arrival()});
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackBackend() {
        server.stop();
        thread.join();
    }
    LoopbackBackend(const LoopbackBackend&) = delete;
    LoopbackBackend& operator=(const LoopbackBackend&) = delete;

    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port); }
    std::string Url(const std::string& path) const { return Origin() + path; }
    std::vector<SeenRequest> Seen() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _seen;
    }
    size_t Count() const { return Seen().size(); }

    httplib::Server server;
    int port = 0;
    std::thread thread;

private:
    static std::chrono::steady_clock::time_point& Arrival() {
        thread_local std::chrono::steady_clock::time_point t;
        return t;
    }
    mutable std::mutex _mutex;
    std::vector<SeenRequest> _seen;
};

}  // namespace Brightloop::test
