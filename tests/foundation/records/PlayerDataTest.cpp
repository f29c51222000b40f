/*
 * Checks the two player data holders, the reward and mail records they work with, and the mail
 * rules of SharedMailUtils. The holder tests give a holder stored or remote text and then look at
 * the record and at what was written back. Both holders start without a record, and until a load
 * or a refresh supplies one a save has nothing to write. The mail rules run on plain records and
 * touch no storage.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/records/ClientPlayerData.h"
#include "foundation/records/ClientReadOnlyPlayerData.h"
#include "foundation/utils/SharedMailUtils.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using vb::StoredSettings;

// Built on the plain gtest fixture, as these records are tested without a running engine. The
// store is emptied before and after each test.
class PlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override { StoredSettings::UseInMemory(); }
    void TearDown() override { StoredSettings::UseInMemory(); }
};

TEST_F(PlayerDataTest, PlayerDataListsTheVersionFirstAndChatCountsAsAnObject) {
    ClientPlayerData holder;
    // The repeated tutorial name has to collapse into one entry, and the member "Unknown" has to
    // be gone from the text saved below.
    StoredSettings::SetString("data", R"({"TutorialProgress": ["DailyRewardsTutorial", "DailyRewardsTutorial"],
        "ReadChatMessages": {"general": 4}, "Unknown": 1})");
    holder.LoadDataFromStorage();
    ASSERT_NE(holder.Data(), nullptr);
    EXPECT_EQ(holder.Data()->TutorialProgress.size(), 1u);  // a set
    // Inserted as m2 and then m1 but saved as m1, m2: the order in the text does not depend on the
    // order of reading.
    holder.Data()->ReadMailMessages.insert("m2");
    holder.Data()->ReadMailMessages.insert("m1");
    holder.Save();
    // TitleDataVersion is not in the stored input; saving adds it as the first member.
    EXPECT_EQ(StoredSettings::GetString("data"), R"({
  "TitleDataVersion": "development",
  "ReadMailMessages": [
    "m1",
    "m2"
  ],
  "ReadChatMessages": {
    "general": 4
  },
  "TutorialProgress": [
    "DailyRewardsTutorial"
  ]
})");
}

TEST_F(PlayerDataTest, EmptyHoldersWriteNothingOffline) {
    ClientPlayerData player;
    player.Save();
    // Null stands for no remote data at all, and the holder then has to stay empty and write
    // nothing.
    player.RefreshUsingRemoteData(nullptr);
    EXPECT_FALSE(StoredSettings::HasKey("data"));

    ClientReadOnlyPlayerData readOnly;
    vb::LogCapture log;
    // Saving without a record is refused with one error in the log, and nothing is stored.
    readOnly.SaveLocally();
    EXPECT_EQ(log.Count("We cant save the ReadOnlyPlayerData data as it is null", vb::LogLevel::Error), 1);
    std::map<std::string, std::string> emptyEntry{{"data", ""}};
    readOnly.RefreshUsingRemoteData(&emptyEntry);
    EXPECT_EQ(readOnly.Data(), nullptr);
    EXPECT_FALSE(StoredSettings::HasKey("readOnlyData"));

    // This map has no "data" entry, which counts as a new player: a new record is made and saved
    // locally at once.
    std::map<std::string, std::string> otherKey{{"other", "{}"}};
    readOnly.RefreshUsingRemoteData(&otherKey);
    EXPECT_TRUE(log.Contains("No ReadOnlyPlayerData with key data was found, probably a new player"));
    ASSERT_NE(readOnly.Data(), nullptr);
    EXPECT_TRUE(StoredSettings::HasKey("readOnlyData"));
}

TEST_F(PlayerDataTest, ADailyRewardEventBecomesLockedDaysSharingTheRewards) {
    PTDDailyRewardEvent event;
    event.ID = "five-days";
    for (int i = 0; i < 5; ++i) {
        TitleDataReward reward;
        reward.IsCurrency = true;
        reward.CurrencyType = CurrencyType::SC;
        reward.Amount = 10 * (i + 1);
        event.Days.push_back(reward);
    }
    // StartDate comes from the running clock, so the test can bound it from below but not compare
    // it with a fixed time.
    vb::DateTime before = vb::DateTime::UtcNow();
    PlayerDataDailyRewardEvent copy(event);
    EXPECT_EQ(copy.DailyRewardEventID, "five-days");
    EXPECT_GE(copy.StartDate, before);
    ASSERT_EQ(copy.Days.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        // Compares addresses, not values: a day points at the reward inside the event. The event
        // therefore has to outlive the copy, and its Days must not grow or shrink meanwhile, as
        // that could move the rewards.
        EXPECT_EQ(copy.Days[i].Reward.get(), &event.Days[i]);
        EXPECT_FALSE(copy.Days[i].Claimed);
        EXPECT_FALSE(copy.Days[i].Unlocked);
        EXPECT_FALSE(copy.Days[i].UnlockDate.has_value());
    }
    EXPECT_FALSE(copy.Completed || copy.Expired);
}

TEST_F(PlayerDataTest, ReadOnlyPlayerDataRoundTripsWithNamesAndNulls) {
    std::ifstream in(vb::test::FixturePath("foundation/records/readonly-player-data.json"), std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    ReadOnlyPlayerData data;
    std::string error;
    ASSERT_TRUE(ReadOnlyPlayerData::CreateFromJson(golden.str(), data, &error)) << error;
    EXPECT_EQ(data.DailyRewardEvents[0].Days[1].UnlockDate->ToIso8601(), "2026-03-02T08:00:00Z");
    // Writing the record back has to give the fixture byte for byte, so member order, enumeration
    // names, nulls and layout are all fixed by it.
    EXPECT_EQ(data.ConvertToJson(), golden.str());

    // Enumerations also read as numbers; members missing keep their defaults.
    ASSERT_TRUE(ReadOnlyPlayerData::CreateFromJson(
        R"({"DailyRewardEvents": [{"Days": [{"Reward": {"CurrencyType": 2}}]}]})", data, &error))
        << error;
    // The number 2 reads as HC. Amount is not in the text and comes out as 1, the default of a new
    // reward.
    EXPECT_EQ(data.DailyRewardEvents[0].Days[0].Reward->CurrencyType, CurrencyType::HC);
    EXPECT_EQ(data.DailyRewardEvents[0].Days[0].Reward->Amount, 1);
    EXPECT_FALSE(data.OneOffRewards.FacebookLoginReward);

    ClientReadOnlyPlayerData holder;
    holder.RefreshFromJSON(golden.str());
    // No separate save follows, so the claimed id has to reach the stored text through the
    // holder's own calls.
    holder.UpdateClaimedMailGifts({"gift-2"});
    EXPECT_NE(StoredSettings::GetString("readOnlyData").find("\"gift-2\""), std::string::npos);
}

TEST_F(PlayerDataTest, MailRules) {
    PellowTitleData titleData;
    for (const char* uid : {"a", "b", "c"}) {
        PTDMailMessage m;
        m.UID = uid;
        titleData.Mail.Messages.push_back(m);
    }
    // The three messages now cover the three states of Gifts: "a" keeps null, "b" has one reward
    // and "c" has an empty list.
    titleData.Mail.Messages[1].Gifts = std::vector<TitleDataReward>{TitleDataReward{}};
    titleData.Mail.Messages[2].Gifts = std::vector<TitleDataReward>{};

    PlayerData player;
    // Reduces a list to its ids, so the comparisons below check both which messages are unread and
    // their order. UID is optional and can be dereferenced because the loop above set it for all
    // three.
    auto uids = [](const std::vector<PTDMailMessage>& list) {
        std::vector<std::string> out;
        for (const auto& m : list) out.push_back(*m.UID);
        return out;
    };
    EXPECT_EQ(uids(SharedMailUtils::GetUnreadMail(titleData, player)), (std::vector<std::string>{"a", "b", "c"}));
    player.ReadMailMessages = {"c", "a", "b"};
    EXPECT_TRUE(SharedMailUtils::GetUnreadMail(titleData, player).empty());
    player.ReadMailMessages = {"b"};
    EXPECT_EQ(uids(SharedMailUtils::GetUnreadMail(titleData, player)), (std::vector<std::string>{"a", "c"}));

    ReadOnlyPlayerData readOnly;
    // All three ids are marked as claimed, so the answers below can differ by the gift list alone.
    // A message with nothing to give counts as not claimed even when its id is in the set.
    readOnly.ClaimedMailGifts = {"a", "b", "c"};
    EXPECT_FALSE(SharedMailUtils::IsMessageGiftClaimed(titleData.Mail.Messages[0], readOnly));  // null gifts
    EXPECT_TRUE(SharedMailUtils::IsMessageGiftClaimed(titleData.Mail.Messages[1], readOnly));
    EXPECT_FALSE(SharedMailUtils::IsMessageGiftClaimed(titleData.Mail.Messages[2], readOnly));  // no gifts

    ReadOnlyPlayerData none;
    // Marking a message with an empty gift list adds nothing, while "b", which has a gift, is
    // added by its id.
    SharedMailUtils::MarkMessageGiftClaimed(titleData.Mail.Messages[2], none);
    EXPECT_TRUE(none.ClaimedMailGifts.empty());
    SharedMailUtils::MarkMessageGiftClaimed(titleData.Mail.Messages[1], none);
    EXPECT_EQ(none.ClaimedMailGifts, std::set<std::string>{"b"});
}

}  // namespace
}  // namespace Pellow::test
