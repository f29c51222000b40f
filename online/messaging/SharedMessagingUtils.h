#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

namespace Pellow {

// The rules the game shares with its backend: channel names, the encoding of chat text and the
// timetoken arithmetic. Both sides build the same names and payloads, so these are wire formats.
class SharedMessagingUtils {
public:
    static constexpr const char* PN_PAYLOAD_TYPE_KEY = "messagetype";
    static constexpr const char* PN_PAYLOAD_PLAYER_ID_KEY = "playerid";
    static constexpr const char* PN_PAYLOAD_MESSAGE_KEY = "msg";
    // In UTF-16 units.
    static constexpr int MAX_TEXT_MESSAGE_LENGTH = 200;
    static constexpr int64_t cTicksPerSecond = 10'000'000;

    static std::string GetPersonalChannelID(const std::string& playerID);
    // Both friends arrive at the same name: the two ids in ascending order.
    static std::string GetFriendChannelID(const std::string& ourID, const std::string& friendPlayerID);
    static std::string GetClanChannelID(const std::string& clanID);

    // Standard Base64 with padding of the text's UTF-8 bytes.
    static std::string EncodeMessage(std::string_view message);
    // The text of the decoded bytes, invalid UTF-8 replaced by U+FFFD; the input itself when it is not
    // strict Base64 (alphabet, length a multiple of 4, padding only at the end, no stray bits).
    static std::string DecodeMessage(std::string_view message);
    // Strict Base64 decoding; false when the text is not that.
    static bool DecodeBase64(std::string_view text, std::string& bytes);

    // Whole Unix seconds of TimeService::TimeNow times 10,000,000.
    static int64_t CurrentTimeToken();
    // The timetoken's whole second, in UTC (the game clock's base, so ages subtract cleanly).
    static vb::DateTime TimetokenToDatetime(int64_t timeToken);
    static std::map<std::string, std::string> GenerateBaseMessage(int type, const std::string& playerID);

    // UTF-8 to UTF-16, each invalid byte sequence becoming U+FFFD.
    static std::u16string ToUtf16(std::string_view utf8);
    static std::string ToUtf8(std::u16string_view utf16);
    // The text with invalid sequences replaced by U+FFFD.
    static std::string SanitizeUtf8(std::string_view utf8);
    static size_t Utf16Length(std::string_view utf8);
    // The text cut after `units` UTF-16 units and followed by "..." when it is longer.
    static std::string Ellipsize(std::string_view utf8, size_t units);
    // Trimmed of white space at both ends.
    static std::string Trim(std::string_view text);
};

}  // namespace Pellow
