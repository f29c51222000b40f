#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vb::test {

// A program in a process of its own whose standard input and output the test holds: lines are
// written to it and read back with deadlines, and it is ended by its pid (never by name). Its
// standard error goes to a file (or nowhere). Dropping the object kills a program still running.
class PipedProgram {
public:
    using Clock = std::chrono::steady_clock;

    // argv[0] is the program's path; `stderrPath` empty: its standard error is dropped.
    explicit PipedProgram(const std::vector<std::string>& argv, const std::string& stderrPath = {}) {
        int in[2] = {-1, -1}, out[2] = {-1, -1};
        // Input over a socket pair: a write to a program that has gone fails (MSG_NOSIGNAL) instead of
        // raising SIGPIPE in the test.
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0) return;
        if (pipe2(out, O_CLOEXEC) != 0) {
            close(in[0]), close(in[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[1], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.empty() ? "/dev/null" : stderrPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        if (posix_spawn(&_pid, args[0], &actions, nullptr, args.data(), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[1]);
        close(out[1]);
        _in = in[0];
        _out = out[0];
    }
    ~PipedProgram() {
        if (_pid > 0 && _status < 0) {
            kill(_pid, SIGKILL);
            Reap(true);
        }
        if (_in >= 0) close(_in);
        if (_out >= 0) close(_out);
    }
    PipedProgram(const PipedProgram&) = delete;
    PipedProgram& operator=(const PipedProgram&) = delete;

    bool Started() const { return _pid > 0; }
    pid_t Pid() const { return _pid; }

    // One line to the program's standard input ("\n" added); false when it cannot take it.
    bool WriteLine(const std::string& line) {
        if (_in < 0) return false;
        std::string data = line + "\n";
        size_t sent = 0;
        while (sent < data.size()) {
            ssize_t n = send(_in, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }
    // Ends the program's input (it reads the end of its file).
    void CloseInput() {
        if (_in >= 0) close(_in);
        _in = -1;
    }

    // The next line of its standard output (without "\n"), or nothing when none comes in time or
    // the output ended.
    std::optional<std::string> ReadLine(std::chrono::milliseconds within) {
        const auto end = Clock::now() + within;
        for (;;) {
            if (auto nl = _buffer.find('\n'); nl != std::string::npos) {
                std::string line = _buffer.substr(0, nl);
                _buffer.erase(0, nl + 1);
                _lines.push_back(line);
                return line;
            }
            if (_out < 0) return std::nullopt;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0) return std::nullopt;
            pollfd p{_out, POLLIN, 0};
            int ready = poll(&p, 1, static_cast<int>(left));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) continue;
            char buf[4096];
            ssize_t n = read(_out, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                close(_out);
                _out = -1;
                continue;
            }
            _buffer.append(buf, static_cast<size_t>(n));
        }
    }
    // The first line from now on that `wanted` accepts (the others are read and kept in Lines()).
    std::optional<std::string> ReadLineWhere(const std::function<bool(const std::string&)>& wanted,
                                             std::chrono::milliseconds within) {
        const auto end = Clock::now() + within;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            auto line = ReadLine(left.count() > 0 ? left : std::chrono::milliseconds(0));
            if (!line) return std::nullopt;
            if (wanted(*line)) return line;
        }
    }
    // Every line read so far, oldest first.
    const std::vector<std::string>& Lines() const { return _lines; }

    // Waits for the program to end: its exit code, or minus the signal that ended it; past `within`
    // it is killed (SIGKILL) and -SIGKILL is the answer.
    int Wait(std::chrono::milliseconds within) {
        const auto end = Clock::now() + within;
        while (_status < 0 && Clock::now() < end) {
            if (Reap(false)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (_status < 0 && _pid > 0) {
            kill(_pid, SIGKILL);
            Reap(true);
            _killed = true;
        }
        return Code();
    }
    // Sends the signal to the program's pid (while it runs).
    void Signal(int sig) {
        if (_pid > 0 && _status < 0) kill(_pid, sig);
    }
    bool Killed() const { return _killed; }

private:
    bool Reap(bool block) {
        int status = 0;
        pid_t r = waitpid(_pid, &status, block ? 0 : WNOHANG);
        if (r != _pid) return false;
        _status = status;
        return true;
    }
    int Code() const {
        if (_status < 0) return -1;
        return WIFEXITED(_status) ? WEXITSTATUS(_status) : WIFSIGNALED(_status) ? -WTERMSIG(_status) : -1;
    }

    pid_t _pid = -1;
    int _in = -1, _out = -1;
    int _status = -1;
    bool _killed = false;
    std::string _buffer;
    std::vector<std::string> _lines;
};

}  // namespace vb::test
