#pragma once
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "kit/core/qa/BLQAModeConsole.h"
#include "kit/core/qa/BLQAModePersistenceClient.h"
#include "kit/core/qa/BLQAModeWebClient.h"
#include "kit/core/qa/BLQAProtectedStorage.h"
#include "kit/rest/BLSigningSecret.h"
#include "tests/kit/core/KitFixture.h"

namespace Brightloop::test {

// QA mode switched on for --developer, a save folder of its own (the token in its credential file,
// never the desktop's secret service) and a signing secret of the tests.
class QAFixture : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        saveDir = std::filesystem::path(::testing::TempDir()) /
                  ("qa-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(saveDir);
        std::filesystem::create_directories(saveDir);
        Developer(true);
        BLQAProtectedStorage::ForceFileBackend(true);
        BLMainSettings::settings()->QaModeInEditor = true;
        BLSigningSecret::Override(kSecret);
        vb::Time::SetTimeScale(1.0f);
        // A phone's screen, so that the console's canvas has a size in a test program of its own.
        vb::Screen::SetSize(540, 960);
    }
    void TearDown() override {
        KitFixture::TearDown();
        BLSigningSecret::Reset();
        vb::Application::Options options;
        vb::Application::Configure(options);
        std::filesystem::remove_all(saveDir);
        vb::Time::SetTimeScale(1.0f);
        vb::Screen::Reset();
    }
    void Developer(bool on) {
        vb::Application::Options options;
        options.saveDir = saveDir.string();
        options.developer = on;
        vb::Application::Configure(options);
    }
    void Write(const char* fileName, const std::string& text) {
        std::ofstream(BLQAModePersistenceClient::FilePath(fileName), std::ios::binary) << text;
    }
    BLQAModeConsole* MakeConsole() {
        vb::GameObject* go = vb::SceneFile::InstantiatePrefab("BLQAModeConsole");
        return go ? go->GetComponent<BLQAModeConsole>() : nullptr;
    }
    // Steps frames, letting requests finish between them.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            vb::WebClient::WaitAll(2.0f);
            vb::Engine::Step();
        }
    }

    static constexpr const char* kSecret = "0123456789abcdef";
    std::filesystem::path saveDir;
};

// The kit's backend on 127.0.0.1: the QA list address answers the full list for "x-qa-mode" 1 and the
// live list for 0, to the accepted token only, and remembers what it was sent.
class QABackend {
public:
    struct Seen {
        std::string target;
        httplib::Headers headers;
    };
    std::string acceptedToken = "tester-key-7";
    std::string fullList = R"([{"id":"a","type":"CONFIG","name":"speed"},{"id":"b","type":"ABTEST","name":"t"}])";
    std::string liveList = R"([{"id":"a","type":"CONFIG","name":"speed"}])";
    int liveStatus = 200;

    QABackend() {
        server.Get("/v1/abtests/com.velbrook.game/", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                seen.push_back({req.target, req.headers});
            }
            if (req.get_header_value("x-device-id") != acceptedToken) {
                res.status = 401;
                res.set_content(R"({"message":"unknown token"})", "application/json");
                return;
            }
            bool qa = req.get_header_value("x-qa-mode") == "1";
            if (!qa && liveStatus != 200) {
                res.status = liveStatus;
                return;
            }
            res.set_content(qa ? fullList : liveList, "application/json");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~QABackend() {
        server.stop();
        thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }
    std::vector<Seen> Requests() {
        std::lock_guard<std::mutex> lock(mutex);
        return seen;
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::vector<Seen> seen;
};

}  // namespace Brightloop::test
