#include "app/src/DriveInput.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace Velbrook {

DriveInput::DriveInput(int fd, size_t maxBytes) : _fd(fd), _maxBytes(maxBytes) {
    _thread = std::thread([this] { Read(); });
}

DriveInput::~DriveInput() {
    _stop = true;
    if (_thread.joinable()) _thread.join();
}

std::optional<std::string> DriveInput::Next() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_lines.empty()) return std::nullopt;
    std::string line = std::move(_lines.front());
    _lines.pop_front();
    return line;
}

bool DriveInput::Ended() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _ended && _lines.empty();
}

void DriveInput::Hand(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::lock_guard<std::mutex> lock(_mutex);
    _lines.push_back(std::move(line));
}

void DriveInput::Read() {
    std::string line;
    bool cut = false;  // the line passed the limit: the rest of it up to its newline is dropped
    char buf[4096];
    while (!_stop) {
        // Lines not taken yet hold the reading back: a flood of input waits in its pipe, not here.
        {
            std::unique_lock<std::mutex> lock(_mutex);
            if (_lines.size() >= cMaxWaitingLines) {
                lock.unlock();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
        }
        // A short wait, so that the thread sees the stop without a byte to read.
        pollfd p{_fd, POLLIN, 0};
        int ready = ::poll(&p, 1, 50);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) continue;
        ssize_t n = ready < 0 ? -1 : ::read(_fd, buf, sizeof buf);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] == '\n') {
                Hand(std::move(line));
                line.clear();
                cut = false;
            } else if (!cut) {
                line.push_back(buf[i]);
                if (line.size() > _maxBytes) cut = true;
            }
        }
    }
    if (!line.empty()) Hand(std::move(line));
    std::lock_guard<std::mutex> lock(_mutex);
    _ended = true;
}

}  // namespace Velbrook
