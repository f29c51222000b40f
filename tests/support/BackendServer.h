#pragma once
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/web/WebClient.h"
#include "server/testing/LocalServer.h"

namespace vb::test {

// A velbrook-server in a process of its own on 127.0.0.1 (port 0) over a fresh folder, ended with
// this object (the folder too, unless kept for a restart).
class BackendServer {
public:
    // `folder` empty: a new temporary one. Extra arguments go to the server as given.
    explicit BackendServer(std::vector<std::string> args = {}, std::string folder = {}) : _folder(std::move(folder)) {
        if (_folder.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / "vb-backend-XXXXXX").string();
            _folder = mkdtemp(pattern.data());
            _owns = true;
        }
        auto launched = velbrook::server::testing::LaunchServer(VB_SERVER_BIN, _folder, args);
        _pid = launched.Pid;
        _port = launched.Port;
    }
    ~BackendServer() {
        Stop();
        if (_owns) std::filesystem::remove_all(_folder);
    }
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    int Stop() {
        const int status = _pid > 0 ? velbrook::server::testing::EndServer(_pid) : -1;
        _pid = -1;
        return status;
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }
    const std::string& Folder() const { return _folder; }
    // The folder outlives this server; the caller removes it (or hands it to the next server).
    std::string KeepFolder() {
        _owns = false;
        return _folder;
    }
    void OwnFolder() { _owns = true; }
    // What the server logged (one line per request).
    std::string Log() const {
        std::ifstream in(_folder + "/server.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Writes a file into the folder and returns its path (title data, content).
    static std::string Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

private:
    std::string _folder;
    bool _owns = false;
    pid_t _pid = -1;
    int _port = 0;
};

// Delivers web replies (as the engine does each frame) until `done` says so, for at most `seconds`.
inline bool PumpUntil(const std::function<bool()>& done, double seconds = 10.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        WebClient::DeliverFinished();
    }
    return true;
}

}  // namespace vb::test
