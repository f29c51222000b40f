/*
 * Tests how backend data becomes the friend and profile objects the game reads. Friend entries are
 * judged against a clock fixed by the test, so online times have exact limits. Profiles are filled
 * from JSON strings held in an entity's named objects, and may be refreshed when more objects
 * arrive. The player's own profile is checked against the local save record instead.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/time/TimeService.h"
#include "online/backend/PellowProfile.h"

namespace Pellow::test {
namespace {

// LastLogin is written only when a time is given, so a friend who was never seen has no such key
// at all.
vb::hosted::FriendEntry Entry(std::vector<std::string> tags, std::string lastLogin = {}) {
    vb::hosted::FriendEntry e{"AAAAAAAAAAAAAAAA", "Pal", std::move(tags), vb::Json::object()};
    if (!lastLogin.empty()) e.Profile["LastLogin"] = lastLogin;
    return e;
}

TEST(PlayerFriendTest, StatusFromTagsAndOnlineWithinTenMinutes) {
    vb::DateTime now;
    ASSERT_TRUE(vb::DateTime::TryParseIso8601("2026-06-01T12:00:00Z", now));
    // The debug time is shared by the whole program, so the test returns to real time at its end.
    TimeService::SetDebugTime(now);
    struct Case {
        std::vector<std::string> tags;
        std::string lastLogin;
        FriendStatus status;
        bool online;
        bool unknown;
    };
    // Pending wins over unconfirmed even when it comes second in the list. An unfamiliar tag
    // leaves a plain friend, and a time that can't be parsed counts as unknown and offline.
    const std::vector<Case> cases = {
        {{}, "2026-06-01T11:51:00Z", FriendStatus::Friend, true, false},             // 9 minutes ago
        {{}, "2026-06-01T11:50:00Z", FriendStatus::Friend, true, false},             // 10 minutes: still online
        {{"pending"}, "2026-06-01T10:55:00Z", FriendStatus::Pending, false, false},  // 1 h 5 min ago
        {{"unconfirmed"}, "", FriendStatus::Unconfirmed, false, true},               // never seen
        {{"unconfirmed", "pending"}, "", FriendStatus::Pending, false, true},
        {{"other"}, "not a time", FriendStatus::Friend, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastLogin);
        PlayerFriend pal(Entry(c.tags, c.lastLogin));
        EXPECT_EQ(pal.Status(), c.status);
        EXPECT_EQ(pal.OnlineNow(), c.online);
        EXPECT_EQ(pal.LastOnlineFormatted() == "Seen: Unknown", c.unknown) << pal.LastOnlineFormatted();
        // A reverse search limited to position 0 returns 0 only when the text starts with this
        // prefix.
        EXPECT_EQ(pal.LastOnlineFormatted().rfind("Seen: ", 0), 0u);
    }
    // This friend was last seen 65 minutes ago, so only the explicit call can make them online.
    PlayerFriend late(Entry({}, "2026-06-01T10:55:00Z"));
    late.SetOnlineNow();
    EXPECT_TRUE(late.OnlineNow());
    TimeService::UseRealTime();
}

TEST(PellowProfileTest, AnEntityProfileFillsWhatItsObjectsHold) {
    vb::hosted::EntityProfile entity{"BBBBBBBBBBBBBBBB", "title_player_account", std::map<std::string, vb::hosted::EntityObject>{
        {"readonly", {"readonly", R"({"DisplayName": "Flipper", "AvatarURL": "https://a.example/p.png", "PlayerLevel": 7})"}}},
        "AAAAAAAAAAAAAAAA"};
    vb::LogCapture log;
    int updates = 0;
    PellowProfile profile(entity);
    EXPECT_EQ(profile.MasterPlayerID(), "AAAAAAAAAAAAAAAA");
    EXPECT_EQ(profile.TitlePlayerID(), "BBBBBBBBBBBBBBBB");
    EXPECT_EQ(profile.DisplayName(), "Flipper");
    EXPECT_EQ(profile.AvatarURL(), "https://a.example/p.png");
    EXPECT_EQ(profile.Level(), 7);
    EXPECT_EQ(profile.CountryCode(), PellowProfile::cCountryUS);
    EXPECT_EQ(profile.ContinentCode(), PellowProfile::cContinentNA);
    // Only the "readonly" object exists so far. Its fields are filled, the country and continent
    // fall back to defaults, and the absent "data" object is logged once.
    EXPECT_EQ(log.Count("There was no entity object with key data", vb::LogLevel::Error), 1);
    profile.OnProfileUpdated.Subscribe([&] { ++updates; });
    entity.Objects->emplace("data", vb::hosted::EntityObject{"data", R"({"EquipedCharacter": "char_b", "EquipedItems": ["hat"]})"});
    profile.Refresh(entity);
    // The subscription was made after construction, so both updates come from the single Refresh,
    // which now finds two objects.
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(profile.EquipedCharacter(), "char_b");
    EXPECT_EQ(profile.EquipedItems(), std::vector<std::string>{"hat"});
    EXPECT_FALSE(profile.IsOurProfile());
}

TEST(PellowProfileTest, ThePlayersOwnProfileIsOursAndSeesTheSaveRecordsItems) {
    // In-memory storage keeps the test away from any real save.
    vb::StoredSettings::UseInMemory();
    ClientPlayerInfo info;
    info.Init();
    ASSERT_TRUE(info.Profile());
    EXPECT_TRUE(info.Profile()->IsOurProfile());
    EXPECT_EQ(info.Profile()->MasterPlayerID(), ClientPlayerInfo::cOfflineMasterPlayerID);
    // The item is added after the profile was created, so seeing it there shows that the profile
    // reads the live record and not a copy taken by Init.
    info.ClientEntityData().Data()->EquipedItems.push_back("new_hat");
    EXPECT_EQ(info.Profile()->EquipedItems().back(), "new_hat");
}

}  // namespace
}  // namespace Pellow::test
