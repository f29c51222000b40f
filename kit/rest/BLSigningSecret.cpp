#include "kit/rest/BLSigningSecret.h"

#include <atomic>

#include "engine/core/Log.h"

#ifndef VB_KIT_SIGNING_SECRET_HEX
#define VB_KIT_SIGNING_SECRET_HEX ""
#endif

namespace Brightloop {

namespace {

struct State {
    std::optional<std::string> value;
    bool reported = false;
};
State& S() {
    static State s;
    return s;
}

// The build hands the secret over as hexadecimal digits of its UTF-8 bytes, so that no character of
// it needs quoting on a compiler's command line.
std::string FromHex(const char* hex) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (const char* p = hex; p[0] && p[1]; p += 2) {
        int hi = digit(p[0]), lo = digit(p[1]);
        if (hi < 0 || lo < 0) return {};
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

}  // namespace

const std::string& BLSigningSecret::Get() {
    if (!S().value) S().value = FromHex(VB_KIT_SIGNING_SECRET_HEX);
    return *S().value;
}

void BLSigningSecret::ReportMissing() {
    if (S().reported) return;
    S().reported = true;
    vb::Log::Error(std::string("[BL REST] ") + SETTING +
                   " is not set in this build: signed requests to the backend are not sent");
}

void BLSigningSecret::Override(const std::string& secret) {
    S().value = secret;
    S().reported = false;
}

void BLSigningSecret::Reset() { S() = State{}; }

}  // namespace Brightloop
