/*
 * Checks how a device id becomes an account and how long its session token is good. A login
 * creates an account only when asked to, returns the same ids for the same device and hands out a
 * new token each time. Accounts, records and tokens have to outlive a restart on the same folder,
 * while an expired token is refused until the next login. The last tests cover the sign-ins that
 * are refused and a normal end of the process.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/server/ServerProcess.h"

namespace velbrook::server::testing {
namespace {

TEST(ServerLoginTest, ANewDeviceMakesAnAccountAndReturnsToItAndTwoDevicesMakeTwo) {
    ServerProcess server;
    Api api(server.Port());
    EXPECT_EQ(api.Get("/v1/ping").Body, "velbrook-ok");

    auto first = api.Post("/v1/login", {{"deviceId", "device-one"}, {"createAccount", true}});
    ASSERT_EQ(first.Status, 200);
    EXPECT_TRUE(first.Body["newlyCreated"].get<bool>());
    std::string master = first.Body["playFabId"];
    std::string title = first.Body["entity"]["id"];
    EXPECT_EQ(master.size(), 16u);
    // A master id is 16 upper-case hexadecimal digits; npos means that no other character was
    // found.
    EXPECT_EQ(master.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_NE(master, title);
    EXPECT_EQ(first.Body["infoResultPayload"]["AccountInfo"]["PlayFabId"], master);
    EXPECT_EQ(first.Body["infoResultPayload"]["PlayerProfile"]["Tags"][0]["TagValue"], "title.VELBROOK." + title);

    auto again = api.Post("/v1/login", {{"deviceId", "device-one"}, {"createAccount", true}});
    EXPECT_FALSE(again.Body["newlyCreated"].get<bool>());
    EXPECT_EQ(again.Body["playFabId"], master);
    EXPECT_EQ(again.Body["entity"]["id"], title);
    // The ids stay the same across logins, the token does not.
    EXPECT_NE(again.Body["sessionToken"], first.Body["sessionToken"]);

    auto other = api.Post("/v1/login", {{"deviceId", "device-two"}, {"createAccount", true}});
    EXPECT_TRUE(other.Body["newlyCreated"].get<bool>());
    EXPECT_NE(other.Body["playFabId"], master);

    // Without "createAccount" an unknown device makes nothing.
    auto unknown = api.Post("/v1/login", {{"deviceId", "device-three"}});
    EXPECT_EQ(unknown.Status, 404);
    EXPECT_EQ(unknown.Body["errorCode"], 1001);
    // Asking again shows that the first refused login left no account behind.
    EXPECT_EQ(api.Post("/v1/login", {{"deviceId", "device-three"}}).Status, 404);
}

TEST(ServerLoginTest, RecordsAndTokensSurviveARestart) {
    std::string folder;
    Player player;
    {
        // The inner block ends the first server before another is started on its folder; player
        // and folder are declared outside so that they outlast it.
        ServerProcess server;
        folder = server.KeepFolder();
        Api api(server.Port());
        player = api.Login("restart-device");
        ASSERT_FALSE(player.Token.empty());
        ASSERT_EQ(api.Post("/v1/player/user-data/update", {{"data", {{"data", "{\"Level\":7}"}}}}, player.Token).Status, 200);
        ASSERT_EQ(api.Post("/v1/entity/objects/set",
                           {{"objects", {{{"objectName", "data"}, {"escapedDataObject", "{\"EquipedCharacter\":\"x\"}"}}}}},
                           player.Token)
                      .Status,
                  200);
        ASSERT_EQ(api.Function(player, "UpdateDisplayName", {{"newDisplayName", "Restarted"}})["success"], true);
        // Stop returns the process's wait status, where 0 means a normal exit with code 0.
        EXPECT_EQ(server.Stop(), 0);
    }
    ServerProcess server({}, folder);
    server.OwnFolder();
    Api api(server.Port());
    // The token comes from the first run, and no new login has been made.
    auto data = api.Post("/v1/player/user-data/get", nlohmann::json::object(), player.Token);
    ASSERT_EQ(data.Status, 200);
    EXPECT_EQ(data.Body["data"]["data"]["Value"], "{\"Level\":7}");
    auto profile = api.Post("/v1/entity/profile", {{"entity", {{"id", player.TitleId}}}}, player.Token);
    EXPECT_EQ(profile.Body["profile"]["Objects"]["data"]["EscapedDataObject"], "{\"EquipedCharacter\":\"x\"}");
    // The player wrote the "data" object directly; "readonly" was filled through
    // UpdateDisplayName, so both kinds of record are checked.
    auto readonly = nlohmann::json::parse(profile.Body["profile"]["Objects"]["readonly"]["EscapedDataObject"].get<std::string>());
    EXPECT_EQ(readonly["DisplayName"], "Restarted");
    EXPECT_EQ(api.Login("restart-device", false).MasterId, player.MasterId);
}

TEST(ServerLoginTest, AnExpiredTokenIsRefused) {
    ServerProcess server({"--session-lifetime", "1"});
    Api api(server.Port());
    auto player = api.Login("expiring-device");
    EXPECT_EQ(api.Post("/v1/player/combined-info", nlohmann::json::object(), player.Token).Status, 200);
    // Well past the lifetime of 1: even if times were cut to whole seconds, 2.1 seconds cannot
    // count as 1.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    auto late = api.Post("/v1/player/combined-info", nlohmann::json::object(), player.Token);
    EXPECT_EQ(late.Status, 401);
    // A new login gives a new token that works.
    auto again = api.Login("expiring-device", false);
    EXPECT_EQ(api.Post("/v1/player/combined-info", nlohmann::json::object(), again.Token).Status, 200);
}

TEST(ServerLoginTest, SignInsTheServerCannotVerifyAreRefused) {
    ServerProcess server;
    Api api(server.Port());
    // The calls carry no session token, yet the answer is 403 for the link paths too, not the 401
    // of a refused token.
    for (const char* path : {"/v1/login/social", "/v1/login/server-code", "/v1/link/social", "/v1/link/server-code"})
        EXPECT_EQ(api.Post(path, {{"accessToken", "anything"}}).Status, 403) << path;
}

TEST(ServerLoginTest, EndsCleanlyOnSigterm) {
    ServerProcess server;
    Api api(server.Port());
    api.Login("some-device");
    int status = server.Stop();
    // True only if the process ended by itself and was not killed by the signal; WEXITSTATUS has a
    // meaning only then.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace velbrook::server::testing
