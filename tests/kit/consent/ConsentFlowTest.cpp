/*
 * Checks the consent flow from start to stored result: who is asked, what each popup accepts, in
 * which order the GDPR and tracking steps run, and what happens with damaged data, switched-off
 * managers or no internet. Most tests follow one path: start a geolocation server, Build, set
 * remote values, Start, act on the popup, then compare completions, stored values and
 * BLUserConsent. Tests with several cases renew the fixture at the top of each loop, so no case
 * sees the stored answers of the one before. The last test builds its own smaller tree, because it
 * needs the GDPR settings to come from a damaged file.
 */
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "kit/consent/BLGdprDisplaySimpleWithSettings.h"
#include "kit/monetisation/BLAnalytics.h"
#include "tests/kit/consent/ConsentFixture.h"

namespace Brightloop::test {
namespace {

// Adds the two steps that several tests share: reading the analytics result and agreeing in the
// popup.
class ConsentFlowTest : public ConsentFixture {
protected:
    // The "GdprResult" event's fields, in order, as "name=value".
    std::vector<std::string> ResultFields() const {
        std::vector<std::string> out;
        // Fields of every matching event go into one list. A single event gives three entries, so
        // a second one would give six and fail a comparison with three.
        for (const auto& e : analytics.designs)
            if (e.name == "GdprResult")
                for (const auto& [k, v] : e.fields) out.push_back(k + "=" + v);
        return out;
    }
    // Works only with the design that has an Agree button; any other popup, or none, fails the
    // cast. The ASSERT leaves this helper but not the calling test, which goes on to its own
    // checks. The frames afterwards let the flow take the answer and complete.
    void PressAgree() {
        auto* d = dynamic_cast<BLGdprDisplaySimpleWithSettings*>(Popup());
        ASSERT_NE(d, nullptr) << "the popup with an Agree button is up";
        d->AgreeButton->Press();
        Run(10);
    }
};

// Covers both inputs of the decision. A place that needs no question gives consent without a
// popup, a failed lookup is treated like a place that needs one, and a stored answer spares the
// player the popup only when both values are exactly 1.
TEST_F(ConsentFlowTest, WhereThePlayerIsAndWhatIsStoredDecideWhetherThePopupAsks) {
    struct Case {
        const char* name;
        std::string reply;                   // the geolocation service's answer
        std::optional<int> answered, consented;  // stored before the start
        bool asks;
        int storedConsentWithoutPopup;       // when no popup: what is stored
    };
    const std::vector<Case> cases{
        {"GDPR country, nothing stored", R"({"countryCode":"DE","region":"BE"})", {}, {}, true, 0},
        {"California", R"({"countryCode":"US","region":"CA"})", {}, {}, true, 0},
        {"New York", R"({"countryCode":"US","region":"NY"})", {}, {}, false, 1},
        {"failed lookup: not JSON", "<html>busy</html>", {}, {}, true, 0},
        {"failed lookup: no country", R"({"status":"fail"})", {}, {}, true, 0},
        {"accepted before", R"({"countryCode":"DE","region":"BE"})", 1, 1, false, 1},
        {"refused before", R"({"countryCode":"FR","region":"IDF"})", 1, 0, true, 0},
        {"stored 2 is not an answer", R"({"countryCode":"FR","region":"IDF"})", 2, 1, true, 0},
        {"stored consent 2 is not consent", R"({"countryCode":"FR","region":"IDF"})", 1, 2, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already called SetUp before the body, and will call TearDown after it,
        // so each case closes the current round and opens a new one.
        TearDown();
        SetUp();
        // Written after SetUp and before the flow starts, like values left by an earlier run. The
        // keys are spelled out here, so a changed spelling in the kit would fail the test.
        if (c.answered) vb::StoredSettings::SetInt("isGdrpAnswered", *c.answered);
        if (c.consented) vb::StoredSettings::SetInt("hasGdprConsent", *c.consented);
        GeolocationServer geo(c.reply);
        Build();
        Start();
        EXPECT_EQ(Popup() != nullptr, c.asks);
        if (c.asks) {
            EXPECT_EQ(completions, 0) << "the flow waits for the player";
            // Cases that begin with a stored answer are left out, since their keys exist before
            // the popup does.
            if (!c.answered) {
                EXPECT_TRUE(NothingStored()) << "nothing is stored before the answer";
            }
            PressAgree();
        }
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(Stored("isGdrpAnswered", 1));
        // After a press on Agree the value is 1 whatever was there: "refused before" goes from 0
        // to 1. Without a popup the table decides: "New York" starts with nothing stored and still
        // ends with 1.
        EXPECT_TRUE(Stored("hasGdprConsent", c.asks ? 1 : c.storedConsentWithoutPopup));
        EXPECT_TRUE(BLUserConsent::HasFullConsent());
        // The whole list is compared, so names, order and the spelling of True all matter.
        EXPECT_EQ(ResultFields(), (std::vector<std::string>{"TargetedAdvertisingAccepted=True", "AnalyticsAccepted=True",
                                                            "IsAboveAgeLimit=True"}));
    }
}

TEST_F(ConsentFlowTest, TheLocationFoundIsKeptAndLogged) {
    GeolocationServer geo(R"({"countryCode":"US","region":"NY"})");
    // Made before Build so that lines logged while the tree wakes are captured as well.
    vb::LogCapture log;
    Build();
    Start();
    EXPECT_EQ(BLUserConsent::Location().countryCode, "US");
    EXPECT_EQ(BLUserConsent::Location().regionCode, "NY");
    EXPECT_TRUE(log.Contains("Localisation found : {US ; NY}"));
    EXPECT_TRUE(log.Contains("No need for GDPR"));
}

// Full consent needs targeted advertising and the age limit, but not analytics. The first case
// refuses only analytics and still stores 1; the other two accept analytics, refuse one of the
// required choices and store 0.
TEST_F(ConsentFlowTest, ChoicesOfTheSettingsFrameAreStoredAndAnalyticsIsNotPartOfFullConsent) {
    struct Case {
        bool targeted, analytics, age;
        int consent;
    };
    for (const Case& c : {Case{true, false, true, 1}, Case{false, true, true, 0}, Case{true, true, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.targeted) + std::to_string(c.analytics) + std::to_string(c.age));
        TearDown();
        SetUp();
        GeolocationServer geo(R"({"countryCode":"IT"})");
        Build();
        Start();
        auto* d = dynamic_cast<BLGdprDisplaySimpleWithSettings*>(Popup());
        ASSERT_NE(d, nullptr);
        // The popup opens on its first frame, and the Settings button swaps it for the second,
        // which holds the toggles.
        EXPECT_TRUE(d->firstFrame->activeSelf());
        EXPECT_FALSE(d->secondFrame->activeSelf());
        d->SettingsButton->Press();
        EXPECT_FALSE(d->firstFrame->activeSelf());
        EXPECT_TRUE(d->secondFrame->activeSelf());
        EXPECT_TRUE(d->acceptTargetedAdvertising->isOn() && d->acceptAnalytics->isOn() && d->isAboveAgeLimit->isOn())
            << "a flexible popup starts with every choice on";
        // All three start on, so a case changes only the choices it refuses.
        d->acceptTargetedAdvertising->SetIsOn(c.targeted);
        d->acceptAnalytics->SetIsOn(c.analytics);
        d->isAboveAgeLimit->SetIsOn(c.age);
        EXPECT_TRUE(d->confirmChoicesButton->interactable()) << "flexible: any choice confirms";
        EXPECT_FALSE(d->confirmButtonOverlay->activeSelf());
        d->confirmChoicesButton->Press();
        Run(5);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(Stored("hasGdprConsent", c.consent));
        EXPECT_EQ(BLUserConsent::HasFullConsent(), c.consent == 1);
        // Analytics is read from the status itself, because the stored consent value does not show
        // it.
        EXPECT_EQ(BLUserConsent::GdprStatus().AnalyticsAccepted, c.analytics);
    }
}

// Unlike the flexible design, this one starts with every choice off and keeps its confirm button
// disabled until all three are on.
TEST_F(ConsentFlowTest, AForceAcceptingPopupConfirmsOnlyWithEveryChoiceOn) {
    GeolocationServer geo(R"({"countryCode":"ES"})");
    Build();
    // Selects the design whose own RemoteConfigValue is 1, which is the second in the list Build
    // uses by default.
    Remote("GdprDisplay", 1);
    Start();
    auto* d = dynamic_cast<BLGdprDisplaySimple*>(Popup());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->RemoteConfigValue, 1);
    EXPECT_FALSE(d->acceptTargetedAdvertising->isOn() || d->acceptAnalytics->isOn() || d->isAboveAgeLimit->isOn());
    EXPECT_FALSE(d->confirmChoicesButton->interactable());
    d->acceptTargetedAdvertising->SetIsOn(true);
    d->acceptAnalytics->SetIsOn(true);
    // Two of three choices are not enough; the age limit is still off.
    EXPECT_FALSE(d->confirmChoicesButton->interactable());
    // Pressed while disabled on purpose: the flow must stay open.
    d->confirmChoicesButton->Press();
    Run(3);
    EXPECT_EQ(completions, 0) << "a disabled confirm does nothing";
    d->isAboveAgeLimit->SetIsOn(true);
    EXPECT_TRUE(d->confirmChoicesButton->interactable());
    d->confirmChoicesButton->Press();
    Run(5);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Stored("hasGdprConsent", 1));
    EXPECT_TRUE(BLUserConsent::GdprStatus().IsFullyAccepted());
}

// Two fallbacks in turn: a value no design answers falls back to the first design with a warning,
// while an empty list leaves nothing to show, so the flow ends with a refusal.
TEST_F(ConsentFlowTest, ADisplayValueWithoutADesignShowsTheFirstAndWithoutAnyDesignConsentIsRefused) {
    {
        GeolocationServer geo(R"({"countryCode":"PL"})");
        vb::LogCapture log;
        Build();
        // The two designs answer 0 and 1, so 7 matches neither.
        Remote("GdprDisplay", 7);
        Start();
        ASSERT_NE(Popup(), nullptr);
        EXPECT_EQ(Popup()->RemoteConfigValue, 0) << "the first design";
        EXPECT_TRUE(log.Contains("No consent design answers GdprDisplay 7", vb::LogLevel::Warning));
        PressAgree();
        EXPECT_EQ(completions, 1);
    }
    // The block above has ended its server and log capture, and the second half starts with a new
    // tree and no stored answer.
    TearDown();
    SetUp();
    GeolocationServer geo(R"({"countryCode":"PL"})");
    vb::LogCapture log;
    Build({"NoSuchConsentDesign"});
    // The list has to be empty for this half, whatever Build put into it.
    custom->gdprWindows.clear();
    Start();
    EXPECT_EQ(completions, 1) << "the flow completes";
    EXPECT_TRUE(Stored("isGdrpAnswered", 1));
    // The question counts as answered, with the answer no; it is not left open.
    EXPECT_TRUE(Stored("hasGdprConsent", 0));
    EXPECT_FALSE(BLUserConsent::HasFullConsent());
    EXPECT_TRUE(log.Contains("NoSuchConsentDesign", vb::LogLevel::Error)) << "the missing prefab is named";
}

// A data folder that is the shipped one but for two damaged popup designs beside the good ones: one
// with a field of the wrong kind, one without its confirm button.
class DamagedDesignsFolder {
public:
    // Makes the folder in the temporary directory, so the shipped data is only read. Everything
    // but the prefabs is linked, while the prefabs folder is a real one into which the damaged
    // designs can be written.
    DamagedDesignsFolder() {
        namespace fs = std::filesystem;
        const fs::path shipped = VB_SOURCE_DATA_DIR;
        // The process id keeps test processes that run at the same time out of each other's
        // folder; the removal below clears what an earlier process with the same id left.
        root = fs::temp_directory_path() / ("vb-consent-designs-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "prefabs");
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "prefabs") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        // Subfolders are linked and single files copied, so the good designs remain available
        // under their own names.
        for (const auto& entry : fs::directory_iterator(shipped / "prefabs"))
            if (entry.is_directory())
                fs::create_directory_symlink(entry.path(), root / "prefabs" / entry.path().filename());
            else
                fs::copy_file(entry.path(), root / "prefabs" / entry.path().filename());
        // Reads a shipped prefab, applies the change to each component whose type begins with
        // BLGdprDisplay, and writes the result under a new name. Finding the prefix at position 0
        // with rfind is the test for "begins with"; a component without a type counts as an empty
        // text and is passed over.
        auto damage = [&](const char* from, const char* to, const std::function<void(nlohmann::ordered_json&)>& change) {
            nlohmann::ordered_json doc = nlohmann::ordered_json::parse(std::ifstream(shipped / "prefabs" / from));
            for (auto& object : doc["objects"])
                for (auto& component : object["components"])
                    if (component.value("type", "").rfind("BLGdprDisplay", 0) == 0) change(component);
            std::ofstream(root / "prefabs" / to) << doc.dump(1);
        };
        // A text where a number belongs makes reading the field fail.
        damage("BLGdprDisplaySimpleWithSettings.json", "WrongKindDesign.json",
               [](nlohmann::ordered_json& c) { c["RemoteConfigValue"] = "zero"; });
        // Only the button is missing here, so the fields can be read but the player could never
        // answer. The value 0 sets it apart from the good design, which answers 1.
        damage("BLGdprDisplaySimple.json", "NoConfirmDesign.json", [](nlohmann::ordered_json& c) {
            c.erase("confirmChoicesButton");
            c["RemoteConfigValue"] = 0;
        });
        // Switched over last, when all files are in place.
        vb::AssetDatabase::SetDataRoot(root.string());
    }
    // The shipped folder is made current again before this one goes. remove_all deletes the links
    // themselves and does not follow them, so the shipped files stay.
    ~DamagedDesignsFolder() {
        vb::AssetDatabase::SetDataRoot(VB_SOURCE_DATA_DIR);
        std::filesystem::remove_all(root);
    }

private:
    std::filesystem::path root;
};

// Each damaged design is dropped with an error that names its file, and the rest of the list is
// still used. With a good design left the player is asked as usual; with none the flow completes
// as a refusal.
TEST_F(ConsentFlowTest, ADamagedOrUnanswerableDesignIsLeftOutNamedAndTheFlowStillCompletes) {
    for (bool goodOneToo : {true, false}) {
        SCOPED_TRACE(goodOneToo ? "with a good design" : "damaged designs only");
        TearDown();
        SetUp();
        // Must exist before Build, which is when the prefabs are read, and lives until the end of
        // the case, when it restores the data root.
        DamagedDesignsFolder folder;
        GeolocationServer geo(R"({"countryCode":"BE"})");
        vb::LogCapture log;
        // Set after SetUp, which turns it off. It makes the module read the names itself, the way
        // that checks and reports each design.
        designsFromScene = true;
        std::vector<std::string> designs{"WrongKindDesign", "NoConfirmDesign"};
        if (goodOneToo) designs.push_back("BLGdprDisplaySimple");
        Build(designs);
        // The errors are expected already here, before Start, because the module makes its designs
        // while Build wakes it.
        EXPECT_TRUE(log.Contains("WrongKindDesign.json", vb::LogLevel::Error));
        EXPECT_TRUE(log.Contains("RemoteConfigValue", vb::LogLevel::Error)) << "the field is named";
        EXPECT_TRUE(log.Contains("WrongKindDesign.json: gdprWindows: the design has errors; it is left out", vb::LogLevel::Error));
        EXPECT_TRUE(log.Contains("NoConfirmDesign.json: gdprWindows: the design has no button that answers it; it is left out",
                                 vb::LogLevel::Error));
        // Three names leave one design, two names leave none. The test stops here on another
        // count, since the steps below depend on it.
        ASSERT_EQ(custom->gdprWindows.size(), goodOneToo ? 1u : 0u);
        Start();
        if (goodOneToo) {
            ASSERT_NE(Popup(), nullptr);
            EXPECT_EQ(Popup()->RemoteConfigValue, 1) << "the good design, though it answers another GdprDisplay";
            auto* d = dynamic_cast<BLGdprDisplaySimple*>(Popup());
            ASSERT_NE(d, nullptr);
            // This design confirms only with all three choices on.
            for (vb::Toggle* t : {d->acceptTargetedAdvertising.get(), d->acceptAnalytics.get(), d->isAboveAgeLimit.get()})
                t->SetIsOn(true);
            d->confirmChoicesButton->Press();
            Run(5);
        }
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(Stored("hasGdprConsent", goodOneToo ? 1 : 0));
        EXPECT_EQ(BLUserConsent::HasFullConsent(), goodOneToo);
    }
}

// An automatic answer needs both conditions: no window, and no input script that could press the
// button. In the other two cases the popup stays up and the flow does not complete.
TEST_F(ConsentFlowTest, OnlyAHeadlessRunWithoutAScriptAnswersThePopupByItself) {
    struct Case {
        const char* name;
        bool headless, script;
        bool answersItself;
    };
    for (Case c : {Case{"headless, no script", true, false, true}, Case{"headless, a script", true, true, false},
                   Case{"a window", false, false, false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        BLGDPRDisplayAbstract::SetAutoAnswer(std::nullopt);  // as the run decides
        // The current options are copied so that each case changes only the headless flag and can
        // put everything back at its end.
        vb::Application::Options before;
        before.dataDir = vb::Application::dataPath();
        before.saveDir = vb::Application::persistentDataPath();
        before.headless = vb::Application::isHeadless();
        before.developer = vb::Application::isDeveloper();
        vb::Application::Options options = before;
        options.headless = c.headless;
        vb::Application::Configure(options);
        if (c.script) {
            auto script = std::make_unique<vb::InputScript>();
            std::string error;
            // The only tap is at frame 100000, far beyond the 120 frames run below. The script
            // counts by being there, and never touches the popup.
            ASSERT_TRUE(script->Parse("frame 100000 tap 1 1\n", error)) << error;
            vb::Engine::Module<vb::InputModule>().SetScript(std::move(script));
        }
        GeolocationServer geo(R"({"countryCode":"DE"})");
        vb::LogCapture log;
        Build();
        // More frames than the default 30, which gives a popup that answers itself time to do so,
        // and shows that the others are still waiting after that long.
        Start(120);
        EXPECT_EQ(completions, c.answersItself ? 1 : 0);
        EXPECT_EQ(Popup() != nullptr, !c.answersItself) << "the popup waits for its player";
        EXPECT_EQ(log.Contains("answered as a player pressing Agree"), c.answersItself);
        // Script and options are shared by the whole process, so both are put back before the next
        // case.
        vb::Engine::Module<vb::InputModule>().SetScript(nullptr);
        vb::Application::Configure(before);
    }
}

// With GdprBeforeAtt 1 the tracking steps wait for the player's GDPR answer; with 0 they finish
// first and the popup comes after them. Both the order and the frame of each completion are
// checked.
TEST_F(ConsentFlowTest, SubFlowsRunInOrderAndTheOrderTurnsWithGdprBeforeAttZero) {
    for (int gdprFirst : {1, 0}) {
        SCOPED_TRACE(gdprFirst);
        TearDown();
        SetUp();
        GeolocationServer geo(R"({"countryCode":"NL"})");
        Build();
        Remote("GdprBeforeAtt", gdprFirst);
        std::vector<std::string> done;
        std::vector<int64_t> frames;  // the frame of each completion
        auto note = [&](const char* name) {
            done.push_back(name);
            frames.push_back(vb::Time::frameCount());
        };
        // The managers exist only after Build, and they begin to finish in Start, so the
        // subscriptions belong between the two.
        gdpr->Callbacks().OnInitialized.Subscribe([&](bool) { note("GDPR"); });
        prePopup->Callbacks().OnInitialized.Subscribe([&](bool) { note("ATTPrePopup"); });
        att->Callbacks().OnInitialized.Subscribe([&](bool) { note("ATT"); });
        EXPECT_TRUE(BLUserConsent::IsAttCompliant());
        Start();
        ASSERT_NE(Popup(), nullptr) << "tracking is compliant here, so GDPR still asks";
        // At this point the popup is waiting. With GDPR first nothing has finished yet; otherwise
        // both tracking steps have.
        const std::vector<std::string> beforeAnswer =
            gdprFirst ? std::vector<std::string>{} : std::vector<std::string>{"ATTPrePopup", "ATT"};
        EXPECT_EQ(done, beforeAnswer);
        EXPECT_EQ(prePopup->GetInitializationStatus(),
                  gdprFirst ? InitializationStatus::NOT_INITIALIZED : InitializationStatus::COMPLETED)
            << "the tracking steps wait for GDPR when it comes first";
        PressAgree();
        EXPECT_EQ(done, gdprFirst ? (std::vector<std::string>{"GDPR", "ATTPrePopup", "ATT"})
                                  : (std::vector<std::string>{"ATTPrePopup", "ATT", "GDPR"}));
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(BLUserConsent::IsAttCompliant());
        // The tracking steps answer in the frame they are started: with GDPR first, the frame of the
        // answer; otherwise both in one frame before the popup.
        ASSERT_EQ(frames.size(), 3u);
        // The entries follow the order of completion, so their meaning changes with the case:
        // entry 0 is GDPR when it comes first, and the tracking pre-popup otherwise. In the second
        // case GDPR is entry 2, and its frame is later because the popup had to wait for the
        // press.
        if (gdprFirst) {
            EXPECT_EQ(frames[1], frames[0]);
            EXPECT_EQ(frames[2], frames[0]);
        } else {
            EXPECT_EQ(frames[1], frames[0]);
            EXPECT_LT(frames[1], frames[2]);
        }
    }
}

// The popup is skipped in one combination only: tracking first (0) and GdprIfAttRefused 0. With 0
// and 1 the player is asked despite the refusal, and with 1 and 0 GDPR has its turn before
// tracking is refused.
TEST_F(ConsentFlowTest, ARefusedTrackingAnswerSkipsGdprOnlyWhenTrackingComesFirstAndMayNotAsk) {
    struct Case {
        int gdprBeforeAtt, gdprIfAttRefused;
        bool asks;
    };
    for (Case c : {Case{0, 0, false}, Case{0, 1, true}, Case{1, 0, true}}) {
        SCOPED_TRACE(std::to_string(c.gdprBeforeAtt) + std::to_string(c.gdprIfAttRefused));
        TearDown();
        SetUp();
        // Build reads this flag to choose the tracking module, so it is set between SetUp and
        // Build.
        refuseTracking = true;
        GeolocationServer geo(R"({"countryCode":"DE"})");
        vb::LogCapture log;
        Build();
        Remote("GdprBeforeAtt", c.gdprBeforeAtt);
        Remote("GdprIfAttRefused", c.gdprIfAttRefused);
        Start();
        EXPECT_EQ(Popup() != nullptr, c.asks);
        EXPECT_EQ(log.Contains("ATT refused : GDPR refused automatically"), !c.asks);
        if (c.asks) {
            PressAgree();
            // The GDPR answer is stored as a yes even though full consent stays false below: full
            // consent also needs tracking to be allowed.
            EXPECT_TRUE(Stored("hasGdprConsent", 1));
        } else {
            EXPECT_TRUE(NothingStored()) << "the player answered nothing";
        }
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(BLUserConsent::IsAttCompliant());
        EXPECT_FALSE(BLUserConsent::HasFullConsent()) << "no tracking, no full consent";
    }
}

// Each case turns one part off through its remote value. Without the GDPR manager, the consent
// manager or the kit popup nobody is asked and nothing is stored; without either tracking step the
// question still comes. In every case the flow completes exactly once.
TEST_F(ConsentFlowTest, ManagersSwitchedOffCompleteAndTheFlowEndsOnce) {
    struct Case {
        const char* off;
        bool asks;  // the GDPR question still comes
    };
    for (const Case& c : {Case{"BLGDPR", false}, Case{"BLUserConsent", false}, Case{"BLCustomGDPR", false},
                          Case{"BLATTPrePopup", true}, Case{"BLATT", true}}) {
        SCOPED_TRACE(c.off);
        TearDown();
        SetUp();
        GeolocationServer geo(R"({"countryCode":"SE"})");
        Build();
        Remote(c.off, 0);
        Start(60);
        EXPECT_EQ(Popup() != nullptr, c.asks);
        if (c.asks) {
            PressAgree();
            EXPECT_TRUE(Stored("hasGdprConsent", 1));
        } else {
            EXPECT_TRUE(NothingStored()) << "no answer, nothing stored";
        }
        EXPECT_EQ(completions, 1);
        // The remote values are announced a second time; this must not start or complete the flow
        // again.
        BLRemoteConfig::Callbacks().OnInitialized.Invoke(true);
        Run(10);
        EXPECT_EQ(completions, 1) << "once a run";
    }
}

// Without a connection the remote GdprType is overruled: 2 is asked for, but the flow falls back
// to 0, shows the kit popup and never turns to the consent-form service.
TEST_F(ConsentFlowTest, WithoutInternetTheKitPopupRunsWhateverGdprType) {
    // A port that was free a moment ago and that nothing listens on: connections are refused.
    int port = 0;
    {
        // Binding with port 0 lets the system pick a free port, getsockname tells which one, and
        // closing the socket leaves it with no listener.
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        ::close(fd);
    }
    GeolocationServer geo(R"({"countryCode":"AT"})");
    vb::LogCapture log;
    Build({"BLGdprDisplaySimpleWithSettings"}, "http://127.0.0.1:" + std::to_string(port) + "/generate_204");
    Remote("GdprType", 2);
    // The failure has to be known before Start, since the flow chooses its GDPR type from the
    // connection state.
    vb::WebClient::WaitAll(5.0f);  // the core's connectivity check has failed before any frame
    ASSERT_FALSE(BrightloopSDK::IsConnectedToInternet());
    Start();
    EXPECT_NE(Popup(), nullptr) << "type 0: the kit popup";
    EXPECT_TRUE(log.Contains("GDPPR config is set to 0 = No GoogleUMP", vb::LogLevel::Warning));
    EXPECT_EQ(form.CountCalls("RequestConsentInfoUpdate"), 0);
}

// A malformed GDPR settings asset: the file and field are named, the flow completes without the GDPR
// step, and nothing counts as consent.
class ConsentDamagedSettingsTest : public KitFixture {};

// Builds directly on KitFixture, whose setup does not add the consent settings. The one settings
// object not added below, BLGDPRSettings, is therefore looked for in the data folder, where the
// damaged file lies.
TEST_F(ConsentDamagedSettingsTest, AMalformedGdprSettingsAssetIsNamedAndGivesNoConsent) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("vb-consent-data-" + std::to_string(::getpid()));
    fs::create_directories(root / "config" / "Brightloop");
    // The file is valid JSON, but moduleInfo holds a number, so the error concerns the field and
    // not the syntax.
    std::ofstream(root / "config" / "Brightloop" / "BLGDPRSettings.json") << R"({"moduleInfo": 7})";
    // Set before any component is made, so that the settings are looked up in the temporary
    // folder.
    vb::AssetDatabase::SetDataRoot(root.string());
    AddSettings<BLUserConsentSettings>("BLUserConsentSettings", "bl_user_consent", "UserConsent", "1.0.0");
    AddSettings<BLCustomGDPRSettings>("BLCustomGDPRSettings", "bl_custom_gdpr", "CustomGDPR", "1.0.0");
    AddSettings<BLGoogleUMPSettings>("BLGoogleUMPSettings", "bl_google_ump", "GoogleUMP", "1.0.0");
    AddSettings<BLATTSettings>("BLATTSettings", "bl_att", "ATT", "1.0.0");
    AddSettings<BLATTPrePopupSettings>("BLATTPrePopupSettings", "bl_att_prepopup", "ATTPrePopup", "1.0.0");
    AddSettings<BLDeviceATTSettings>("BLDeviceATTSettings", "bl_device_att", "DeviceATT", "1.0.0");
    // The setup of ConsentFixture does not run for this class, so popups are told here to wait,
    // and the setting is undone at the end.
    BLGDPRDisplayAbstract::SetAutoAnswer(false);
    vb::LogCapture log;
    vb::GameObject* root0 = vb::GameObject::Create("Brightloop");
    root0->AddComponent<BLCore>();
    vb::GameObject* rc = vb::GameObject::Create("RemoteConfig");
    rc->transform()->SetParent(root0->transform());
    rc->AddComponent<BLRemoteConfigManager>();
    vb::GameObject* consentObject = vb::GameObject::Create("UserConsent");
    consentObject->transform()->SetParent(root0->transform());
    auto* consent = consentObject->AddComponent<BLUserConsentManager>();
    vb::GameObject* gdprObject = vb::GameObject::Create("GDPR");
    gdprObject->transform()->SetParent(consentObject->transform());
    gdprObject->AddComponent<BLGDPRManager>();
    vb::GameObject* customObject = vb::GameObject::Create("CustomGDPR");
    customObject->transform()->SetParent(gdprObject->transform());
    customObject->AddComponent<BLCustomGDPR>();
    vb::GameObject* attObject = vb::GameObject::Create("ATT");
    attObject->transform()->SetParent(consentObject->transform());
    attObject->AddComponent<BLATTManager>();
    int completions = 0;
    BLUserConsent::OnComplete().Subscribe(consent, [&] { ++completions; });
    vb::Engine::Step();
    BLRemoteConfig::Callbacks().OnInitialized.Invoke(true);
    // A fixed number of frames that does not stop at the first completion, so a count of 1 also
    // shows that no second one followed within them.
    vb::Engine::StepFrames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log.Contains("BLGDPRSettings.json")) << "the damaged file is named";
    EXPECT_TRUE(log.Contains("moduleInfo")) << "and its field";
    EXPECT_FALSE(BLUserConsent::HasFullConsent());
    // Analytics is checked on its own, because full consent can be true or false without regard to
    // it.
    EXPECT_FALSE(BLUserConsent::GdprStatus().AnalyticsAccepted);
    // Undoes the process-wide changes by hand. The shipped data root is set again before the
    // temporary folder is deleted.
    BLGDPRDisplayAbstract::SetAutoAnswer(std::nullopt);
    vb::AssetDatabase::SetDataRoot(VB_SOURCE_DATA_DIR);
    fs::remove_all(root);
}

}  // namespace
}  // namespace Brightloop::test
