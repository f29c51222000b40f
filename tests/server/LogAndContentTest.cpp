/*
 * Checks what the server writes to its log and its database, and which files it hands out. The log
 * test runs one session with recognisable texts, stops the server and searches the log and the
 * database bytes for them. The content tests start a server on a small folder, ask it for the
 * address of a file and then fetch that address; changed addresses and unfit keys have to end in
 * 404.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/server/ServerProcess.h"

namespace velbrook::server::testing {
namespace {

using json = nlohmann::json;

TEST(ServerLogTest, AWholeSessionsLogHoldsNoTokenDeviceIdOrText) {
    ServerProcess server;
    Api api(server.Port());
    const std::string deviceA = "secret-device-4f1c", deviceB = "secret-device-77aa";
    auto a = api.Login(deviceA), b = api.Login(deviceB);
    api.MakeFriends(a, b);
    api.Function(a, "UpdateDisplayName", {{"newDisplayName", "Secretname"}});
    // Each text is chosen to be unlike anything else in the log, so that finding it can only mean
    // that request data was written there.
    api.Post("/v1/player/user-data/update", {{"data", {{"data", "{\"Private\":\"diary-entry\"}"}}}}, a.Token);
    std::string channel = FriendChannel(a, b);
    api.Post("/v1/msg/subscribe", {{"channels", {channel}}}, b.Token);
    // "whispered words" in Base64
    api.Post("/v1/msg/publish",
             {{"channel", channel},
              {"message", {{"messagetype", "1"}, {"playerid", a.TitleId}, {"msg", "d2hpc3BlcmVkIHdvcmRz"}}}},
             a.Token);
    api.Get("/v1/msg/poll?cursor=0", b.Token);
    // The first four characters are replaced, so the token is unknown and the call ends in 401.
    // The search below includes the rest of it, which would show up if refused tokens were logged.
    api.Post("/v1/player/user-data/update", {{"data", {{"data", "x"}}}}, "0000" + a.Token.substr(4));
    server.Stop();

    std::string log = server.Log();
    // These three lines have to be present, otherwise the searches for secrets would also pass on
    // an empty log.
    EXPECT_NE(log.find("POST /v1/login 200"), std::string::npos) << log;
    EXPECT_NE(log.find("POST /v1/msg/publish 200"), std::string::npos);
    EXPECT_NE(log.find("POST /v1/player/user-data/update 401"), std::string::npos);
    for (const std::string& secret : {a.Token, b.Token, a.Token.substr(4), deviceA, deviceB, std::string("Secretname"),
                                      std::string("diary-entry"), std::string("d2hpc3BlcmVkIHdvcmRz"),
                                      std::string("whispered")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    // The database keeps the device id and the token only as hashes.
    std::ifstream db(server.Folder() + "/server.db", std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(db)), std::istreambuf_iterator<char>());
    // SQLite can hold recent writes in the -wal file before they reach the database, so both are
    // searched. If there is no such file, nothing is appended.
    std::ifstream wal(server.Folder() + "/server.db-wal", std::ios::binary);
    bytes.append((std::istreambuf_iterator<char>(wal)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find(deviceA), std::string::npos);
    EXPECT_EQ(bytes.find(a.Token), std::string::npos);
}

class ServerContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vb-server-content-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        mkdir((root + "/content").c_str(), 0700);
        std::ofstream(root + "/content/levels_2.json") << "{\"levels\":2}";
        std::ofstream(root + "/outside.txt") << "outside";
        // The link has a plain name inside the content folder, but its target lies outside it.
        ASSERT_EQ(symlink((root + "/outside.txt").c_str(), (root + "/content/linked_1.txt").c_str()), 0);
        std::ofstream(root + "/titledata.json") << "{\"GameData\":{\"PTDFiles\":[]}}";
        server = std::make_unique<ServerProcess>(
            std::vector<std::string> {"--content", root + "/content", "--title-data", root + "/titledata.json"});
        api = std::make_unique<Api>(server->Port());
        player = api->Login("content-player");
    }
    // Also runs when SetUp stopped early, in which case the pointers are empty and reset does
    // nothing. The server ends before its files are deleted, and remove_all removes the link, not
    // its target.
    void TearDown() override {
        api.reset();
        server.reset();
        std::filesystem::remove_all(root);
    }
    std::string root;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<Api> api;
    Player player;
};

TEST_F(ServerContentTest, AContentKeyGivesATicketedAddressOfItsFile) {
    auto title = api->Post("/v1/title-data", json::object(), player.Token);
    EXPECT_EQ(title.Body["data"]["development"], "{\"GameData\":{\"PTDFiles\":[]}}");
    auto reply = api->Post("/v1/content/url", {{"key", "levels_2.json"}}, player.Token);
    ASSERT_EQ(reply.Status, 200);
    std::string url = reply.Body["url"];
    std::string prefix = "http://127.0.0.1:" + std::to_string(server->Port());
    // rfind with position 0 matches only at the start, so this is a prefix test.
    ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
    std::string path = url.substr(prefix.size());
    auto file = api->Get(path);
    EXPECT_EQ(file.Status, 200);
    EXPECT_EQ(file.Body, (json {{"levels", 2}}));
    // Without the ticket, or with it changed, nothing.
    EXPECT_EQ(api->Get("/v1/content/levels_2.json").Status, 404);
    std::string tampered = path;
    // "expires=" has 8 characters, so this is the first character of its value.
    tampered[tampered.find("expires=") + 8] = '9';
    EXPECT_EQ(api->Get(tampered).Status, 404);
    // Changes the last character whatever it is: a 0 becomes 1, anything else becomes 0.
    EXPECT_EQ(api->Get(path.substr(0, path.size() - 1) + (path.back() == '0' ? "1" : "0")).Status, 404);
}

TEST_F(ServerContentTest, KeysOutsideTheFolderOrItsPatternAre404) {
    // The keys cover a file beside the folder, a path upwards, plain and percent-encoded, the
    // link, a leading dot, a subfolder, a missing file, an overlong name and the empty key.
    for (const std::string& key : std::vector<std::string> {"outside.txt", "../outside.txt", "linked_1.txt", ".hidden", "a/b", "missing_1.json",
                                   std::string(200, 'a'), "%2e%2e%2foutside.txt", ""}) {
        EXPECT_EQ(api->Post("/v1/content/url", {{"key", key}}, player.Token).Status, 404) << key;
        // Goes past the first call and asks for the file directly with a made-up ticket.
        EXPECT_EQ(api->Get("/v1/content/" + key + "?expires=99999999999&sig=00").Status, 404) << key;
    }
}

}  // namespace
}  // namespace velbrook::server::testing
