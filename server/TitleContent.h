#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace velbrook::server {

class Database;

// The title's data and files: the title data file (served as the entry "development") and the
// folder of title files, handed out through short-lived signed tickets.
class TitleContent {
public:
    // Throws when the title data file is given but cannot be read as JSON.
    TitleContent(const std::string& titleDataPath, const std::string& contentDir);

    // The title data entries, key to text.
    nlohmann::json TitleData() const;
    // The title data's record (an empty object without a file).
    const nlohmann::json& Parsed() const { return _parsed; }

    // Whether a content key names a file of the folder: the key's pattern, then a regular file
    // directly in the folder (no links, nothing outside it).
    bool HasFile(const std::string& key) const;
    // The ticket query ("expires=..&sig=..") for a key, valid for five minutes from `now`.
    std::string Ticket(const std::string& key, int64_t now, const std::string& secret) const;
    bool CheckTicket(const std::string& key, const std::string& expires, const std::string& signature, int64_t now,
                     const std::string& secret) const;
    std::optional<std::string> ReadFile(const std::string& key) const;

    // The ticket secret, made once and kept in the database so that every instance signs alike.
    static std::string TicketSecret(Database& db);
    static bool IsContentKey(const std::string& key);

private:
    std::string _titleDataText;
    nlohmann::json _parsed = nlohmann::json::object();
    std::string _contentDir;
};

}  // namespace velbrook::server
