/*
 * Numbers the game's errors and pairs each number with a name, which PellowError uses for its
 * player and log texts. PellowServerResponse casts the integer from a reply straight to this enum,
 * so a variable of this type can hold a number that is not listed, such as 22. Code that switches
 * on it needs a default branch.
 */
#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// Game error codes decided by the game's own backend functions; shared with them, so the numbers
// are fixed. There is no member 0.
enum class PellowErrorCode {
    // Also the code PellowServerResponse::Read gives when a result is empty or is not an object.
    Unknown = 1,
    FriendLimitReached = 2,
    FriendLimitReachedOnAdd = 3,
    FriendLimitReachedAfterReferral = 4,
    PlayerOnBlockedList = 5,
    AlreadyFriends = 6,
    CannotAddYourselfAsFriend = 7,
    // Set on the client too: PellowServerResponse::FromReply uses it when told that the result was
    // too large.
    FunctionResultToLarge = 8,
    FriendReferalRewardAlreadyClaimed = 9,
    NoSuggestedClansFound = 10,
    TaskCanceled = 11,
    TaskFaulted = 12,
    AlreadySentFriendRequest = 13,
    ExceededChangeNameAmount = 14,
    MailGiftAlreadyClaimed = 15,
    MailNoGiftToClaim = 16,
    ContainerCannotBeUpgraded = 17,
    CatalogItemNotFound = 18,
    InventoryItemNotFound = 19,
    MissingEntityData = 20,
    // A new code takes the next free number, 22, and a pair in the table below. Do not renumber
    // the existing ones, since the backend functions send these numbers.
    MissingReadOnlyEntityData = 21,
};
// This table is written separately from the enum, so the two must be kept in step by hand. The
// strings end up in the player's "tc-" code and in the logs.
VB_ENUM_NAMES(PellowErrorCode, {PellowErrorCode::Unknown, "Unknown"},
              {PellowErrorCode::FriendLimitReached, "FriendLimitReached"},
              {PellowErrorCode::FriendLimitReachedOnAdd, "FriendLimitReachedOnAdd"},
              {PellowErrorCode::FriendLimitReachedAfterReferral, "FriendLimitReachedAfterReferral"},
              {PellowErrorCode::PlayerOnBlockedList, "PlayerOnBlockedList"},
              {PellowErrorCode::AlreadyFriends, "AlreadyFriends"},
              {PellowErrorCode::CannotAddYourselfAsFriend, "CannotAddYourselfAsFriend"},
              {PellowErrorCode::FunctionResultToLarge, "FunctionResultToLarge"},
              {PellowErrorCode::FriendReferalRewardAlreadyClaimed, "FriendReferalRewardAlreadyClaimed"},
              {PellowErrorCode::NoSuggestedClansFound, "NoSuggestedClansFound"},
              {PellowErrorCode::TaskCanceled, "TaskCanceled"}, {PellowErrorCode::TaskFaulted, "TaskFaulted"},
              {PellowErrorCode::AlreadySentFriendRequest, "AlreadySentFriendRequest"},
              {PellowErrorCode::ExceededChangeNameAmount, "ExceededChangeNameAmount"},
              {PellowErrorCode::MailGiftAlreadyClaimed, "MailGiftAlreadyClaimed"},
              {PellowErrorCode::MailNoGiftToClaim, "MailNoGiftToClaim"},
              {PellowErrorCode::ContainerCannotBeUpgraded, "ContainerCannotBeUpgraded"},
              {PellowErrorCode::CatalogItemNotFound, "CatalogItemNotFound"},
              {PellowErrorCode::InventoryItemNotFound, "InventoryItemNotFound"},
              {PellowErrorCode::MissingEntityData, "MissingEntityData"},
              {PellowErrorCode::MissingReadOnlyEntityData, "MissingReadOnlyEntityData"})

}  // namespace Pellow
