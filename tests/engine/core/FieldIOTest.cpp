/*
 * Checks how values travel between C++ fields and JSON text. A record names its fields once in
 * Serialize, and that one method serves both RecordToText and RecordFromText, so the order of its
 * io calls is the order of the text. The same field code is then used through AssetDatabase, which
 * loads DataAsset objects from the fixture folder, links them to each other and reports bad fields
 * in the log.
 */
#include <gtest/gtest.h>

#include "engine/core/AssetDatabase.h"
#include "engine/core/DateTime.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/EngineFixture.h"

namespace vb::test {

enum class Mode { Slow = 0, Fast = 1, Reverse = 2 };
VB_ENUM_NAMES(Mode, {Mode::Slow, "Slow"}, {Mode::Fast, "Fast"}, {Mode::Reverse, "Reverse"})

enum class Flags { None = 0, OnCollision = 2, OnTrigger = 4, OnDunk = 8 };
// The named values are single bits, so they can be combined; bit 1 has no name, which the flag
// test relies on.
VB_ENUM_NAMES(Flags, {Flags::None, "None"}, {Flags::OnCollision, "OnCollision"}, {Flags::OnTrigger, "OnTrigger"},
              {Flags::OnDunk, "OnDunk"})

struct Progress {
    std::string CampaignId = "main";
    int CurrentLevel = 1;
    bool Completed = false;
    void Serialize(FieldIO& io) {
        io("CampaignId", CampaignId);
        io("CurrentLevel", CurrentLevel);
        io("Completed", Completed);
    }
};

struct Profile {
    std::string Name = "Player";
    float Volume = 0.1f;
    Mode Mode_ = Mode::Slow;
    std::vector<Progress> Campaigns;
    std::map<std::string, int> Counters;
    void Serialize(FieldIO& io) {
        io("Name", Name);
        io("Volume", Volume);
        // The key in the text is the string given here, not the member's name, so Mode_ is stored
        // as "Mode".
        io("Mode", Mode_);
        io("Campaigns", Campaigns);
        io("Counters", Counters);
    }
};

class TestSettings : public DataAsset {
public:
    float speed = 0;
    Mode mode = Mode::Slow;
    // Refers to another asset of the same type, which may refer back to this one.
    TestSettings* peer = nullptr;
    void Serialize(FieldIO& io) override {
        io("speed", speed);
        io("mode", mode);
        io("peer", peer);
    }
};
VB_ASSET(TestSettings);

namespace {

TEST(FieldIOTest, RecordsWriteDeclaredOrderTwoSpaceIndentAndEnumNames) {
    Profile p;
    p.Mode_ = Mode::Reverse;
    p.Campaigns.push_back({"tutorial", 3, true});
    p.Counters["b"] = 2;
    // Volume is a float holding 0.1f and must appear as 0.1, not as the longer digits it gets when
    // widened to double.
    EXPECT_EQ(RecordToText(p),
              "{\n"
              "  \"Name\": \"Player\",\n"
              "  \"Volume\": 0.1,\n"
              "  \"Mode\": \"Reverse\",\n"
              "  \"Campaigns\": [\n"
              "    {\n"
              "      \"CampaignId\": \"tutorial\",\n"
              "      \"CurrentLevel\": 3,\n"
              "      \"Completed\": true\n"
              "    }\n"
              "  ],\n"
              "  \"Counters\": {\n"
              "    \"b\": 2\n"
              "  }\n"
              "}");
}

TEST(FieldIOTest, ReadingAcceptsNamesOrNumbersIgnoresUnknownAndKeepsDefaults) {
    struct Case {
        const char* text;
        Mode mode;
        std::string name;
        size_t campaigns;
    };
    // The cases cover an enum given by name, one given by number, an unknown key that is skipped,
    // and a null list, which reads successfully and leaves the list empty.
    for (Case c : {Case{R"({"Mode": "Fast"})", Mode::Fast, "Player", 0},
                   Case{R"({"Mode": 2, "Name": "Ann"})", Mode::Reverse, "Ann", 0},
                   Case{R"({"Unknown": [1, 2], "Campaigns": [{"CurrentLevel": 4}]})", Mode::Slow, "Player", 1},
                   Case{R"({"Campaigns": null})", Mode::Slow, "Player", 0}}) {
        // A fresh record for each case, so that the defaults checked below can't be left over from
        // an earlier read.
        Profile p;
        std::string error;
        ASSERT_TRUE(RecordFromText(c.text, p, &error)) << c.text << ": " << error;
        EXPECT_EQ(p.Mode_, c.mode) << c.text;
        EXPECT_EQ(p.Name, c.name) << c.text;
        ASSERT_EQ(p.Campaigns.size(), c.campaigns) << c.text;
        if (c.campaigns) {
            EXPECT_EQ(p.Campaigns[0].CurrentLevel, 4);
            EXPECT_EQ(p.Campaigns[0].CampaignId, "main") << "a missing member keeps its default";
        }
    }
}

TEST(FieldIOTest, BadTypesAndMalformedTextAreRejectedWithTheField) {
    Profile p;
    std::string error;
    // The error gives the whole path to the value, including the list index, so a bad entry deep
    // in a long list can be found.
    EXPECT_FALSE(RecordFromText(R"({"Campaigns": [{"CurrentLevel": "x"}]})", p, &error));
    EXPECT_NE(error.find("field 'Campaigns[0].CurrentLevel'"), std::string::npos) << error;
    EXPECT_FALSE(RecordFromText(R"({"Mode": "Sideways"})", p, &error));
    EXPECT_NE(error.find("unknown name \"Sideways\""), std::string::npos) << error;
    // Text that can't be parsed at all gets a fixed message, since there is no field to name.
    EXPECT_FALSE(RecordFromText("{\"Name\": ", p, &error));
    EXPECT_EQ(error, "malformed JSON");
}

struct Stamped {
    DateTime LastUpdated;
    DateTime Created = DateTime(2026, 3, 4, 5, 6, 7, 890, DateTimeKind::Utc);
    void Serialize(FieldIO& io) {
        io("LastUpdated", LastUpdated);
        io("Created", Created);
    }
};

TEST(FieldIOTest, DateTimesKeepTheirKind) {
    Stamped s;
    // Passing false writes everything on one line. The 890 milliseconds become .89 with the
    // trailing zero dropped, a zero fraction is left out entirely, and only the Utc value ends in
    // Z.
    EXPECT_EQ(RecordToText(s, false), R"({"LastUpdated":"0001-01-01T00:00:00","Created":"2026-03-04T05:06:07.89Z"})");
    Stamped back;
    // Created is blanked first because its default equals the value being read; otherwise the
    // comparison below would pass even if nothing had been read.
    back.Created = DateTime();
    ASSERT_TRUE(RecordFromText(RecordToText(s), back));
    EXPECT_EQ(back.Created, s.Created);
    EXPECT_EQ(back.Created.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(back.LastUpdated.Kind(), DateTimeKind::Unspecified);
    std::string error;
    EXPECT_FALSE(RecordFromText(R"({"Created": "yesterday"})", back, &error));
    EXPECT_NE(error.find("field 'Created'"), std::string::npos) << error;
}

TEST(FieldIOTest, FlagEnumsCombineNames) {
    EXPECT_EQ(EnumToString(Flags::OnDunk), "OnDunk");
    // 6 is 2 + 4, so both names are listed in rising order; 1 matches no named bit and is written
    // as a number.
    EXPECT_EQ(EnumToString(static_cast<Flags>(6)), "OnCollision, OnTrigger");
    EXPECT_EQ(EnumToString(static_cast<Flags>(1)), "1");
    Flags f;
    ASSERT_TRUE(TryParseEnum("OnTrigger, OnDunk", f));
    // OnTrigger is 4 and OnDunk is 8, which combine to 12.
    EXPECT_EQ(static_cast<int>(f), 12);
    // The third argument decides whether letter case is ignored; the same text fails below when it
    // is false.
    ASSERT_TRUE(TryParseEnum("ondunk", f, true));
    EXPECT_EQ(f, Flags::OnDunk);
    EXPECT_FALSE(TryParseEnum("ondunk", f, false));
}

TEST(FieldIOTest, FloatsAreWrittenInShortestForm) {
    for (float v : {0.1f, 1.0f / 3.0f, 9.81f, 1e-7f, 123456.78f}) {
        Json j = FloatForJson(v);
        // Compared exactly, not approximately: the short form must still read back to the very
        // same float.
        EXPECT_EQ(j.get<float>(), v);
    }
    EXPECT_EQ(Json(FloatForJson(0.1f)).dump(), "0.1");
}

class AssetDatabaseTest : public EngineFixture {
protected:
    AssetDatabaseTest() : EngineFixture(FixturePath("core/assets")) {}
};

TEST_F(AssetDatabaseTest, AssetsLoadByNameAndReferToEachOther) {
    LogCapture log;
    auto* alpha = AssetDatabase::Load<TestSettings>("Alpha");
    ASSERT_NE(alpha, nullptr);
    EXPECT_FLOAT_EQ(alpha->speed, 2.5f);
    EXPECT_EQ(alpha->mode, Mode::Fast);
    ASSERT_NE(alpha->peer, nullptr);
    EXPECT_EQ(alpha->peer->name(), "Beta");
    // Alpha points to Beta and Beta back to Alpha, so the loader must recognise an asset it has
    // already begun instead of loading it again without end.
    EXPECT_EQ(alpha->peer->peer, alpha) << "assets that refer to each other resolve to the same objects";
    EXPECT_EQ(alpha->peer->mode, Mode::Reverse);
    EXPECT_EQ(AssetDatabase::Load<TestSettings>("Alpha"), alpha);
    EXPECT_EQ(log.Count("unknown field 'extra'", LogLevel::Warning), 1);
    // Beta was already loaded through Alpha's peer, so asking for it by name must not repeat the
    // warning.
    AssetDatabase::Load<TestSettings>("Beta");
    EXPECT_EQ(log.Count("unknown field 'extra'", LogLevel::Warning), 1) << "warned about once";
}

TEST_F(AssetDatabaseTest, MalformedAssetsAreRejectedNamingFileAndField) {
    LogCapture log;
    EXPECT_EQ(AssetDatabase::Load<TestSettings>("Gamma"), nullptr);
    // One load reports both bad fields, so reading carries on past the first error before the
    // asset is rejected.
    EXPECT_TRUE(log.Contains("Gamma.json: field 'speed': expected a number", LogLevel::Error));
    EXPECT_TRUE(log.Contains("Gamma.json: field 'mode': unknown name \"Sideways\"", LogLevel::Error));
    EXPECT_EQ(AssetDatabase::Load<TestSettings>("Delta"), nullptr);
    auto problems = AssetDatabase::CheckAll();
    EXPECT_EQ(problems.size(), 3u);
    // The good ones load; "first" is path order.
    auto all = AssetDatabase::LoadAll<TestSettings>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name(), "Alpha");
}

}  // namespace
}  // namespace vb::test
