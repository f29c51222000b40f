/*
 * Loads the title data once at construction and serves files from the content folder on request.
 * Ticket signs a key with its expiry, and CheckTicket recomputes that signature from the values
 * sent back, so no ticket is stored. Both need the same secret, which TicketSecret keeps in the
 * database.
 */
#include "server/TitleContent.h"

#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "server/Crypto.h"
#include "server/Database.h"

namespace velbrook::server {

namespace {
constexpr int64_t cTicketSeconds = 5 * 60;
}

TitleContent::TitleContent(const std::string& titleDataPath, const std::string& contentDir) : _contentDir(contentDir) {
    // Without a path the record stays an empty object and TitleData has no entries.
    if (titleDataPath.empty()) return;
    std::ifstream file(titleDataPath, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read the title data file");
    std::stringstream text;
    text << file.rdbuf();
    _titleDataText = text.str();
    // With exceptions off, a syntax error gives a discarded value, so bad syntax and a non-object
    // top level end in the same error.
    _parsed = nlohmann::json::parse(_titleDataText, nullptr, false);
    if (_parsed.is_discarded() || !_parsed.is_object()) throw std::runtime_error("the title data file is not a JSON object");
}

nlohmann::json TitleContent::TitleData() const {
    nlohmann::json data = nlohmann::json::object();
    if (!_titleDataText.empty()) data["development"] = _titleDataText;
    return data;
}

bool TitleContent::IsContentKey(const std::string& key) {
    // A name, an underscore and version, an extension: no separators, no leading dot, no "..".
    static const std::regex pattern("^[A-Za-z0-9][A-Za-z0-9_.-]{0,127}$");
    return std::regex_match(key, pattern) && key.find("..") == std::string::npos;
}

bool TitleContent::HasFile(const std::string& key) const {
    if (_contentDir.empty() || !IsContentKey(key)) return false;
    struct stat info {};
    std::string path = _contentDir + "/" + key;
    // lstat looks at the entry itself, so a symbolic link is not taken for a regular file.
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string TitleContent::Ticket(const std::string& key, int64_t now, const std::string& secret) const {
    std::string expires = std::to_string(now + cTicketSeconds);
    // The newline keeps the two signed parts apart; without it, key "a1" with expiry "23" would
    // sign the same text as "a" with "123".
    return "expires=" + expires + "&sig=" + Crypto::HmacSha256Hex(secret, key + "\n" + expires);
}

bool TitleContent::CheckTicket(const std::string& key, const std::string& expires, const std::string& signature,
                               int64_t now, const std::string& secret) const {
    // At most 12 digits and nothing else, so stoll below can neither throw nor overflow.
    if (expires.empty() || expires.size() > 12 || expires.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // The expiry second still counts: a ticket made at 1000 passes at 1300 and fails at 1301.
    if (std::stoll(expires) < now) return false;
    return Crypto::ConstantTimeEquals(Crypto::HmacSha256Hex(secret, key + "\n" + expires), signature);
}

std::optional<std::string> TitleContent::ReadFile(const std::string& key) const {
    if (!HasFile(key)) return std::nullopt;
    std::ifstream file(_contentDir + "/" + key, std::ios::binary);
    if (!file) return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string TitleContent::TicketSecret(Database& db) {
    SqlRow row;
    if (db.QueryOne("SELECT value FROM meta WHERE key = 'ticket-secret'", {}, row)) return row.Text(0);
    std::string secret = Crypto::RandomHex(32);
    db.Exec("INSERT OR IGNORE INTO meta(key, value) VALUES('ticket-secret', ?)", {secret});
    // Reads the row back because another instance may have stored its secret first; the insert is
    // then ignored and the stored one must win.
    db.QueryOne("SELECT value FROM meta WHERE key = 'ticket-secret'", {}, row);
    return row.Text(0);
}

}  // namespace velbrook::server
