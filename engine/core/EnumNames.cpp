/*
 * Compares enum names character by character and parses whole-text integers, the two checks
 * TryParseEnum relies on.
 */
#include "engine/core/EnumNames.h"

#include <cctype>
#include <charconv>

namespace vb {

bool EnumNameEquals(std::string_view a, std::string_view b, bool ignoreCase) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (ignoreCase) {
            // tolower is undefined for negative values, so each char goes through unsigned char.
            x = static_cast<char>(std::tolower(static_cast<unsigned char>(x)));
            y = static_cast<char>(std::tolower(static_cast<unsigned char>(y)));
        }
        if (x != y) return false;
    }
    return true;
}

bool ParseEnumInteger(std::string_view text, long long& out) {
    if (text.empty()) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // All of the text must be used: "12" passes, "12a" does not.
    return ec == std::errc() && p == text.data() + text.size();
}

}  // namespace vb
