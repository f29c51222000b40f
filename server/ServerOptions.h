#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velbrook::server {

// The server's command line.
struct ServerOptions {
    std::string DatabasePath = "velbrook-server.db";
    // The title data file; its text is served as the title-data entry "development".
    std::string TitleDataPath;
    // The folder of title files served through content tickets.
    std::string ContentDir;
    // The folder of catalogue files (items, upgrades, container contents).
    std::string CatalogDir;
    // Referrer and referred master ids, one pair per --referral R:X.
    std::vector<std::pair<std::string, std::string>> Referrals;
    std::string ListenHost = "127.0.0.1";
    int ListenPort = 0;
    // The game's title id, as it appears in profile tags.
    std::string TitleId = "VELBROOK";
    int64_t SessionLifetimeSeconds = 24 * 3600;
    // Workers for ordinary calls; held message polls have their own slots on top.
    int Workers = 96;
    int PollSlots = 600;
    // Seconds a poll is held when nothing arrives.
    int PollHoldSeconds = 25;
    bool Quiet = false;

    // Nothing on success; otherwise the message for the user.
    static std::string Parse(int argc, char** argv, ServerOptions& out);
    static const char* Usage();
};

}  // namespace velbrook::server
