/*
 * Checks how title data JSON becomes a PellowTitleData record and how TitleDataService swaps that
 * record at run time. The first tests read and write records directly, from the server's data
 * folder, from fixtures and from literals, and fix what absent, null, empty and badly typed values
 * turn into. The service tests start from the built-in record, whose catalog version is main, then
 * run FetchTitleData followed by ProcessTitleDataResult, with no login or with a backend that
 * answers at once. The record is reached through a static call and stays when the service object
 * is destroyed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/config/LocalPellowTitleData.h"
#include "foundation/services/Service.h"
#include "foundation/titledata/PellowTitleData.h"
#include "foundation/titledata/TitleDataFiles.h"
#include "foundation/titledata/TitleDataService.h"
#include "hosted/GameBackend.h"
#include "hosted/OfflineGameBackend.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using FeatureState = TDFeatureState::FeatureState;

// A missing file gives an empty string, which the check of the server's content files below relies
// on to notice one.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The values a PTDFeatures holds when the JSON says nothing about features. Two tests use it: the
// one with the fixture without features, and the one with a fetched entry that has nothing but a
// catalog version.
void ExpectNewRecordFeatures(const PTDFeatures& f) {
    for (const TDFeatureState* tab : {&f.MajorFeatures.Play, &f.MajorFeatures.Equipment, &f.MajorFeatures.Store,
                                      &f.MajorFeatures.Social, &f.MajorFeatures.Events, &f.MajorFeatures.Settings,
                                      &f.SocialFeatures.Clans, &f.SocialFeatures.Friends}) {
        EXPECT_EQ(tab->State, FeatureState::NotImplimented);
        EXPECT_FALSE(tab->ShowInTabMenu);
    }
    EXPECT_FALSE(f.DailyRewardsEnabled);
    EXPECT_EQ(f.LoginFeatures.FacebookSocialLogin.State, TDNativeFeatureState::SignInState::UserSignIn);
    EXPECT_TRUE(f.ProfileFeatures.UseProfiles);
    EXPECT_FALSE(f.ProfileFeatures.AllowNameChange);
    EXPECT_FALSE(f.EconomyFeatures.HasSoftCurrency);
}

// The game server's own title data (what `scripts/play` serves): online, it replaces the built-in
// record whole, so it has to carry what gives coins a use and a source.
TEST(PellowTitleDataTest, TheServersTitleDataOpensTheStoreEquipmentDailyRewardsAndMail) {
    const std::string folder = std::string(VB_SOURCE_DATA_DIR) + "/../server/data";
    PellowTitleData record;
    std::string error;
    ASSERT_TRUE(PellowTitleData::CreateFromJson(ReadFile(folder + "/titledata.json"), record, &error)) << error;
    EXPECT_EQ(record.Features.MajorFeatures.Store.State, FeatureState::Live);
    EXPECT_EQ(record.Features.MajorFeatures.Equipment.State, FeatureState::Live);
    EXPECT_TRUE(record.Features.DailyRewardsEnabled);
    // The real clock decides which entries count, so the outcome depends on the day of the run:
    // the server's data must have one reward event in progress and an unexpired mail with gifts.
    const vb::DateTime now = vb::DateTime::UtcNow();
    int running = 0;
    // The start counts and the end does not, so when one event ends at the moment the next begins,
    // one is running at that moment, not two or none.
    for (const PTDDailyRewardEvent& e : record.DailyRewardEvents)
        if (!(now < e.ValidFromUTC) && now < e.ValidUntilUTC && !e.Days.empty()) ++running;
    EXPECT_EQ(running, 1);
    int gifts = 0;
    for (const PTDMailMessage& m : record.Mail.Messages)
        if (now < m.TimeExpires.Time && m.Gifts && !m.Gifts->empty()) ++gifts;
    EXPECT_GE(gifts, 1);
    ASSERT_EQ(record.GameData.PTDFiles.size(), 2u);
    for (const auto& file : record.GameData.PTDFiles) {
        // Content files are named from name, version and extension: levels, 3 and .json would give
        // content/levels_3.json. Absent parts become empty strings, and SafeFileName then refuses
        // an empty name.
        const std::string name = file.FileName.value_or(""), version = file.FileVersion.value_or("");
        SCOPED_TRACE(name);
        EXPECT_TRUE(TitleDataFiles::SafeFileName(name));
        EXPECT_FALSE(ReadFile(folder + "/content/" + name + "_" + version + file.FileExtension.value_or("")).empty());
    }
}

TEST(PellowTitleDataTest, AnEntryWithoutFeaturesKeepsEveryFeatureDefault) {
    PellowTitleData data;
    std::string error;
    ASSERT_TRUE(PellowTitleData::CreateFromJson(
        ReadFile(vb::test::FixturePath("foundation/titledata/no-features.json")), data, &error))
        << error;
    ExpectNewRecordFeatures(data.Features);
    EXPECT_EQ(data.CatalogVersion, "v7");
    EXPECT_EQ(data.LastUpdatedTime.ToIso8601(), "2025-06-01T12:30:00.25Z");
    EXPECT_EQ(data.Equipment.DefaultEquipedCharacter, "a");

    const auto& messages = data.Mail.Messages;
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_FALSE(messages[0].Gifts.has_value());  // no gifts: null, not an empty list
    ASSERT_TRUE(messages[1].Gifts.has_value());
    EXPECT_EQ((*messages[1].Gifts)[0].CurrencyType, CurrencyType::HC);  // a number reads too
    EXPECT_EQ((*messages[1].Gifts)[0].Amount, 5);
    ASSERT_TRUE(messages[2].Gifts.has_value());
    EXPECT_TRUE(messages[2].Gifts->empty());

    ASSERT_EQ(data.DailyRewardEvents.size(), 1u);
    const auto& days = data.DailyRewardEvents[0].Days;
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].CurrencyType, CurrencyType::SC);
    EXPECT_EQ(days[1].Amount, 1);  // the default amount
    EXPECT_EQ(days[1].CatalogItemID, "hat");
}

TEST(PellowTitleDataTest, ConvertToJsonWritesNamesAndNullsAndReadsBack) {
    PellowTitleData data;
    data.LastUpdatedTime = vb::DateTime(2025, 1, 2, 3, 4, 5, 0, vb::DateTimeKind::Utc);
    PTDMailMessage message;
    message.UID = "m1";
    data.Mail.Messages.push_back(message);
    std::string json = data.ConvertToJson();
    vb::Json j = vb::Json::parse(json);
    EXPECT_EQ(j.begin().key(), "CatalogVersion");
    EXPECT_TRUE(j["CatalogVersion"].is_null());
    EXPECT_EQ(j["LastUpdatedTime"], "2025-01-02T03:04:05Z");
    EXPECT_EQ(j["Features"]["MajorFeatures"]["Play"]["State"], "NotImplimented");
    EXPECT_EQ(j["Features"]["LoginFeatures"]["GooglePlaySocialLogin"]["State"], "UserSignIn");
    EXPECT_TRUE(j["Mail"]["Messages"][0]["Gifts"].is_null());
    EXPECT_NE(json.find("\n  \"Features\": {\n    \"DailyRewardsEnabled\": false,"), std::string::npos);

    PellowTitleData back;
    ASSERT_TRUE(PellowTitleData::CreateFromJson(json, back));
    // Comparing the two texts also covers written fields that were not set here, beyond the ones
    // checked above by name.
    EXPECT_EQ(back.ConvertToJson(), json);
}

// Three ways to fail: text that is not JSON, JSON whose top level is an array, and a record with a
// string where a bool belongs. The target keeps its old CatalogVersion through the three calls.
TEST(PellowTitleDataTest, ATextThatIsNotTheRecordIsRefused) {
    PellowTitleData data;
    data.CatalogVersion = "kept";
    std::string error;
    for (const char* text : {"not json", "[1, 2]", "{\"Features\": {\"DailyRewardsEnabled\": \"yes\"}}"}) {
        EXPECT_FALSE(PellowTitleData::CreateFromJson(text, data, &error)) << text;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(data.CatalogVersion, "kept");
}

// A match returns the field of that language even when it is an empty string, as for French.
// Spanish matches too but was not set, so it gives nullopt rather than English. Names that do not
// match fall back to English: german for its lower case, Klingon as unknown, and Chinese although
// that field is filled.
TEST(PellowTitleDataTest, GetTranslationMatchesLanguageNamesExactly) {
    PTDTranslatedText t;
    t.English = "Hi";
    t.German = "Hallo";
    t.Chinese = "ni hao";
    t.French = std::string();
    struct Case {
        const char* language;
        std::optional<std::string> expected;
    };
    for (const Case& c : std::vector<Case>{{"English", "Hi"},
                                           {"German", "Hallo"},
                                           {"german", "Hi"},
                                           {"Chinese", "Hi"},
                                           {"Klingon", "Hi"},
                                           {"French", ""},
                                           {"Spanish", std::nullopt}})
        EXPECT_EQ(t.GetTranslation(c.language), c.expected) << c.language;
}

TEST(LocalPellowTitleDataTest, CheckNamesTheFileAndField) {
    std::string bad = vb::test::FixturePath("foundation/titledata/bad-type.json");
    // A problem text has to carry both the path of the file and the dotted path of the field,
    // Features.DailyRewardsEnabled; a file that reads well gives an empty list.
    auto problems = LocalPellowTitleData::Check(bad);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(bad), std::string::npos);
    EXPECT_NE(problems[0].find("Features.DailyRewardsEnabled"), std::string::npos);
    EXPECT_EQ(LocalPellowTitleData::Check(std::string(VB_SOURCE_DATA_DIR) + "/titledata.json"),
              std::vector<std::string>{});
}

// A backend that is logged in and answers title-data requests with a set map.
class TitleDataBackend : public vb::hosted::OfflineGameBackend {
public:
    bool IsLoggedIn() const override { return true; }
    // Calls onSuccess before returning and does not use the error callback, so a fetch needs no
    // engine step to get its answer.
    void GetTitleData(std::function<void(const std::map<std::string, std::string>&)> onSuccess,
                      OnError) override {
        ++requests;
        onSuccess(data);
    }
    std::map<std::string, std::string> data;
    int requests = 0;
};

class TitleDataServiceTest : public vb::test::EngineFixture {
protected:
    void TearDown() override {
        // The instance may still point at a backend that was local to the test body and is gone by
        // now, so it is cleared before the engine is taken down.
        vb::hosted::GameBackend::SetInstance(nullptr);
        EngineFixture::TearDown();
    }
};

TEST_F(TitleDataServiceTest, TakesTheBuiltInRecordWhenCreatedAndKeepsItOffline) {
    auto* service = vb::GameObject::Create("TitleData")->AddComponent<TitleDataService>();
    EXPECT_EQ(ServiceLocator::Service<TitleDataService>::Get(), service);
    EXPECT_EQ(TitleDataService::PellowTitleData().Equipment.DefaultEquipedCharacter, "character_default");
    EXPECT_EQ(TitleDataService::PellowTitleData().Features.MajorFeatures.Play.State, FeatureState::Live);

    vb::LogCapture log;
    auto fetch = vb::StartRoutine(service, service->FetchTitleData());
    EXPECT_FALSE(vb::IsRunning(fetch));  // ends at once
    EXPECT_TRUE(log.Contains("Not fetching title data as we are not logged in", vb::LogLevel::Info));
    auto process = vb::StartRoutine(service, service->ProcessTitleDataResult());
    EXPECT_FALSE(vb::IsRunning(process));
    EXPECT_EQ(TitleDataService::PellowTitleData().CatalogVersion, "main");

    vb::DestroyImmediate(service->gameObject());
    EXPECT_FALSE(ServiceLocator::Service<TitleDataService>::Exists());
    EXPECT_EQ(TitleDataService::PellowTitleData().CatalogVersion, "main");  // outlives the service
}

TEST_F(TitleDataServiceTest, AFetchedDevelopmentEntryReplacesTheRecordAndAnyOtherKeyDoesNot) {
    TitleDataBackend backend;
    vb::hosted::GameBackend::SetInstance(&backend);
    auto* service = vb::GameObject::Create("TitleData")->AddComponent<TitleDataService>();
    // Fetching comes first because processing works on its result. Both are started without
    // stepping the engine, which is enough since the backend answers inside the call.
    auto run = [&] {
        vb::StartRoutine(service, service->FetchTitleData());
        vb::StartRoutine(service, service->ProcessTitleDataResult());
    };

    // The entry is looked up under development; with nothing but staging in the map the record
    // stays the built-in one.
    backend.data = {{"staging", "{\"CatalogVersion\": \"other\"}"}};
    vb::LogCapture log;
    run();
    EXPECT_TRUE(log.Contains("ERROR: No TitleData found for version 'development'", vb::LogLevel::Error));
    EXPECT_EQ(TitleDataService::PellowTitleData().CatalogVersion, "main");

    backend.data = {{"development", "{\"CatalogVersion\": \"remote\"}"}};
    run();
    EXPECT_EQ(backend.requests, 2);
    EXPECT_EQ(TitleDataService::PellowTitleData().CatalogVersion, "remote");
    EXPECT_TRUE(log.Contains("Got title data: {\"CatalogVersion\": \"remote\"}", vb::LogLevel::Info));
    // The built-in record has Play set to Live. Here it is back at the default, since the fetched
    // entry names no features: the new record replaces the old one and is not merged into it.
    ExpectNewRecordFeatures(TitleDataService::PellowTitleData().Features);
}

}  // namespace
}  // namespace Pellow::test
