/*
 * Drives two headless games against one local backend, sending text commands to their standard
 * input and reading one JSON line back for each. Ask makes the round trip and Do also requires
 * success, so expected refusals go through Ask. The steps depend on their order: one player acts,
 * then the other waits for the effect, and later steps build on the friendship and clan made
 * earlier. Error output goes to a file in each save folder and is checked after both games have
 * quit. A save folder can outlive its player, which lets the second test restart the same account.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "server/testing/LocalServer.h"
#include "tests/support/BackendServer.h"
#include "tests/support/PipedProgram.h"

namespace Velbrook::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

struct TempDir {
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "vb-social-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    // Players share ownership of their folder, so this runs only when the last holder lets go.
    ~TempDir() { fs::remove_all(path); }
    std::string path;
};

// The shipped title data with the social tab, friends, clans and text messages switched on.
std::string SocialTitleData(const std::string& folder) {
    std::ifstream shipped(std::string(VB_SOURCE_DATA_DIR) + "/../server/data/titledata.json");
    json data = json::parse(shipped);
    // A reference into `data`, so the edits below end up in the dumped file.
    json& features = data["Features"];
    // Assigning a whole object replaces the shipped entry with just these keys; the lines that set
    // a single key leave its neighbours as they were.
    features["MajorFeatures"]["Social"] = {{"State", "Live"}, {"UnlockLevel", 0}, {"ShowInTabMenu", true}, {"OrderInTabMenu", 4}};
    features["SocialFeatures"]["Friends"] = {{"State", "Live"}};
    features["SocialFeatures"]["Clans"] = {{"State", "Live"}};
    features["ClanFeatures"] = {{"AllowClanCreation", true}, {"AllowJoinClans", true}};
    features["MessagingFeatures"]["AllowTextMessaging"] = true;
    features["ProfileFeatures"]["AllowNameChange"] = true;
    return vb::test::BackendServer::Write(folder + "/social-titledata.json", data.dump());
}

// One player: the game driven headless over its standard input, on a save folder of its own.
class Player {
public:
    // `save`: the save folder of an earlier run of the same player, or none for a new one.
    Player(const std::string& name, const std::string& serverUrl, std::shared_ptr<TempDir> save = nullptr)
        : _save(save ? std::move(save) : std::make_shared<TempDir>()),
          _log(_save->path + "/stderr.log"),
          _program({VB_VELBROOK_BIN, "--headless", "--drive", "--developer", "--data-dir", VB_SOURCE_DATA_DIR, "--save-dir",
                    _save->path, "--backend", serverUrl},
                   _log),
          _name(name) {}
    // Keeping this pointer preserves the folder after the player is destroyed, ready to be passed
    // to a new one.
    std::shared_ptr<TempDir> SaveFolder() const { return _save; }

    // Sends the command and reads its answer (the next line of output), which must be JSON naming
    // the command; an empty object when none came in time.
    json Ask(const std::string& command, std::chrono::milliseconds within = 25s) {
        // ADD_FAILURE records the failure but does not stop the test, so each failing path returns
        // an empty object from which callers read their defaults.
        if (!_program.WriteLine(command)) {
            ADD_FAILURE() << _name << " took no more input at: " << command << "\n" << Log();
            return json::object();
        }
        auto line = _program.ReadLine(within);
        if (!line) {
            ADD_FAILURE() << _name << " answered nothing to: " << command << "\n" << Log();
            return json::object();
        }
        json answer = json::parse(*line, nullptr, false);
        // Parsing without exceptions marks bad input as discarded. Other JSON such as an array is
        // turned away too, because value() throws on anything but an object.
        if (answer.is_discarded() || !answer.is_object()) {
            ADD_FAILURE() << _name << " answered with a line that is not a JSON object: " << *line;
            return json::object();
        }
        // "chat <id> hi" gives "chat"; for "whoami" find returns npos and substr takes the whole
        // command.
        const std::string verb = command.substr(0, command.find(' '));
        // A different name here means that answers and commands are out of step.
        EXPECT_EQ(answer.value("cmd", ""), verb) << *line;
        return answer;
    }
    // The command must succeed.
    json Do(const std::string& command, std::chrono::milliseconds within = 25s) {
        json answer = Ask(command, within);
        // A missing "ok" counts as false, so an empty object from a failed Ask is reported here as
        // well.
        EXPECT_EQ(answer.value("ok", false), true) << _name << ": " << command << " -> " << answer.dump() << "\n" << Tail();
        return answer;
    }
    int Quit() {
        // The answer to "quit" is read first; only then does the 15 s wait for the process to end
        // begin.
        Do("quit");
        return _program.Wait(15s);
    }
    std::string Log() const {
        std::ifstream in(_log);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Tail() const {
        std::string log = Log();
        // A log of 5000 bytes is cut to its bytes from 1000 on, which keeps the failure message
        // readable.
        return log.size() > 4000 ? log.substr(log.size() - 4000) : log;
    }
    vb::test::PipedProgram& Program() { return _program; }

private:
    // The order of these members matters: the log path is built from the folder, and the program's
    // arguments from both. Destruction runs in reverse, so the program goes before its folder is
    // released.
    std::shared_ptr<TempDir> _save;
    std::string _log;
    vb::test::PipedProgram _program;
    std::string _name;
};

int Count(const json& texts, const std::string& text) {
    int n = 0;
    // Elements must equal the text entirely; one that merely contains it is not counted.
    for (auto& t : texts) n += t == text;
    return n;
}

TEST(SocialEndToEndTest, TwoPlayersBefriendChatShareAClanAndSeeEachOthersProfilesThroughTheScreens) {
    const auto began = std::chrono::steady_clock::now();
    // Declared before the server, so the title data file is deleted only after the server object
    // is gone.
    TempDir serverFolder;
    const std::string shipped = std::string(VB_SOURCE_DATA_DIR) + "/../server/data";
    vb::test::BackendServer server({"--title-data", SocialTitleData(serverFolder.path), "--content", shipped + "/content"});
    Player a("A", server.Url()), b("B", server.Url());
    ASSERT_TRUE(a.Program().Started() && b.Program().Started());

    // The first command follows right after the process starts, so it gets 40 s instead of the
    // usual 25.
    const json meA = a.Do("whoami", 40s), meB = b.Do("whoami", 40s);
    const std::string idA = meA.value("id", ""), idB = meB.value("id", "");
    // Fatal, because the ids are pasted into later commands, which would have no target if one
    // were empty.
    ASSERT_EQ(idA.size(), 16u) << meA.dump();
    ASSERT_EQ(idB.size(), 16u) << meB.dump();
    ASSERT_NE(idA, idB);

    EXPECT_EQ(b.Do("rename Bea").value("name", ""), "Bea");
    EXPECT_EQ(b.Do("whoami").value("name", ""), "Bea");

    a.Do("add-friend " + idB);
    const json invite = b.Do("wait invite");
    EXPECT_EQ(invite.value("id", ""), idA);
    // The two defaults differ, "" against "?", so a name missing on both sides cannot pass as a
    // match.
    EXPECT_EQ(invite.value("from", ""), meA.value("name", "?"));
    EXPECT_EQ(b.Do("accept " + idA).value("name", ""), meA.value("name", "?"));
    EXPECT_EQ(a.Do("wait accepted").value("from", ""), "Bea");

    // The spaces show that the rest of the line is taken as the message, and the accented letters
    // and emoji that multi-byte UTF-8 arrives unchanged.
    const std::string text = "hello ünï 👋";
    const json sent = a.Do("chat " + idB + " " + text);
    // Exactly one: a message listed twice fails as surely as a lost one.
    EXPECT_EQ(Count(sent.value("messages", json::array()), text), 1) << sent.dump();
    const json toast = b.Do("wait chat");
    EXPECT_EQ(toast.value("text", ""), text);
    EXPECT_EQ(toast.value("id", ""), idA);
    const json badge = b.Do("wait badge 1");
    EXPECT_EQ(badge.value("value", -1), 1);
    EXPECT_EQ(badge.value("source", ""), "badge") << "read from the social tab's badge on screen";

    const json opened = b.Do("chat " + idA);
    EXPECT_EQ(Count(opened.value("messages", json::array()), text), 1) << opened.dump();
    EXPECT_EQ(Count(opened.value("shown", json::array()), text), 1) << opened.dump();
    // Opening the chat must have marked the message as read. The default of -1 keeps a missing
    // value from passing as 0.
    EXPECT_EQ(b.Do("wait badge 0").value("value", -1), 0);

    // A makes a clan and is in it at once; B finds it among the suggestions and joins from its card.
    const json made = a.Do("create-clan Rovers We roam far");
    EXPECT_EQ(made.value("clan", ""), "Rovers");
    EXPECT_EQ(made.value("inClan", false), true);
    const json mine = a.Do("open-clans");
    EXPECT_EQ(mine.value("inClan", false), true) << mine.dump();
    EXPECT_EQ(mine.value("clan", ""), "Rovers");
    const json found = b.Do("open-clans");
    // The default is the failing value, here true, so an answer without the field does not pass.
    EXPECT_EQ(found.value("inClan", true), false) << found.dump();
    bool suggested = false;
    for (auto& clan : found.value("suggestions", json::array())) suggested = suggested || clan.value("name", "") == "Rovers";
    EXPECT_TRUE(suggested) << found.dump();
    const json unknown = b.Ask("join-clan Nobody Here");
    EXPECT_EQ(unknown.value("ok", true), false);
    EXPECT_EQ(unknown.value("error", ""), "no suggested clan of that name");
    // A fresh name, so the refusal can only be about membership and not about a name already in
    // use.
    const json again = a.Ask("create-clan Rovers2 Another one");
    EXPECT_EQ(again.value("ok", true), false);
    EXPECT_EQ(again.value("error", ""), "the player is in a clan already");
    const json joined = b.Do("join-clan Rovers");
    EXPECT_EQ(joined.value("clan", ""), "Rovers");
    EXPECT_EQ(joined.value("inClan", false), true);
    EXPECT_EQ(joined.value("clanId", ""), made.value("clanId", "?"));

    // B's join notice shows in both players' clan chats.
    for (Player* p : {&a, &b}) {
        json notice = json::object();
        // Notices from other senders are passed over, up to four in all. The object starts empty
        // and the defaults differ, so at least one notice is asked for.
        for (int i = 0; i < 4 && notice.value("sender", "") != meB.value("titleId", "?"); ++i) notice = p->Do("wait clan-notice");
        EXPECT_EQ(notice.value("type", ""), "join") << notice.dump();
        EXPECT_EQ(notice.value("sender", ""), meB.value("titleId", "?")) << notice.dump();
        EXPECT_EQ(notice.value("clan", ""), "Rovers");
        bool named = false;
        // The notice must show the name B took by renaming. The loop's `text` hides the chat
        // message of the same name, which the check of the server's log uses again.
        for (auto& text : notice.value("shown", json::array())) named = named || text.get<std::string>().find("'Bea'") != std::string::npos;
        EXPECT_TRUE(named) << notice.dump();
    }

    const json profile = a.Do("open-profile " + idB);
    EXPECT_EQ(profile.value("name", ""), "Bea");
    EXPECT_EQ(profile.value("style", ""), "Friend");
    EXPECT_EQ(profile.value("id", ""), idB);

    // Both games end before their logs are read, so errors logged during shutdown are checked as
    // well.
    EXPECT_EQ(a.Quit(), 0) << a.Tail();
    EXPECT_EQ(b.Quit(), 0) << b.Tail();
    // Neither game logged an error beyond the diagnostics the game writes at error level by design
    // (a backend function's reply lines, a message met twice, a profile fetched).
    const std::regex diagnostic(
        R"(^\[error\] (The \w+ function took \d+ to complete|Result: |response |Got a message that is the exact same timetoken|Getting profile model from server).*)");
    for (Player* p : {&a, &b}) {
        std::istringstream log(p->Log());
        for (std::string line; std::getline(log, line);)
            if (line.rfind("[error]", 0) == 0) {
                // regex_match needs the whole line to fit, hence the closing .* in the pattern;
                // lines that do not begin with [error] are not judged.
                EXPECT_TRUE(std::regex_match(line, diagnostic)) << line;
            }
    }
    // Single commands may take 25 s or more, so this catches a run in which each answer came in
    // time but the whole was slow.
    EXPECT_LT(std::chrono::steady_clock::now() - began, 60s);

    // The server's log names requests only: no token, no credential, no message text.
    const std::string log = server.Log();
    // An empty log would pass every search below without showing anything.
    ASSERT_FALSE(log.empty());
    // The path allows no question mark, so a request logged with its query string fails the match.
    const std::regex requestLine(R"(^(GET|POST|PUT|DELETE) /[A-Za-z0-9/_.-]* \d{3} [0-9.]+ms$)");
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("listening on ", 0) != 0) {
            EXPECT_TRUE(std::regex_match(line, requestLine)) << line;
        }
    // The first word is searched for on its own because it would still be found if the accented
    // letters and the emoji had been escaped. Base64 covers the encoded form.
    for (const std::string& secret : {text, std::string("hello"), velbrook::server::testing::Base64(text), std::string("Bearer")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

// A message sent while the player's game was closed is counted when it starts again: the start-up
// asks the server how many messages each chat had since the player last looked at it.
TEST(SocialEndToEndTest, AMessageSentWhileTheGameWasClosedShowsOnTheBadgeWhenItStartsAgain) {
    TempDir serverFolder;
    const std::string shipped = std::string(VB_SOURCE_DATA_DIR) + "/../server/data";
    vb::test::BackendServer server({"--title-data", SocialTitleData(serverFolder.path), "--content", shipped + "/content"});
    Player a("A", server.Url());
    // Held by pointer so that B can be ended and started again within the test.
    auto b = std::make_unique<Player>("B", server.Url());
    ASSERT_TRUE(a.Program().Started() && b->Program().Started());
    const std::string idA = a.Do("whoami", 40s).value("id", ""), idB = b->Do("whoami", 40s).value("id", "");
    ASSERT_EQ(idA.size(), 16u);
    a.Do("add-friend " + idB);
    b->Do("wait invite");
    b->Do("accept " + idA);
    a.Do("wait accepted");
    b->Do("chat " + idA);  // B looks at the (empty) chat: its last-seen time is stored
    EXPECT_EQ(b->Do("wait badge 0").value("value", -1), 0);
    // Taken before the reset; otherwise the folder, and the account with it, would be deleted
    // along with the player.
    auto save = b->SaveFolder();
    EXPECT_EQ(b->Quit(), 0) << b->Tail();
    b.reset();

    // A chat seen at 10.2 s is stored as 10; a message at 10.7 s would fall in that same second,
    // while one sent after this pause falls in 11 or later.
    std::this_thread::sleep_for(1100ms);  // last-seen times are whole seconds
    a.Do("chat " + idB + " while you were away");
    b = std::make_unique<Player>("B", server.Url(), save);
    ASSERT_TRUE(b->Program().Started());
    // With a new account the badge below would say nothing about the missed message.
    EXPECT_EQ(b->Do("whoami", 40s).value("id", ""), idB) << "the same player";
    // B has opened no chat since the restart, so the message is still unread and the count must be
    // 1.
    const json badge = b->Do("wait badge 1");
    EXPECT_EQ(badge.value("value", -1), 1) << b->Tail();
    EXPECT_EQ(badge.value("source", ""), "badge");
    EXPECT_EQ(a.Quit(), 0) << a.Tail();
    EXPECT_EQ(b->Quit(), 0) << b->Tail();
}

}  // namespace
}  // namespace Velbrook::test
