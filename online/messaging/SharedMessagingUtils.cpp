/*
 * Builds the channel names, payload fields and timetokens shared with the backend, and converts
 * chat text between UTF-8, UTF-16 and Base64. The functions keep no state, so they can be called
 * in any order. UTF-8 is read through NextCodePoint, which reports a bad sequence and moves on one
 * byte, so ToUtf16, SanitizeUtf8 and Utf16Length agree on how much a damaged text holds.
 * DecodeMessage joins the two halves: strict Base64 first, then the UTF-8 repair.
 */
#include "online/messaging/SharedMessagingUtils.h"

#include <algorithm>

#include "engine/core/Utf8.h"
#include "foundation/time/TimeService.h"

namespace Pellow {

std::string SharedMessagingUtils::GetPersonalChannelID(const std::string& playerID) { return "player-" + playerID; }

std::string SharedMessagingUtils::GetFriendChannelID(const std::string& ourID, const std::string& friendPlayerID) {
    // The ids compare as text, byte by byte, so "10" sorts before "9". Ids "b7" and "a9" give
    // "friend-a9-b7" whichever of the two friends calls.
    const std::string& low = std::min(ourID, friendPlayerID);
    const std::string& high = std::max(ourID, friendPlayerID);
    return "friend-" + low + "-" + high;
}

std::string SharedMessagingUtils::GetClanChannelID(const std::string& clanID) { return "clanchat-" + clanID; }

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet: 'a' gives 26, '0' gives 52. '=' is not in the alphabet and gives -1,
// so DecodeBase64 has to handle padding before it calls this.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Decodes one code point at `i`; advances `i`; -1 for an invalid sequence (one byte consumed).
int32_t NextCodePoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte fixes the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation byte such
    // as 0x80 matches no pattern and gives 0. The length is checked against the end here because
    // the loop below reads s[i + k] unchecked.
    int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > s.size()) {
        ++i;
        return -1;
    }
    int32_t cp = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < length; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc >> 6) != 0x2) {
            // Skipping one byte and not the whole length keeps a good character that follows a
            // broken one: E2 41 yields one error and then 'A'.
            ++i;
            return -1;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    // The smallest code point each length may carry, indexed by length. C0 80 would decode to 0,
    // below 0x80, and is refused as an overlong form; surrogate values and those past U+10FFFF are
    // refused with it.
    static constexpr int32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += length;
    return cp;
}

}  // namespace

std::string SharedMessagingUtils::EncodeMessage(std::string_view message) {
    std::string out;
    out.reserve((message.size() + 2) / 3 * 4);
    size_t i = 0;
    // Three bytes make 24 bits, written as four characters of six bits from the top: "Man" becomes
    // "TWFu". One or two bytes can be left for the block below.
    for (; i + 2 < message.size(); i += 3) {
        uint32_t v = (uint8_t(message[i]) << 16) | (uint8_t(message[i + 1]) << 8) | uint8_t(message[i + 2]);
        for (int k = 3; k >= 0; --k) out += kAlphabet[(v >> (6 * k)) & 0x3F];
    }
    // The missing bytes count as zero bits and the output is padded to four characters: "M" gives
    // "TQ==" and "Ma" gives "TWE=".
    if (size_t rest = message.size() - i; rest > 0) {
        uint32_t v = uint8_t(message[i]) << 16;
        if (rest == 2) v |= uint8_t(message[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 0x3F];
        out += kAlphabet[(v >> 12) & 0x3F];
        out += rest == 2 ? kAlphabet[(v >> 6) & 0x3F] : '=';
        out += '=';
    }
    return out;
}

// Empty text decodes to empty bytes and succeeds. After a false return, bytes may hold the groups
// decoded before the error, so read it only on true.
bool SharedMessagingUtils::DecodeBase64(std::string_view text, std::string& bytes) {
    bytes.clear();
    if (text.size() % 4 != 0) return false;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int s[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + k];
            // Padding counts only in the last two places of the final group. An '=' elsewhere
            // reaches Sextet and fails there, while "AB=C" fails on the check for data after
            // padding.
            if (c == '=' && last && k >= 2) {
                s[k] = 0;
                ++pad;
                continue;
            }
            if (pad > 0) return false;  // data after padding
            s[k] = Sextet(c);
            if (s[k] < 0) return false;
        }
        // One '=' leaves 18 bits for two bytes, so the two lowest must be zero: "TWE=" passes,
        // "TWF=" does not. Two leave 12 bits for one byte, so four must be zero. This gives each
        // byte string a single accepted spelling.
        if (pad == 1 && (s[2] & 0x3)) return false;    // stray bits
        if (pad == 2 && (s[1] & 0xF)) return false;
        uint32_t v = (s[0] << 18) | (s[1] << 12) | (s[2] << 6) | s[3];
        bytes += static_cast<char>((v >> 16) & 0xFF);
        if (pad < 2) bytes += static_cast<char>((v >> 8) & 0xFF);
        if (pad < 1) bytes += static_cast<char>(v & 0xFF);
    }
    return true;
}

std::string SharedMessagingUtils::DecodeMessage(std::string_view message) {
    std::string bytes;
    // Text that is not strict Base64 comes back byte for byte, without passing through
    // SanitizeUtf8.
    if (!DecodeBase64(message, bytes)) return std::string(message);
    return SanitizeUtf8(bytes);
}

int64_t SharedMessagingUtils::CurrentTimeToken() {
    vb::DateTime now = TimeService::TimeNow();
    int64_t unixTicks = now.Ticks() - vb::DateTime::UnixEpochTicks;
    // Division rounds toward zero, so a negative remainder needs one more step down: -15,000,000
    // ticks divide to -1 and become second -2.
    int64_t seconds = unixTicks / cTicksPerSecond;
    if (unixTicks < 0 && unixTicks % cTicksPerSecond) --seconds;  // whole seconds down, before 1970 too
    return seconds * cTicksPerSecond;
}

vb::DateTime SharedMessagingUtils::TimetokenToDatetime(int64_t timeToken) {
    return vb::DateTime::FromUnixSeconds(timeToken / cTicksPerSecond, vb::DateTimeKind::Utc);
}

std::map<std::string, std::string> SharedMessagingUtils::GenerateBaseMessage(int type, const std::string& playerID) {
    // The type travels as decimal text, since the map holds strings. The text under
    // PN_PAYLOAD_MESSAGE_KEY is left for the caller to add.
    return {{PN_PAYLOAD_TYPE_KEY, std::to_string(type)}, {PN_PAYLOAD_PLAYER_ID_KEY, playerID}};
}

std::u16string SharedMessagingUtils::ToUtf16(std::string_view utf8) {
    std::u16string out;
    // The byte count is an upper bound for the units: four bytes make at most two units, shorter
    // sequences one, and a bad byte one.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        int32_t cp = NextCodePoint(utf8, i);
        if (cp < 0) cp = 0xFFFD;
        // Code points above U+FFFF need two units. U+1F600 less 0x10000 is 0xF600, whose upper ten
        // bits give D83D and lower ten DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string SharedMessagingUtils::ToUtf8(std::u16string_view utf16) {
    std::string out;
    for (size_t i = 0; i < utf16.size(); ++i) {
        int32_t cp = utf16[i];
        // A high half joins only with a low half right behind it, and the index check keeps a high
        // half at the end from reading past the text. D83D DE00 gives back U+1F600.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;  // a lone half
        }
        vb::AppendUtf8(out, static_cast<uint32_t>(cp));
    }
    return out;
}

std::string SharedMessagingUtils::SanitizeUtf8(std::string_view utf8) {
    // Plain ASCII, most chat, is valid as it stands.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        int32_t cp = NextCodePoint(utf8, i);
        vb::AppendUtf8(out, cp < 0 ? 0xFFFDu : static_cast<uint32_t>(cp));
    }
    return out;
}

size_t SharedMessagingUtils::Utf16Length(std::string_view utf8) {
    // Counted as ToUtf16 would write it, without writing it.
    size_t units = 0;
    // An invalid sequence returns -1, which falls on the one-unit side, just as its U+FFFD takes
    // one unit in ToUtf16.
    for (size_t i = 0; i < utf8.size();) units += NextCodePoint(utf8, i) >= 0x10000 ? 2 : 1;
    return units;
}

std::string SharedMessagingUtils::Ellipsize(std::string_view utf8, size_t units) {
    std::u16string text = ToUtf16(utf8);
    if (text.size() <= units) return ToUtf8(text);
    // The dots come on top of the limit: "abcdefgh" cut at 5 gives "abcde...". A cut inside a
    // surrogate pair leaves a lone half, which ToUtf8 writes as U+FFFD.
    return ToUtf8(std::u16string_view(text).substr(0, units)) + "...";
}

std::string SharedMessagingUtils::Trim(std::string_view text) {
    // The characters are listed by hand so that the result does not depend on the locale, and
    // bytes of multi-byte characters are left alone.
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    size_t b = 0, e = text.size();
    while (b < e && space(text[b])) ++b;
    while (e > b && space(text[e - 1])) --e;
    // For text of nothing but white space b has reached e, and the result is empty.
    return std::string(text.substr(b, e - b));
}

}  // namespace Pellow
