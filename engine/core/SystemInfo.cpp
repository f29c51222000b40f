/*
 * Answers each query afresh from Linux sources (/sys, /proc, /etc and system calls) and keeps no
 * state. Where a source can fail, the method falls back to a fixed answer instead of reporting an
 * error.
 */
#include "engine/core/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace vb {

namespace {
// A file that cannot be opened gives an empty string, which deviceModel takes as unknown.
std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}
}  // namespace

std::string SystemInfo::deviceModel() {
    std::string model = FirstLine("/sys/class/dmi/id/product_name");
    return model.empty() ? "Linux PC" : model;
}

std::string SystemInfo::deviceType() { return "Desktop"; }

std::string SystemInfo::deviceName() {
    // Zeroed, and filled to one byte less than its size, so the name stays terminated even if it
    // is cut short.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || !name[0]) return "localhost";
    return name;
}

std::string SystemInfo::deviceUniqueIdentifier() {
    // FNV-1a over the machine id and the game's name: stable, and the machine id itself never leaves.
    std::string seed = FirstLine("/etc/machine-id") + "/velbrook";
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : seed) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Sixteen hex digits with leading zeros, plus the terminator.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

std::string SystemInfo::operatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Linux OS";
    return std::string("Linux OS ") + u.release + " / " + u.machine;
}

int SystemInfo::systemMemorySize() {
    long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    // Widened before multiplying so that the byte count fits: 4194304 pages of 4096 bytes give
    // 16384 MB. A failed sysconf returns -1, which ends as 0.
    return pages > 0 && size > 0 ? static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024)) : 0;
}

int SystemInfo::graphicsMemorySize() { return 0; }

int SystemInfo::processorCount() {
    unsigned n = std::thread::hardware_concurrency();
    // The standard library may return 0 for unknown; callers get at least 1.
    return n ? static_cast<int>(n) : 1;
}

int SystemInfo::processorFrequency() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        // The first matching line decides, so "cpu MHz : 2400.12" gives 2400, whatever the other
        // cores report.
        if (line.rfind("cpu MHz", 0) != 0) continue;
        auto colon = line.find(':');
        if (colon == std::string::npos) break;
        try {
            return static_cast<int>(std::stod(line.substr(colon + 1)));
        } catch (...) {
            break;
        }
    }
    return 0;
}

}  // namespace vb
