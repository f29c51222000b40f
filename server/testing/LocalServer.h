#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

// What the server's tests and load benchmarks share to start a velbrook-server of their own and
// speak to it.
namespace velbrook::server::testing {

// A velbrook-server in a process of its own, listening on 127.0.0.1 at the port it names.
struct LaunchedServer {
    pid_t Pid = -1;
    int Port = 0;
};

// Starts `binary` on 127.0.0.1 port 0 with its database at folder/server.db and its standard error
// (its request log) appended to folder/server.log, plus `args`; returns once its first line names
// the port. Throws when it does not start, after ending the process.
LaunchedServer LaunchServer(const std::string& binary, const std::string& folder, const std::vector<std::string>& args);
// SIGTERM, then waits; returns the exit status.
int EndServer(pid_t pid);

struct Player {
    std::string MasterId;
    std::string TitleId;
    std::string Token;
};

// The channel the two friends share.
std::string FriendChannel(const Player& a, const Player& b);
// Standard Base64 with padding, as chat messages carry their text.
std::string Base64(const std::string& text);

}  // namespace velbrook::server::testing
