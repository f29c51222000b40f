/*
 * Starts a server on title data written for the test and checks that default items, mail gifts,
 * container upgrades and one-off rewards take effect once. SetUp gives each test its own folder,
 * server process and logged-in player. The tests call server functions through Api, compare the
 * returned code, and then look at the inventory or the player's record, so that a good answer is
 * also checked against what the player holds. Function results arrive as JSON text in "data" and
 * need a second parse.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "tests/server/ServerProcess.h"

namespace velbrook::server::testing {
namespace {

using json = nlohmann::json;

// Title data with one gift mail, one mail without gifts, an event running until 2100 and a default item.
class ServerEconomyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/vb-server-economy-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        std::string folder = pattern;
        json title = {
            {"Equipment", {{"DefaultItems", {"character_default"}}, {"DefaultEquipedCharacter", "character_default"}}},
            {"Mail",
             {{"Messages",
               {{{"UID", "gift"},
                 {"Gifts",
                  {{{"IsCurrency", true}, {"CurrencyType", "SC"}, {"Amount", 50}},
                   {{"IsCurrency", true}, {"CurrencyType", "HC"}, {"Amount", 3}},
                   {{"IsCurrency", false}, {"CatalogItemID", "pinata_paper"}}}}},
                {{"UID", "news"}, {"Gifts", json::array()}}}}}},
            {"DailyRewardEvents",
             {{{"ID", "week"},
               {"ValidFromUTC", "2020-01-01T00:00:00Z"},
               {"ValidUntilUTC", "2100-01-01T00:00:00Z"},
               {"Days", {{{"IsCurrency", true}, {"CurrencyType", "SC"}, {"Amount", 10}}}}}}}};
        // The temporary stream is closed at the end of the statement, so the whole title data is
        // on disk before the server starts.
        std::ofstream(folder + "/title.json") << title.dump();
        server = std::make_unique<ServerProcess>(
            std::vector<std::string> {"--title-data", folder + "/title.json", "--catalog",
                                      std::string(VB_SOURCE_DATA_DIR) + "/config/catalog"},
            folder);
        server->OwnFolder();
        api = std::make_unique<Api>(server->Port());
        player = api->Login("economy-player");
    }
    json Inventory() { return api->Post("/v1/player/inventory", json::object(), player.Token).Body; }
    // Members are destroyed in reverse order, so api goes before the server it talks to.
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<Api> api;
    Player player;
};

TEST_F(ServerEconomyTest, NewPlayerInitializeGrantsTheDefaultItemsOnce) {
    // The second round must succeed like the first and still add no second copy, which the size
    // check after the loop shows.
    for (int i = 0; i < 2; ++i) {
        auto reply = api->Function(player, "NewPlayerInitialize", {{"titleDataVersion", "development"}});
        ASSERT_EQ(Api::Code(reply), 0);
        EXPECT_TRUE(json::parse(reply["data"].get<std::string>())["InitizedRemotely"].get<bool>());
    }
    auto items = Inventory()["inventory"];
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["ItemId"], "character_default");
    // Asking for the defaults through another function also answers 0 and leaves the single item
    // as it is.
    EXPECT_EQ(Api::Code(api->Function(player, "GrantDefaultEquipment", {{"titleDataVersion", "development"}})), 0);
    EXPECT_EQ(Inventory()["inventory"].size(), 1u);
}

TEST_F(ServerEconomyTest, AMailGiftPaysOnceAndAMailWithoutGiftsPaysNothing) {
    auto claim = api->Function(player, "MailClaimGift", {{"titleDataVersion", "development"}, {"mailID", "gift"}});
    ASSERT_EQ(Api::Code(claim), 0) << claim.dump();
    EXPECT_EQ(json::parse(claim["data"].get<std::string>()), json::array({"gift"}));
    // 15 answers a gift that was already claimed; 16 covers both a mail without gifts and an
    // unknown mail id.
    EXPECT_EQ(Api::Code(api->Function(player, "MailClaimGift", {{"mailID", "gift"}})), 15);
    EXPECT_EQ(Api::Code(api->Function(player, "MailClaimGift", {{"mailID", "news"}})), 16);
    EXPECT_EQ(Api::Code(api->Function(player, "MailClaimGift", {{"mailID", "nothing"}})), 16);
    auto held = Inventory();
    // One payment gives 50 SC and 3 HC; a second would show 100 and 6. The parentheses keep the
    // commas within the braces from splitting the macro's arguments.
    EXPECT_EQ(held["virtualCurrency"], (json {{"HC", 3}, {"SC", 50}}));
    ASSERT_EQ(held["inventory"].size(), 1u);
    EXPECT_EQ(held["inventory"][0]["ItemId"], "pinata_paper");
    auto record = json::parse(
        api->Post("/v1/player/read-only-data/get", json::object(), player.Token).Body["data"]["data"]["Value"].get<std::string>());
    EXPECT_EQ(record["ClaimedMailGifts"], json::array({"gift"}));
}

TEST_F(ServerEconomyTest, ContainersUpgradeAlongTheCatalogueAndUnlockOnce) {
    api->Function(player, "MailClaimGift", {{"mailID", "gift"}});
    // The gift's only item is pinata_paper, so the container is at index 0.
    std::string instance = Inventory()["inventory"][0]["ItemInstanceId"];
    // The function wants the id of a held instance, so a catalogue id is answered with 19.
    EXPECT_EQ(Api::Code(api->Function(player, "UpgradeContainer", {{"containerID", "pinata_golden"}})), 19);
    auto upgraded = api->Function(player, "UpgradeContainer", {{"containerID", instance}});
    ASSERT_EQ(Api::Code(upgraded), 0);
    EXPECT_EQ(json::parse(upgraded["data"].get<std::string>())["ItemId"], "pinata_golden");
    // The golden container has no further step, hence 17 and not the 19 of an id that is not held.
    EXPECT_EQ(Api::Code(api->Function(player, "UpgradeContainer", {{"containerID", instance}})), 17);
    auto unlocked = api->Post("/v1/inventory/unlock-container", {{"containerItemId", "pinata_golden"}}, player.Token);
    ASSERT_EQ(unlocked.Status, 200);
    // The mail gave 3 HC and 50 SC and the container adds 25 and 500, which makes 28 and 550.
    EXPECT_EQ(Inventory()["virtualCurrency"], (json {{"HC", 3 + 25}, {"SC", 50 + 500}}));
    EXPECT_TRUE(Inventory()["inventory"].empty());
    // Unlocking used the container up, so there is none left to open.
    EXPECT_EQ(api->Post("/v1/inventory/unlock-container", {{"containerItemId", "pinata_golden"}}, player.Token).Status, 404);
}

TEST_F(ServerEconomyTest, OneOffRewardsAndDailyEventsStartOnce) {
    EXPECT_EQ(Api::Code(api->Function(player, "CheckRewardClaimState", {{"rewardType", "Facebook"}})), 0);
    // The first call records the reward as claimed, and the same record shows it below as
    // FacebookLoginReward.
    EXPECT_EQ(Api::Code(api->Function(player, "CheckRewardClaimState", {{"rewardType", "Facebook"}})), 1);
    auto started = api->Function(player, "StartNewAvailableDailyRewardEvent", {{"titleDataVersion", "development"}});
    ASSERT_EQ(Api::Code(started), 0);
    auto record = json::parse(started["data"].get<std::string>());
    ASSERT_EQ(record["DailyRewardEvents"].size(), 1u);
    EXPECT_EQ(record["DailyRewardEvents"][0]["DailyRewardEventID"], "week");
    EXPECT_EQ(record["DailyRewardEvents"][0]["Days"][0]["Reward"]["Amount"], 10);
    EXPECT_TRUE(record["OneOffRewards"]["FacebookLoginReward"].get<bool>());
    // The event is still running, but it is already in the record, so the list stays at one entry.
    auto again = api->Function(player, "StartNewAvailableDailyRewardEvent", {{"titleDataVersion", "development"}});
    EXPECT_EQ(json::parse(again["data"].get<std::string>())["DailyRewardEvents"].size(), 1u);
}

}  // namespace
}  // namespace velbrook::server::testing
