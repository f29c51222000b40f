#pragma once
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Transform.h"
#include "engine/storage/StoredSettings.h"
#include "engine/web/WebClient.h"
#include "hosted/FakeConsentFormSdk.h"
#include "kit/consent/BLATTManager.h"
#include "kit/consent/BLATTPrePopupManager.h"
#include "kit/consent/BLATTPrePopupSettings.h"
#include "kit/consent/BLATTSettings.h"
#include "kit/consent/BLCustomGDPR.h"
#include "kit/consent/BLCustomGDPRSettings.h"
#include "kit/consent/BLDeviceATT.h"
#include "kit/consent/BLDeviceATTSettings.h"
#include "kit/consent/BLGDPRManager.h"
#include "kit/consent/BLGDPRSettings.h"
#include "kit/consent/BLGoogleMobileAdsSDK.h"
#include "kit/consent/BLGoogleUMP.h"
#include "kit/consent/BLGoogleUMPSettings.h"
#include "kit/consent/BLUserConsentManager.h"
#include "kit/consent/BLUserConsentSettings.h"
#include "kit/core/BLCore.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "kit/core/BrightloopSDK.h"
#include "kit/core/tools/KitEndpoints.h"
#include "kit/monetisation/BLUserConsent.h"
#include "tests/kit/core/KitFixture.h"

namespace Brightloop::test {

// A geolocation service on 127.0.0.1 that gives one reply (a JSON text or anything else).
class GeolocationServer {
public:
    // The port is bound before the thread starts, so url() is already right when it is handed to
    // KitEndpoints. The wait for is_running keeps a request, or an early stop(), from coming
    // before the server listens. Both lambdas hold this, so the object has to stay where it was
    // made.
    explicit GeolocationServer(std::string reply) : _reply(std::move(reply)) {
        _port = _server.bind_to_any_port("127.0.0.1");
        _server.Get("/json/", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(_reply, "application/json");
        });
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        KitEndpoints::SetGeolocationUrl(url());
    }
    // stop() makes listen_after_bind return, which lets join() finish. Without the join,
    // destroying a running std::thread would end the process.
    ~GeolocationServer() {
        _server.stop();
        _thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port); }

private:
    std::string _reply;
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
};

// A tracking implementation whose player says no, as a platform with a real tracking permission may.
class RefusingATT : public BLModuleAbstract<RefusingATT, BLATTCallbacks, BLDeviceATTSettings, BLATTAbstract> {
public:
    std::string EventName() const override { return "RefusingATT"; }
    std::string RemoteConfigKey() const override { return "BLRefusingATT"; }

protected:
    BLATTCallbacks& AttCallbacks() override { return Callbacks(); }
    // The refusal is given inside the request itself, so no frame passes between question and
    // answer.
    void Request() override { ATTAnswered(false); }
};

// The kit's consent branch (core, remote values, consent manager, GDPR manager with the kit popup and
// the consent-form module, tracking managers) over a scripted consent-form service. Popups answer
// only as a test tells them; remote values are set between Build and Start.
class ConsentFixture : public KitFixture {
protected:
    // Tests with several cases call TearDown and SetUp again on the same fixture object, so member
    // initialisers do not run a second time. That is why the counter and both flags are set back
    // here, and why a test must set its flags after SetUp.
    void SetUp() override {
        KitFixture::SetUp();
        form.Reset();
        form.Install();
        BLGoogleMobileAdsSDK::Instance().Reset();
        // Popups wait for a press, even where the run would otherwise let them answer by
        // themselves.
        BLGDPRDisplayAbstract::SetAutoAnswer(false);
        AddSettings<BLUserConsentSettings>("BLUserConsentSettings", "bl_user_consent", "UserConsent", "1.0.0");
        AddSettings<BLGDPRSettings>("BLGDPRSettings", "bl_gdpr", "GDPR", "1.0.0");
        AddSettings<BLCustomGDPRSettings>("BLCustomGDPRSettings", "bl_custom_gdpr", "CustomGDPR", "1.0.0");
        umpSettings = AddSettings<BLGoogleUMPSettings>("BLGoogleUMPSettings", "bl_google_ump", "GoogleUMP", "1.0.0");
        AddSettings<BLATTSettings>("BLATTSettings", "bl_att", "ATT", "1.0.0");
        AddSettings<BLATTPrePopupSettings>("BLATTPrePopupSettings", "bl_att_prepopup", "ATTPrePopup", "1.0.0");
        AddSettings<BLDeviceATTSettings>("BLDeviceATTSettings", "bl_device_att", "DeviceATT", "1.0.0");
        completions = 0;
        refuseTracking = false;
        designsFromScene = false;
    }
    void TearDown() override {
        // An empty value hands the decision back to the run, undoing the false of SetUp.
        BLGDPRDisplayAbstract::SetAutoAnswer(std::nullopt);
        vb::hosted::ConsentFormSdk::SetInstance(nullptr);
        BLGoogleMobileAdsSDK::Instance().Reset();
        KitFixture::TearDown();
    }

    // The tree as the kit's prefab holds it, with the popup designs named (prefab names); nothing has
    // started yet. A connectivity address makes the core check it (an unreachable one: no internet).
    void Build(const std::vector<std::string>& designs = {"BLGdprDisplaySimpleWithSettings", "BLGdprDisplaySimple"},
               const std::string& connectivityUrl = "") {
        vb::GameObject* root = vb::GameObject::Create("Brightloop");
        if (!connectivityUrl.empty()) {
            KitEndpoints::SetConnectivityCheckUrl(connectivityUrl);
            // The object is inactive while the core is added, so NoInternetPopup is filled in
            // before the core wakes.
            root->SetActive(false);
            root->AddComponent<BLCore>()->NoInternetPopup = "BLNoInternetPopup";
            root->SetActive(true);
        } else {
            root->AddComponent<BLCore>();
        }
        Under(root, "RemoteConfig")->AddComponent<BLRemoteConfigManager>();
        vb::GameObject* consentObject = Under(root, "UserConsent");
        consent = consentObject->AddComponent<BLUserConsentManager>();
        vb::GameObject* gdprObject = Under(consentObject, "GDPR");
        gdpr = gdprObject->AddComponent<BLGDPRManager>();
        if (designsFromScene) {
            // As the kit's scene gives them: prefab names the module reads and makes when it wakes.
            vb::GameObject* customObject = Under(gdprObject, "CustomGDPR");
            // Kept inactive until the fields are read: the module makes its designs on waking, and
            // would find an empty list if it woke first.
            customObject->SetActive(false);
            custom = customObject->AddComponent<BLCustomGDPR>();
            const nlohmann::ordered_json fields{{"gdprWindows", designs}};
            vb::FieldIO reader = vb::FieldIO::Reader(fields, "Brightloop.json");
            custom->Serialize(reader);
            customObject->SetActive(true);
        } else {
            custom = Under(gdprObject, "CustomGDPR")->AddComponent<BLCustomGDPR>();
            for (const std::string& name : designs) {
                // A name without a prefab, or a prefab without a display component, adds nothing
                // to the list, so the list can be shorter than the names given.
                vb::GameObject* go = vb::SceneFile::InstantiatePrefab(name, custom->transform());
                if (auto* d = go ? go->GetComponentInChildren<BLGDPRDisplayAbstract>(true) : nullptr)
                    custom->gdprWindows.emplace_back(d);
            }
        }
        ump = Under(gdprObject, "GoogleUMP")->AddComponent<BLGoogleUMP>();
        prePopup = Under(consentObject, "ATTPrePopup")->AddComponent<BLATTPrePopupManager>();
        vb::GameObject* attObject = Under(consentObject, "ATT");
        att = attObject->AddComponent<BLATTManager>();
        if (refuseTracking)
            Under(attObject, "RefusingATT")->AddComponent<RefusingATT>();
        else
            Under(attObject, "DeviceATT")->AddComponent<BLDeviceATT>();
        BLRemoteConfig::OverrideDefaultValue("BLLogLevel", BLRemoteValue(int32_t{1}));
        // Subscribed before any frame runs, so a completion in the very first frame is counted
        // too.
        BLUserConsent::OnComplete().Subscribe(consent, [this] { ++completions; });
        analytics.Listen();
    }
    static vb::GameObject* Under(vb::GameObject* parent, const std::string& name) {
        vb::GameObject* go = vb::GameObject::Create(name);
        go->transform()->SetParent(parent->transform());
        return go;
    }
    static void Remote(const std::string& key, int32_t value) {
        BLRemoteConfig::OverrideDefaultValue(key, BLRemoteValue(value));
    }
    // The remote values are ready: the consent flow starts. Runs frames until it completes or a popup
    // or form waits for the player.
    void Start(int frames = 30) {
        // The first step lets the new components begin, the wait lets their web requests end, and
        // the second step comes after those answers. Only then is the remote configuration
        // announced as ready.
        vb::Engine::Step();
        vb::WebClient::WaitAll(5.0f);
        vb::Engine::Step();
        BLRemoteConfig::Callbacks().OnInitialized.Invoke(true);
        Run(frames);
    }
    void Run(int frames) {
        for (int i = 0; i < frames && completions == 0; ++i) {
            // Waiting for requests before each frame keeps the number of frames needed from
            // depending on how fast the local server replies. Once completions is above zero, a
            // call runs no frame at all.
            vb::WebClient::WaitAll(5.0f);
            vb::Engine::Step();
        }
    }
    // The popup on screen, if any.
    BLGDPRDisplayAbstract* Popup() const {
        // A current design counts only if it is both shown and active in the tree; before the
        // first Build there is no module and the result is null.
        BLGDPRDisplayAbstract* d = custom ? custom->currentGdpr() : nullptr;
        return d && d->shown() && d->gameObject()->activeInHierarchy() ? d : nullptr;
    }
    static bool Stored(const char* key, int value) {
        // HasKey tells a missing key from a stored value: with nothing stored, asking for 0 gives
        // false.
        return vb::StoredSettings::HasKey(key) && vb::StoredSettings::GetInt(key, -7) == value;
    }
    static bool NothingStored() {
        return !vb::StoredSettings::HasKey(BLGDPRManager::kAnsweredKey) && !vb::StoredSettings::HasKey(BLGDPRManager::kConsentKey);
    }

    vb::hosted::FakeConsentFormSdk form;
    BLGoogleUMPSettings* umpSettings = nullptr;
    // These plain pointers lead into the tree made by Build, which fills them anew each time.
    BLUserConsentManager* consent = nullptr;
    BLGDPRManager* gdpr = nullptr;
    BLCustomGDPR* custom = nullptr;
    BLGoogleUMP* ump = nullptr;
    BLATTPrePopupManager* prePopup = nullptr;
    BLATTManager* att = nullptr;
    int completions = 0;
    bool refuseTracking = false;    // set before Build
    bool designsFromScene = false;  // set before Build
};

}  // namespace Brightloop::test
