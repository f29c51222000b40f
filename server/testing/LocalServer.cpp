/*
 * Starts a server as a child process and learns its port from the first line of its output, read
 * through a pipe. LaunchServer returns the process id that the caller later passes to EndServer,
 * which stops the child and reaps it. The remaining helpers build channel names and encode message
 * text.
 */
#include "server/testing/LocalServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

namespace velbrook::server::testing {

LaunchedServer LaunchServer(const std::string& binary, const std::string& folder, const std::vector<std::string>& args) {
    // Port 0 lets the system choose a free port, so several servers can run side by side.
    std::vector<std::string> argv = {binary, "--db", folder + "/server.db", "--listen", "127.0.0.1:0"};
    argv.insert(argv.end(), args.begin(), args.end());
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe");
    LaunchedServer server;
    server.Pid = fork();
    if (server.Pid == 0) {
        dup2(out[1], 1);
        int err = open((folder + "/server.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        dup2(err, 2);
        close(out[0]);
        std::vector<char*> raw;
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        // execv returns only on failure; _exit then ends the child without running the exit
        // handlers copied from the parent.
        execv(raw[0], raw.data());
        _exit(127);
    }
    // With the parent's write end closed, the read loop sees end of file if the child dies before
    // printing a line.
    close(out[1]);
    // The first line names the port.
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
    close(out[0]);
    auto colon = line.rfind(':');
    if (line.rfind("listening on 127.0.0.1:", 0) != 0 || colon == std::string::npos) {
        EndServer(server.Pid);
        throw std::runtime_error("the server did not start: " + line);
    }
    server.Port = std::stoi(line.substr(colon + 1));
    return server;
}

int EndServer(pid_t pid) {
    // A failed fork leaves -1, and kill(-1) would signal every process the user may signal.
    if (pid <= 0) return -1;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

std::string FriendChannel(const Player& a, const Player& b) {
    // The smaller id comes first, so both friends get the same name whichever way round they are
    // passed.
    return a.MasterId < b.MasterId ? "friend-" + a.MasterId + "-" + b.MasterId : "friend-" + b.MasterId + "-" + a.MasterId;
}

std::string Base64(const std::string& text) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < text.size(); i += 3) {
        uint32_t n = (uint8_t(text[i]) << 16) | (uint8_t(text[i + 1]) << 8) | uint8_t(text[i + 2]);
        for (int k = 3; k >= 0; --k) out.push_back(table[(n >> (6 * k)) & 63]);
    }
    // One byte left gives two characters and "==", two give three and "=": "Ma" becomes "TWE=".
    if (text.size() - i == 1) {
        uint32_t n = uint8_t(text[i]) << 16;
        out += std::string {table[n >> 18], table[(n >> 12) & 63], '=', '='};
    } else if (text.size() - i == 2) {
        uint32_t n = (uint8_t(text[i]) << 16) | (uint8_t(text[i + 1]) << 8);
        out += std::string {table[n >> 18], table[(n >> 12) & 63], table[(n >> 6) & 63], '='};
    }
    return out;
}

}  // namespace velbrook::server::testing
