#pragma once
#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Velbrook {

// Lines from a file descriptor (the driver's standard input), read on a thread of its own so that
// the frame loop never waits for them. A line longer than `maxBytes` is handed over cut to
// maxBytes + 1 bytes, so that its reader can refuse it; a final line without its newline counts.
// At most cMaxWaitingLines lines wait to be taken.
class DriveInput {
public:
    // Lines read and not taken; the reading waits while this many are.
    static constexpr size_t cMaxWaitingLines = 256;

    DriveInput(int fd, size_t maxBytes);
    ~DriveInput();
    DriveInput(const DriveInput&) = delete;
    DriveInput& operator=(const DriveInput&) = delete;

    // The next whole line (without its "\n" or "\r\n"), if one has come.
    std::optional<std::string> Next();
    // True once the input has ended (or failed) and every line was taken.
    bool Ended();

private:
    void Read();
    void Hand(std::string line);

    int _fd;
    size_t _maxBytes;
    std::mutex _mutex;
    std::deque<std::string> _lines;
    bool _ended = false;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

}  // namespace Velbrook
