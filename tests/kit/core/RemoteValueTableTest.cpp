/*
 * Pins down how stored remote values convert to int, double, float, bool and text, and how the
 * dictionary of defaults treats registration and overrides. The table test calls the converters
 * directly: each returns a success flag and writes its result to an argument. The other tests go
 * through the named getters, which log a failure and return a fallback, and through the settings
 * asset, whose list is registered when the manager comes up. Settings must therefore be changed
 * before the manager is first asked for.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "tests/kit/core/KitFixture.h"

namespace Brightloop::test {
namespace {

using RemoteValueTableTest = KitFixture;

// Expected answers are texts so that "fail" can stand in the same column as a number, and so that
// the printed form, such as "3E+09", is checked too.
struct Row {
    BLRemoteValue stored;
    // What each getter answers; "fail" marks a logged failure.
    std::string asInt, asDouble, asFloat, asBool, asText;
};

std::string Show(bool ok, const std::string& value) { return ok ? value : "fail"; }

// Doubles round to the nearest int, halves to the even one: 2.5 gives 2, 3.5 gives 4, -2.5 gives
// -2. 3e9 exceeds the int32 maximum of 2147483647 and fails. An empty value reads as 0 and false
// but fails as double and float.
TEST_F(RemoteValueTableTest, EveryGetterOnEveryKindOfValue) {
    // Texts follow other rules than numbers. Outer blanks are ignored when parsing but kept by
    // ToText. In "1,5" the comma is a decimal mark for double (1.5) and a group separator for
    // float (15). As bool, only true or false in any case and "1" pass here, so " 42 " fails
    // although the number 7 is true. "9999999999" becomes 1E+10 as float because single precision
    // cannot hold all its digits.
    const Row rows[] = {
        {BLRemoteValue(int32_t{7}), "7", "7", "7", "true", "7"},
        {BLRemoteValue(int32_t{0}), "0", "0", "0", "false", "0"},
        {BLRemoteValue(2.5), "2", "2.5", "2.5", "true", "2.5"},
        {BLRemoteValue(3.5), "4", "3.5", "3.5", "true", "3.5"},
        {BLRemoteValue(-2.5), "-2", "-2.5", "-2.5", "true", "-2.5"},
        {BLRemoteValue(3e9), "fail", "3E+09", "3E+09", "true", "3E+09"},
        {BLRemoteValue(true), "1", "fail", "fail", "true", "True"},
        {BLRemoteValue(false), "0", "fail", "fail", "false", "False"},
        {BLRemoteValue(std::string(" 42 ")), "42", "42", "42", "fail", " 42 "},
        {BLRemoteValue(std::string("1,5")), "fail", "1.5", "15", "fail", "1,5"},
        {BLRemoteValue(std::string("1.5")), "fail", "1.5", "1.5", "fail", "1.5"},
        {BLRemoteValue(std::string("1,234.5")), "fail", "fail", "1234.5", "fail", "1,234.5"},
        {BLRemoteValue(std::string("TRUE")), "fail", "fail", "fail", "true", "TRUE"},
        {BLRemoteValue(std::string(" false ")), "fail", "fail", "fail", "false", " false "},
        {BLRemoteValue(std::string("1")), "1", "1", "1", "true", "1"},
        {BLRemoteValue(std::string("yes")), "fail", "fail", "fail", "fail", "yes"},
        {BLRemoteValue(std::string("9999999999")), "fail", "9999999999", "1E+10", "fail", "9999999999"},
        {BLRemoteValue{}, "0", "fail", "fail", "false", ""},
    };
    for (const Row& r : rows) {
        int32_t i = 0;
        double d = 0;
        float f = 0;
        bool b = false;
        std::string e;
        std::string label = BLRemoteConfig::ToText(r.stored);
        // The failure text in e is not examined here; the test checks only the flag and the value.
        bool okInt = BLRemoteConfig::ToInt(r.stored, i, e);
        bool okDouble = BLRemoteConfig::ToDouble(r.stored, d, e);
        bool okFloat = BLRemoteConfig::ToFloat(r.stored, f, e);
        bool okBool = BLRemoteConfig::ToBool(r.stored, b, e);
        EXPECT_EQ(Show(okInt, std::to_string(i)), r.asInt) << label;
        EXPECT_EQ(Show(okDouble, BLRemoteConfig::NumberText(d)), r.asDouble) << label;
        EXPECT_EQ(Show(okFloat, BLRemoteConfig::NumberText(f)), r.asFloat) << label;
        EXPECT_EQ(Show(okBool, b ? "true" : "false"), r.asBool) << label;
        EXPECT_EQ(BLRemoteConfig::ToText(r.stored), r.asText) << label;
    }
}

TEST_F(RemoteValueTableTest, FailuresAreLoggedAndAnswerMinusOneOrFalse) {
    // "yes" is neither a number nor an accepted boolean, so all four typed getters fail on it.
    BLRemoteConfig::AddDefaultValue("word", BLRemoteValue(std::string("yes")));
    vb::LogCapture log;
    EXPECT_EQ(BLRemoteConfig::GetIntValue("word"), -1);
    EXPECT_EQ(BLRemoteConfig::GetDoubleValue("word"), -1.0);
    EXPECT_EQ(BLRemoteConfig::GetFloat("word"), -1.0f);
    EXPECT_FALSE(BLRemoteConfig::GetBooleanValue("word"));
    // Counted before the lookup of the missing name, which logs an error of its own. A stored -1
    // would return the same number, so the log is what marks a failure.
    EXPECT_EQ(log.CountLevel(vb::LogLevel::Error), 4);
    EXPECT_EQ(BLRemoteConfig::GetIntValue("never registered"), -1);
    EXPECT_TRUE(log.Contains("The given key 'never registered' was not present in the dictionary.", vb::LogLevel::Error));
}

TEST_F(RemoteValueTableTest, TheFirstRegistrationWinsAndOnlyRegisteredNamesCanBeOverridden) {
    vb::LogCapture log;
    BLRemoteConfig::AddDefaultValue("speed", BLRemoteValue(int32_t{3}));
    // The second registration only warns, so 3 stays; replacing a value takes an override, which
    // then gives 5.
    BLRemoteConfig::AddDefaultValue("speed", BLRemoteValue(int32_t{9}));
    EXPECT_EQ(BLRemoteConfig::GetIntValue("speed"), 3);
    EXPECT_TRUE(log.Contains("Default value already added to the dictionary: speed", vb::LogLevel::Warning));
    BLRemoteConfig::OverrideDefaultValue("speed", BLRemoteValue(int32_t{5}));
    EXPECT_EQ(BLRemoteConfig::GetIntValue("speed"), 5);
    BLRemoteConfig::OverrideDefaultValue("unknown", BLRemoteValue(int32_t{1}));
    EXPECT_TRUE(log.Contains("Can't override default because unknown doesn't exists in the dictionary.", vb::LogLevel::Warning));
    // Starts as true so that the lookup itself has to write false. The refused override must not
    // have created the name.
    bool found = true;
    BLRemoteConfigManager::Instance()->GetValueByKey("unknown", &found);
    EXPECT_FALSE(found);
    BLRemoteConfig::AddDefaultValue("", BLRemoteValue(int32_t{1}));
    EXPECT_TRUE(log.Contains("ValuesDictionary or key is null", vb::LogLevel::Warning));
}

TEST_F(RemoteValueTableTest, TheAuthoredDefaultsRegisterAsTextsAndARepeatedNameEndsTheList) {
    BLRemoteConfigSettings* settings = BLRemoteConfigSettings::settings();
    // The fourth entry repeats the second. The first three stay registered, force_internet keeps
    // its first value "false", and "after" in fifth place is never reached.
    settings->CustomDefaultValues = {{"level_data", ""}, {"force_internet", "false"}, {"HighValueAds", "false"},
                                     {"force_internet", "true"}, {"after", "1"}};
    // Opened before the manager is requested, because the duplicate-key error is logged while the
    // list is being registered.
    vb::LogCapture log;
    BLRemoteConfigManager* manager = BLRemoteConfigManager::Instance();
    EXPECT_EQ(BLRemoteConfig::GetStringValue("level_data"), "");
    EXPECT_FALSE(BLRemoteConfig::GetBooleanValue("force_internet"));
    EXPECT_FALSE(BLRemoteConfig::GetBooleanValue("HighValueAds"));
    bool found = true;
    manager->GetValueByKey("after", &found);
    EXPECT_FALSE(found) << "the repeated name stops the registration";
    EXPECT_TRUE(log.Contains("An item with the same key has already been added. Key: force_internet", vb::LogLevel::Error));
}

TEST_F(RemoteValueTableTest, TheShippedKitSettingsRegisterTheGamesNames) {
    // Drops the fixture's in-memory settings before the manager comes up, so that the names below
    // have to come from the shipped assets.
    vb::AssetDatabase::Clear();  // the data folder's own assets
    BLRemoteConfigManager::Instance();
    for (const char* name : {"level_data", "force_internet", "HighValueAds"}) {
        bool found = false;
        BLRemoteConfigManager::Instance()->GetValueByKey(name, &found);
        EXPECT_TRUE(found) << name;
    }
    EXPECT_FALSE(BLRemoteConfig::GetBooleanValue("HighValueAds"));
}

}  // namespace
}  // namespace Brightloop::test
