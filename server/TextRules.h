#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace velbrook::server {

// What the server holds texts from players to, whatever the sending client checked.
class TextRules {
public:
    // 3 to 11 UTF-16 units, each a Unicode letter or decimal digit (no surrogate pairs).
    static bool IsValidDisplayName(std::string_view utf8);
    // Empty (removes the picture), or an https address of at most 512 characters without spaces or
    // control characters.
    static bool IsValidAvatarUrl(std::string_view url);
    // The number of UTF-16 units of a UTF-8 text; nothing when it is not valid UTF-8.
    static std::optional<size_t> Utf16Length(std::string_view utf8);
    // Standard Base64 with padding; nothing when the text is not such.
    static std::optional<std::string> DecodeBase64(std::string_view text);
    // Ids the server hands out: 16 upper-case hex digits.
    static bool IsId(std::string_view text);
};

}  // namespace velbrook::server
