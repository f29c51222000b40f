/*
 * Fills the options from the command line, left to right, on top of the defaults already in the
 * struct. The first bad argument stops the parse and returns its message, and options read before
 * it stay applied. A repeated flag overwrites its earlier value, except --referral, which adds a
 * pair each time.
 */
#include "server/ServerOptions.h"

#include <cstdlib>
#include <string_view>

namespace velbrook::server {

const char* ServerOptions::Usage() {
    return "usage: velbrook-server [--db FILE] [--title-data FILE] [--content DIR] [--catalog DIR] [--referral R:X]...\n"
           "                       [--listen ADDR:PORT] [--title-id ID] [--session-lifetime SECONDS]\n"
           "                       [--workers N] [--poll-slots N] [--poll-hold SECONDS] [--quiet]\n";
}

namespace {
// Accepts a decimal number only when nothing follows it and it lies within min and max, both
// inclusive: 12x fails at the x. On overflow strtoll returns the largest or smallest long long,
// which the ranges used below reject. out is written only on success.
bool ParseInt(const std::string& text, int64_t min, int64_t max, int64_t& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || value < min || value > max) return false;
    out = value;
    return true;
}
}  // namespace

std::string ServerOptions::Parse(int argc, char** argv, ServerOptions& out) {
    for (int i = 1; i < argc; ++i) {
        std::string_view flag = argv[i];
        // Advances i past the value, so the loop does not read it as a flag. Returns false when
        // the flag is the last argument.
        auto value = [&](std::string& target) -> bool {
            if (i + 1 >= argc) return false;
            target = argv[++i];
            return true;
        };
        std::string text;
        int64_t number = 0;
        if (flag == "--quiet") {
            out.Quiet = true;
        } else if (flag == "--db") {
            if (!value(out.DatabasePath)) return "--db needs a file";
        } else if (flag == "--title-data") {
            if (!value(out.TitleDataPath)) return "--title-data needs a file";
        } else if (flag == "--content") {
            if (!value(out.ContentDir)) return "--content needs a folder";
        } else if (flag == "--catalog") {
            if (!value(out.CatalogDir)) return "--catalog needs a folder";
        } else if (flag == "--title-id") {
            if (!value(out.TitleId) || out.TitleId.empty()) return "--title-id needs an id";
        } else if (flag == "--referral") {
            if (!value(text)) return "--referral needs R:X";
            // Splits at the first colon, so A:B:C gives A and B:C. Both sides must be non-empty.
            auto colon = text.find(':');
            if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
                return "--referral needs R:X, the referrer's and the referred player's ids";
            out.Referrals.emplace_back(text.substr(0, colon), text.substr(colon + 1));
        } else if (flag == "--listen") {
            if (!value(text)) return "--listen needs ADDR:PORT";
            // Splits at the last colon, so a host may contain colons itself: ::1:8080 gives host
            // ::1 and port 8080. Port 0 is accepted.
            auto colon = text.rfind(':');
            if (colon == std::string::npos || colon == 0 || !ParseInt(text.substr(colon + 1), 0, 65535, number))
                return "--listen needs ADDR:PORT";
            out.ListenHost = text.substr(0, colon);
            out.ListenPort = static_cast<int>(number);
        } else if (flag == "--session-lifetime") {
            // The upper limit is 365 days, or 31536000 seconds.
            if (!value(text) || !ParseInt(text, 1, 365LL * 24 * 3600, number)) return "--session-lifetime needs seconds";
            out.SessionLifetimeSeconds = number;
        } else if (flag == "--workers") {
            if (!value(text) || !ParseInt(text, 4, 4096, number)) return "--workers needs 4 to 4096";
            out.Workers = static_cast<int>(number);
        } else if (flag == "--poll-slots") {
            if (!value(text) || !ParseInt(text, 0, 16384, number)) return "--poll-slots needs 0 to 16384";
            out.PollSlots = static_cast<int>(number);
        } else if (flag == "--poll-hold") {
            if (!value(text) || !ParseInt(text, 0, 25, number)) return "--poll-hold needs 0 to 25 seconds";
            out.PollHoldSeconds = static_cast<int>(number);
        } else {
            return "unknown option: " + std::string(flag);
        }
    }
    return {};
}

}  // namespace velbrook::server
