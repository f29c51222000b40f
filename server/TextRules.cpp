/*
 * Checks and decodes text without touching any shared state, so calls may come in any order.
 * Malformed input is reported through false or an empty optional rather than an exception. The
 * display name check first runs the strict UTF-8 scan, then converts with ICU and applies the
 * shared name rules to the resulting units.
 */
#include "server/TextRules.h"

#include <unicode/ustring.h>

#include <vector>

#include "foundation/shared/DisplayNameRules.h"

namespace velbrook::server {

bool TextRules::IsValidDisplayName(std::string_view utf8) {
    if (!Utf16Length(utf8)) return false;
    // UTF-16 never needs more units than UTF-8 needs bytes, so this size always suffices, with one
    // unit spare for the terminator.
    std::vector<UChar> units(utf8.size() + 1);
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(units.data(), static_cast<int32_t>(units.size()), &length, utf8.data(),
                  static_cast<int32_t>(utf8.size()), &status);
    if (U_FAILURE(status) || length < Pellow::DisplayNameRules::cMinLength ||
        length > Pellow::DisplayNameRules::cMaxLength)
        return false;
    return Pellow::DisplayNameRules::AreNameUnits(units.data(), length);
}

bool TextRules::IsValidAvatarUrl(std::string_view url) {
    if (url.empty()) return true;
    if (url.size() > 512 || url.substr(0, 8) != "https://" || url.size() == 8) return false;
    // The bytes must be unsigned: as negative chars, those from 0x80 up would compare below 0x20
    // and refuse non-ASCII addresses.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\\' || c == '<' || c == '>') return false;
    return true;
}

std::optional<size_t> TextRules::Utf16Length(std::string_view utf8) {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = utf8[i];
        size_t extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07;
        } else {
            return std::nullopt;
        }
        if (i + extra >= utf8.size() && extra > 0) return std::nullopt;
        for (size_t k = 1; k <= extra; ++k) {
            unsigned char next = utf8[i + k];
            if ((next & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Smallest code point for each sequence length, which refuses overlong forms: C0 80
        // decodes to 0, below the 0x80 that two bytes require.
        static const uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        units += cp >= 0x10000 ? 2 : 1;
        i += extra + 1;
    }
    return units;
}

std::optional<std::string> TextRules::DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int pad = 0;
        int v[4];
        for (int k = 0; k < 4; ++k) {
            char c = text[i + k];
            // Padding counts only in the last two places of the final group; elsewhere '=' falls
            // through and is refused, as is a digit after it.
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++pad;
                continue;
            }
            if (pad > 0) return std::nullopt;
            v[k] = value(c);
            if (v[k] < 0) return std::nullopt;
        }
        // Four 6-bit values make 24 bits, and each '=' drops one byte: "TWE=" gives 19, 22, 4, 0
        // and yields "Ma".
        uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out.push_back(char(n >> 16));
        if (pad < 2) out.push_back(char((n >> 8) & 0xFF));
        if (pad < 1) out.push_back(char(n & 0xFF));
    }
    return out;
}

// Lower-case digits are refused, so an id has a single spelling.
bool TextRules::IsId(std::string_view text) {
    if (text.size() != 16) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

}  // namespace velbrook::server
