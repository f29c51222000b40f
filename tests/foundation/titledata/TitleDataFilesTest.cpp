/*
 * Runs TitleDataFiles against a real HTTP server on the loopback address and checks which files it
 * downloads, keeps or refuses. A test prepares the stored index, the save folder and the server's
 * bodies, lets Check drive an update, then compares requests, stored entries, disk contents and
 * warnings. Content keys join name, version and extension, as in a_2.json, while the StoredFiles
 * entry is a_2 and the file on disk is plain a. The server answers on its own thread, so tests
 * touch bodies and counters before or after a check, not during one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "engine/web/WebClient.h"
#include "foundation/titledata/TitleDataFiles.h"
#include "hosted/FakeGameBackend.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

namespace fs = std::filesystem;

// Has no behaviour of its own; StartRoutine is given a component to run a routine on, and Check
// adds this one to a throwaway object.
class Host : public vb::Component {};

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file server on 127.0.0.1 that the fake backend's download addresses point at, and a save folder.
class TitleDataFilesTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        // mkdtemp writes the final name over the six X characters, so it needs a writable string
        // rather than a temporary path.
        std::string pattern = (fs::temp_directory_path() / "vb-titlefiles-XXXXXX").string();
        root = mkdtemp(pattern.data());
        folder = root / "save" / "titlefiles";
        server.Get(R"(/files/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            ++served[req.matches[1]];
            auto it = bodies.find(req.matches[1]);
            if (it == bodies.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "application/octet-stream");
        });
        // The port is known once the socket is bound, and Origin builds its address from it, so
        // binding comes before the backend is set up and before a test calls Offer.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        backend.serverAddress = Origin();
        backend.Install();
        logListener = vb::Log::AddListener([this](const vb::LogEntry& e) {
            if (e.level == vb::LogLevel::Warning) warnings.push_back(e.text);
        });
    }
    // The order matters. The listener captures this and must go before the fixture does; web
    // requests get up to 5 s to finish while the server still answers; stop makes the listen call
    // return, without which join would not come back.
    void TearDown() override {
        vb::Log::RemoveListener(logListener);
        vb::WebClient::WaitAll(5.0f);
        server.stop();
        thread.join();
        fs::remove_all(root);
        EngineFixture::TearDown();
    }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port); }
    // Serves a file under its content key.
    void Offer(const std::string& key, const std::string& body) {
        bodies[key] = body;
        backend.contentUrls[key] = Origin() + "/files/" + key;
    }
    static PTDFiles Listed(const std::string& name, const std::string& version, const std::string& ext = ".json") {
        PTDFiles f;
        f.FileName = name;
        f.FileVersion = version;
        f.FileExtension = ext;
        return f;
    }
    // Runs one check to its end.
    void Check(TitleDataFiles& files, std::vector<PTDFiles> listed) {
        auto* go = vb::GameObject::Create("Host");
        auto* host = go->AddComponent<Host>();
        bool done = false;
        // A coroutine keeps its parameters in its frame but not the captures of the lambda, so the
        // lambda captures nothing and takes files, list and flag as arguments.
        auto run = [](TitleDataFiles& f, std::vector<PTDFiles> l, bool& d) -> vb::Routine {
            co_await f.CheckForFileUpdates(std::move(l));
            d = true;
        };
        vb::StartRoutine(host, run(files, std::move(listed), done));
        // The sleep gives the download real time and Step lets the routine go on. With 2000 turns
        // of at least 1 ms, a check that does not end is given up after two seconds or more.
        for (int i = 0; i < 2000 && !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            vb::Engine::Step();
        }
        ASSERT_TRUE(done);
        vb::Destroy(go);
    }
    void StoreIndex(const std::string& text) { vb::StoredSettings::SetString(TitleDataFiles::cIndexKey, text); }
    // Writes under the bare name, as the files sit in the save folder: index entry a_1 goes with a
    // file called a.
    void Put(const std::string& name, const std::string& body) {
        fs::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary) << body;
    }

    fs::path root, folder;
    vb::hosted::FakeGameBackend backend;
    httplib::Server server;
    std::map<std::string, std::string> bodies;
    std::map<std::string, int> served;
    int port = 0;
    std::thread thread;
    int logListener = 0;
    std::vector<std::string> warnings;
};

TEST_F(TitleDataFilesTest, MissingAndNewerFilesAreFetchedAndStoredOnesKept) {
    struct Case {
        std::string name;
        std::string index;                        // stored index
        std::map<std::string, std::string> disk;  // files already in titlefiles/
        std::vector<PTDFiles> listed;
        std::vector<std::string> fetched;         // content keys downloaded
        std::map<std::string, std::string> held;  // StoredFiles afterwards
    };
    // Says that version 1 of a is stored. Together with the disk column it makes the cases:
    // version 1 listed with the file present is not fetched, version 1 listed without the file is,
    // and so is version 2.
    const std::string a1 = R"({"Files":[{"FileName":"a","FileVersion":"1","FileExtension":".json"}]})";
    const std::vector<Case> cases = {
        {"nothing stored, nothing listed", "", {}, {}, {}, {}},
        {"a new version replaces the stored one", a1, {{"a", "old"}}, {Listed("a", "2")}, {"a_2.json"}, {{"a_2", "A2"}}},
        {"of two listed only the one not stored is fetched", a1, {{"a", "old"}}, {Listed("a", "1"), Listed("b", "1")},
         {"b_1.json"}, {{"a_1", "old"}, {"b_1", "B1"}}},
        {"a file gone from the disk is fetched again", a1, {}, {Listed("a", "1")}, {"a_1.json"}, {{"a_1", "A1"}}},
        {"an unreadable index is empty", "{not json", {{"a", "old"}}, {Listed("a", "1")}, {"a_1.json"}, {{"a_1", "A1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        served.clear();
        vb::StoredSettings::DeleteAll();
        if (!c.index.empty()) StoreIndex(c.index);
        for (const auto& [name, body] : c.disk) Put(name, body);
        Offer("a_1.json", "A1");
        Offer("a_2.json", "A2");
        Offer("b_1.json", "B1");
        TitleDataFiles files(folder);
        Check(files, c.listed);
        std::vector<std::string> fetched;
        // Turns the counts into repeated keys, so a double download shows: b_1.json served twice
        // gives two entries where one is expected.
        for (const auto& [key, n] : served)
            for (int i = 0; i < n; ++i) fetched.push_back(key);
        EXPECT_EQ(fetched, c.fetched);
        EXPECT_EQ(files.StoredFiles(), c.held);
        EXPECT_FALSE(files.DownloadingNewFiles());
        for (const auto& [entry, body] : c.held) {
            // Cuts the version off at the first underscore: for a_2 find gives 1, so the name is
            // a. This works because names with an underscore are refused, as the next test shows.
            EXPECT_EQ(ReadFile(folder / entry.substr(0, entry.find('_'))), body);
            // Found by its own name wherever it sits among the entries.
            EXPECT_EQ(files.GetLocalFile(entry.substr(0, entry.find('_'))).value_or(""), body);
        }
        // Only the index that does not read is warned about.
        EXPECT_EQ(std::any_of(warnings.begin(), warnings.end(),
                              [](const std::string& w) { return w.find("index of stored files does not read") != std::string::npos; }),
                  c.index == "{not json")
            << ::testing::PrintToString(warnings);
        warnings.clear();
    }
    // The index now names what is stored; a check with it fetches nothing.
    served.clear();
    // Depends on the last case above, which leaves a_1 with the body A1 on disk and a rewritten
    // index. A new object has to find both.
    TitleDataFiles again(folder);
    Check(again, {Listed("a", "1")});
    EXPECT_TRUE(served.empty());
    EXPECT_EQ(again.StoredFiles(), (std::map<std::string, std::string>{{"a_1", "A1"}}));
}

TEST_F(TitleDataFilesTest, NamesThatReachOutsideTheFolderAreRefusedAndNothingOutsideIsTouched) {
    fs::create_directories(root / "save");
    std::ofstream(root / "save" / "x") << "keep";
    std::ofstream(root / "victim") << "keep";
    const std::vector<std::string> names = {"",    ".",   "..",  "../x", "a/b", "/abs", "a\\b",
                                            ".hidden", "a_b", std::string(65, 'n'), "../../victim"};
    std::string index = R"({"Files":[)";
    std::vector<PTDFiles> listed;
    // Puts a name in the index, in the listing and on the server. The first two are both refused
    // with a warning, so the 11 names give at least 22 warnings below.
    for (const auto& n : names) {
        Offer(n + "_1.json", "bad");
        listed.push_back(Listed(n, "1"));
        index += vb::Json{{"FileName", n}, {"FileVersion", "1"}, {"FileExtension", ".json"}}.dump() + ",";
    }
    listed.push_back(Listed("ok", "1", "/../../x"));  // a bad extension, too
    listed.push_back(Listed("ok", "../1"));           // and a bad version
    index.back() = ']';
    StoreIndex(index + "}");
    TitleDataFiles files(folder);
    Check(files, listed);
    EXPECT_TRUE(served.empty());
    EXPECT_TRUE(files.StoredFiles().empty());
    EXPECT_EQ(ReadFile(root / "save" / "x"), "keep");
    EXPECT_EQ(ReadFile(root / "victim"), "keep");
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_GE(warnings.size(), 2 * names.size());
    EXPECT_EQ(backend.Count("GetContentDownloadUrl"), 0);
    // A name of 64 characters and the usual ones pass.
    for (const std::string& ok : {std::string(64, 'n'), std::string("levels.json"), std::string("Skins-2")})
        EXPECT_TRUE(TitleDataFiles::SafeFileName(ok)) << ok;
}

TEST_F(TitleDataFilesTest, ALinkOtherOriginsAndOversizedFilesAreNotStored) {
    // A link in place of the file: nothing is written through it.
    fs::create_directories(folder);
    std::ofstream(root / "target") << "keep";
    // A plain write to linked would follow this link and replace the text of target.
    fs::create_symlink(root / "target", folder / "linked");
    Offer("linked_1.json", "through the link");
    // An address on another origin.
    Offer("far_1.json", "far");
    backend.contentUrls["far_1.json"] = "http://127.0.0.2:" + std::to_string(port) + "/files/far_1.json";
    // Past the size cap.
    Offer("big_1.json", std::string(TitleDataFiles::cMaxFileBytes + 1, 'x'));
    Offer("fine_1.json", "fine");
    TitleDataFiles files(folder);
    // The good file is listed last, so its arrival shows that the three refusals before it do not
    // end the check.
    Check(files, {Listed("linked", "1"), Listed("far", "1"), Listed("big", "1"), Listed("fine", "1")});
    EXPECT_EQ(ReadFile(root / "target"), "keep");
    EXPECT_EQ(served.count("far_1.json"), 0u);
    EXPECT_FALSE(fs::exists(folder / "far"));
    EXPECT_FALSE(fs::exists(folder / "big"));
    EXPECT_EQ(files.StoredFiles(), (std::map<std::string, std::string>{{"fine_1", "fine"}}));
    // Exact names: "fin" is not "fine".
    EXPECT_EQ(files.GetLocalFile("fine").value_or(""), "fine");
    EXPECT_FALSE(files.GetLocalFile("fin"));
    const std::string stored = vb::StoredSettings::GetString(TitleDataFiles::cIndexKey);
    EXPECT_EQ(stored.find("linked"), std::string::npos);
    EXPECT_EQ(stored.find("big"), std::string::npos);
}

}  // namespace
}  // namespace Pellow::test
