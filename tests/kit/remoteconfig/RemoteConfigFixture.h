#pragma once
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/web/WebClient.h"
#include "hosted/AttributionSdk.h"
#include "kit/attribution/BLAdjust.h"
#include "kit/attribution/BLMMPManager.h"
#include "kit/core/BLCore.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "kit/remoteconfig/BLOVRemoteConfig.h"
#include "kit/remoteconfig/BLOVRemoteConfigNetworkAttribution.h"
#include "kit/remoteconfig/Cache.h"
#include "tests/kit/rest/LoopbackBackend.h"
#include "tests/kit/rest/RestFixture.h"

namespace Brightloop::test {

// The kit's tree with its remote-configuration clients, a save folder of its own and a loopback backend
// that answers the A/B-test endpoint with whatever the test sets. Each Start is one run of the game.
class RemoteConfigFixture : public RestFixture {
protected:
    static constexpr const char* kAppPath = "/v1/abtests/com.velbrook.game";

    void SetUp() override {
        RestFixture::SetUp();
        saveDir = std::filesystem::temp_directory_path() /
                  ("velbrook-rc-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(saveDir);
        std::filesystem::create_directories(saveDir);
        vb::Application::Options options;
        options.dataDir = VB_SOURCE_DATA_DIR;
        options.saveDir = saveDir.string();
        vb::Application::Configure(options);
        BLOVRemoteConfig::ResetProcess();
        AddKitSettings();
        KitEndpoints::SetBackendUrl(backend.Origin());
        backend.server.Get(kAppPath, [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(mutex);
            held.wait(lock, [this] { return !holdResponses; });
            res.status = status;
            res.set_content(body, "application/json");
        });
    }
    void TearDown() override {
        Release();
        RestFixture::TearDown();
        BLOVRemoteConfig::ResetProcess();
        vb::Application::Options options;
        options.dataDir = VB_SOURCE_DATA_DIR;
        vb::Application::Configure(options);
        std::filesystem::remove_all(saveDir);
    }
    void AddKitSettings() {
        AddSettings<BLOVRemoteConfigSettings>("BLOVRemoteConfigSettings", "bl_ov_remote_config", "OV RemoteConfig", "1.4.0");
        auto* rc = vb::AssetDatabase::LoadByName("BLRemoteConfigSettings");
        if (auto* s = dynamic_cast<BLRemoteConfigSettings*>(rc))
            s->CustomDefaultValues = {{"speed", "1"}, {"color", "red"}, {"BLLogLevelShadow", "0"}};
        auto* attribution = AddSettings<BLOVRemoteConfigNetworkAttributionSettings>(
            "BLOVRemoteConfigNetworkAttributionSettings", "bl_ov_rc_attribution", "OV RemoteConfigNetworkAttribution", "1.1.0");
        attribution->AttributionEventToken = attributionToken;
    }

    // What the backend answers from now on.
    void Answer(const std::string& text, int code = 200) {
        std::lock_guard<std::mutex> lock(mutex);
        body = text;
        status = code;
    }
    void Hold() {
        std::lock_guard<std::mutex> lock(mutex);
        holdResponses = true;
    }
    void Release() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            holdResponses = false;
        }
        held.notify_all();
    }

    // One run: the kit's tree (core, remote configuration, the main client and, when asked, the
    // attribution-aware one), run until the remote configuration reported or `maxFrames` frames passed
    // (the watchdogs fire after about 312).
    // `extra` adds objects to the scene before its first frame.
    void Start(bool withAttribution = false, int maxFrames = 240, const std::function<void()>& extra = nullptr) {
        ++runs;
        rcReports.clear();
        // Before the core exists: the probe's manager stays out of the tree.
        analytics.Listen();
        vb::GameObject* root = vb::GameObject::Create("Brightloop");
        root->AddComponent<BLCore>();
        vb::GameObject* rcObject = vb::GameObject::Create("RemoteConfig");
        rcObject->transform()->SetParent(root->transform());
        rcObject->AddComponent<BLRemoteConfigManager>();
        vb::GameObject* client = vb::GameObject::Create("OVRemoteConfig");
        client->transform()->SetParent(rcObject->transform());
        client->AddComponent<BLOVRemoteConfig>();
        if (withAttribution) {
            vb::GameObject* second = vb::GameObject::Create("OVRemoteConfigNetworkAttribution");
            second->transform()->SetParent(rcObject->transform());
            second->AddComponent<BLOVRemoteConfigNetworkAttribution>();
            // The attribution comes from the attribution module, which starts after consent.
            vb::GameObject* mmp = vb::GameObject::Create("MMP");
            mmp->transform()->SetParent(root->transform());
            mmp->AddComponent<BLMMPManager>();
            vb::GameObject* adjust = vb::GameObject::Create("Adjust");
            adjust->transform()->SetParent(mmp->transform());
            adjust->AddComponent<BLAdjust>();
        }
        BLRemoteConfig::Callbacks().OnInitialized.Subscribe([this](bool ok) { rcReports.push_back(ok); });
        if (extra) extra();
        StepFramesUntil([this] { return !rcReports.empty(); }, maxFrames);
        vb::Engine::Step();
    }
    // The process ends (the stored settings and the save folder stay); `newProcess` false keeps the
    // process-wide state, as a restart of the kit's scene within one process would.
    void Quit(bool newProcess = true) {
        Release();
        vb::WebClient::WaitAll(5.0f);
        vb::Engine::Reset();
        vb::WebClient::ClearDefaultHeaders();
        analytics.Clear();
        BLFirebaseDependencyChecker::ResetForTests();
        BLUserConsent::Reset();
        if (newProcess) BLOVRemoteConfig::ResetProcess();
        AddSettings<BLMainSettings>("BLMainSettings", "bl_core", "SDK", "2.1.0");
        AddSettings<BLRemoteConfigSettings>("BLRemoteConfigSettings", "bl_remote_config", "RemoteConfig", "2.0.3");
        AddKitSettings();
    }

    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string CacheText() const { return ReadFile(Cache::CachePath()); }
    vb::Json CacheJson() const { return vb::Json::parse(CacheText(), nullptr, false); }
    std::vector<std::string> CacheNames() const {
        std::vector<std::string> names;
        vb::Json j = CacheJson();
        if (j.is_object())
            for (auto& [k, v] : j.items()) names.push_back(k);
        return names;
    }
    static std::vector<std::string> Ids(const std::vector<BLABTest>& tests) {
        std::vector<std::string> ids;
        for (auto& t : tests) ids.push_back(t.Id);
        return ids;
    }
    // The fields of the last "RemoteConfigCohort" event of this run.
    BLAnalytics::Fields LastCohort() const { return analytics.Last("RemoteConfigCohort").fields; }

    // The attribution SDK: the attribution module reports what it is told to report.
    bool ReportAttribution(const BLAttributionInfo& info) {
        if (!BLUserConsent::IsCompleted()) {
            BLUserConsent::Complete();
            vb::Engine::StepFrames(3);
        }
        if (!attribution.started()) return false;
        attribution.ReportAttribution(
            {info.network, info.campaign, info.adgroup, info.creative, info.trackerName, info.trackerToken});
        return true;
    }

    LoopbackBackend backend;
    vb::hosted::FakeAttributionSdk attribution;
    std::filesystem::path saveDir;
    std::string attributionToken = "evt-token";
    std::vector<bool> rcReports;
    int runs = 0;

    std::mutex mutex;
    std::condition_variable held;
    bool holdResponses = false;
    std::string body = "[]";
    int status = 200;
};

}  // namespace Brightloop::test
