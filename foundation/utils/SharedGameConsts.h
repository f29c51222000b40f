#pragma once

namespace Pellow {

// Keys and limits the game and its backend's code agree on.
struct SharedGameConsts {
    static constexpr const char* PN_PAYLOAD_TYPE_KEY = "messagetype";
    static constexpr const char* PN_PAYLOAD_PLAYER_ID_KEY = "playerid";
    static constexpr int MAX_TEXT_MESSAGE_LENGTH = 200;
    static constexpr int MAX_FRIENDS = 25;
    static constexpr int MAX_CLAN_MEMEBERS = 25;
    // CurrencyType HC.
    static constexpr int FRIEND_REFERAL_AWARD_TYPE = 2;
    static constexpr int FRIEND_REFERAL_AWARD_AMOUNT = 5;
    static constexpr const char* HARD_CURRENCY_KEY = "HC";
    static constexpr const char* SOFT_CURRENCY_KEY = "SC";
    // AvatarType FBProfilePic, falling back to Generated.
    static constexpr int DEFAULT_AVATAR_TYPE = 2;
    static constexpr int FALLBACK_AVATAR_TYPE = 1;
    static constexpr int NAME_CHANGE_MAX = 1;
    static constexpr int MIN_USERNAME_LENGTH = 3;
    static constexpr int MAX_USERNAME_LENGTH = 12;
    static constexpr const char* READONLY_PLAYER_DATA_KEY = "data";
    static constexpr const char* PLAYER_DATA_KEY = "data";
    static constexpr int MINS_UNTIL_OFFLINE = 10;
};

}  // namespace Pellow
