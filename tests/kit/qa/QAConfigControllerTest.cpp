/*
 * Feeds lists of test cohorts and configurations to a controller and checks how it groups them,
 * which cohorts count as running and which ids end up enabled. SetUp writes the full and the live
 * list to files, and LoadCachedRemoteVariables reads them along with the stored mode and
 * selection. Toggles then change the selection in memory, and Submit writes ids and mode back. A
 * test that changes a file or the stored mode therefore does so before it loads.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "kit/qa/BLQAManualConfigController.h"
#include "tests/kit/qa/QAFixture.h"

namespace Brightloop::test {
namespace {

// The fixed clock reads 2024-03-07 14:05:09 local time.
const char* kFullList = R"([
  {"id":"A1","type":"ABTEST","name":"TestA","cohort_name":"A one","startTs":"2024-03-01T00:00:00","endTs":"2024-04-01T00:00:00","params":{"speed":2}},
  {"id":"A2","type":"ABTEST","name":"TestA","cohort_name":"A two","startTs":"","endTs":"","params":{}},
  {"id":"B1","type":"ABTEST","name":"Beta","startTs":"2024-03-01T00:00:00","endTs":""},
  {"id":"G1","type":"CONFIG","name":"no build","updated_at":"2024-01-01"},
  {"id":"G2","type":"CONFIG","name":"global","build":"Global","updated_at":"2024-02-01"},
  {"id":"V1","type":"CONFIG","name":"versioned","build":"1.4.0","updated_at":"2024-01-05"},
  {"id":"X1","type":"OTHER","name":"skipped"}
])";

class QAConfigControllerTest : public QAFixture {
protected:
    void SetUp() override {
        QAFixture::SetUp();
        Write(BLQAModePersistenceClient::ALL_VARIABLES_FILE, kFullList);
        // The id "live-only" is missing from the full list. It shows where live ids are taken as
        // they are and where they are filtered against that list.
        Write(BLQAModePersistenceClient::LIVE_VARIABLES_FILE, R"([{"id":"G1"},{"id":"A2"},{"id":"live-only"}])");
    }
    // Sorted so that the tests do not depend on the controller's order. The sort is by bytes, so
    // capitals come first: A2, G1, live-only.
    std::vector<std::string> Enabled() const {
        std::vector<std::string> ids = c.enabledVariableIds();
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Keeps the order of the list, because the order is what the grouping test compares.
    std::vector<std::string> Ids(const std::vector<vb::Json>& list) const {
        std::vector<std::string> out;
        for (auto& v : list) out.push_back(v["id"].get<std::string>());
        return out;
    }
    using V = std::vector<std::string>;
    BLQAManualConfigController c;
};

TEST_F(QAConfigControllerTest, ListsAreGroupedByTestAndByBuild) {
    c.LoadCachedRemoteVariables();
    ASSERT_EQ(c.ABTests.size(), 2u);
    EXPECT_EQ(c.ABTests.begin()->first, "Beta") << "tests by name";
    // A1 runs on 7 March, between 1 March and 1 April, while A2 has no dates.
    EXPECT_EQ(Ids(c.ABTests.at("TestA")), (V{"A1", "A2"})) << "running cohorts first";
    std::vector<std::string> builds;
    for (auto& [build, configs] : c.GroupedConfigs) builds.push_back(build);
    // 'G' has a higher byte value than '1', so descending order puts "Global" ahead of the version
    // number.
    EXPECT_EQ(builds, (V{"Global", "1.4.0"})) << "builds from the last in byte order";
    // G2 was updated on 2024-02-01 and G1 on 2024-01-01, so G2 leads although it comes later in
    // the file.
    EXPECT_EQ(Ids(c.GroupedConfigs.at("Global")), (V{"G2", "G1"})) << "no build and \"Global\" together, newest first";
    // Of the seven entries three are cohorts and three are configurations; X1 has another type.
    EXPECT_EQ(c.allCohorts().size() + c.allConfigs().size(), 6u) << "other types are left out";
}

TEST_F(QAConfigControllerTest, ACohortRunsOnlyBetweenAStartAndAnEnd) {
    c.LoadCachedRemoteVariables();
    // The controller adds "is_running" itself, as the text "1" or "0". An unknown id gives
    // "missing", so a failed check shows which case it was.
    auto running = [&](const std::string& id) {
        for (auto& v : c.allCohorts())
            if (v["id"] == id) return v["is_running"].get<std::string>();
        return std::string("missing");
    };
    EXPECT_EQ(running("A1"), "1");
    EXPECT_EQ(running("A2"), "0") << "no start, no end";
    EXPECT_EQ(running("B1"), "0") << "started, but no end";
}

TEST_F(QAConfigControllerTest, AtMostOneCohortPerTest) {
    c.LoadCachedRemoteVariables();
    c.OnCohortToggleChanged("A1", true);
    c.OnCohortToggleChanged("B1", true);
    // A1 and A2 share the name "TestA", so A2 pushes A1 out. B1 belongs to "Beta" and stays.
    c.OnCohortToggleChanged("A2", true);
    EXPECT_EQ(Enabled(), (V{"A2", "B1"}));
    // A1 does not come back when its successor is switched off.
    c.OnCohortToggleChanged("A2", false);
    EXPECT_EQ(Enabled(), (V{"B1"})) << "switching the cohort off leaves none of its test";
}

TEST_F(QAConfigControllerTest, LiveThenAChangeLeavesLiveMode) {
    c.LoadCachedRemoteVariables();
    // Chosen first, so the next step can show that going live replaces the selection instead of
    // adding to it.
    c.OnConfigToggleChanged("V1", true);
    c.SetToLiveVariables();
    EXPECT_TRUE(c.IsLiveMode);
    EXPECT_EQ(Enabled(), (V{"A2", "G1", "live-only"})) << "the live ids, known or not; the earlier choice is gone";
    // A change leaves live mode but starts from the live ids: A2, G1 and live-only lose G1 and
    // keep the rest.
    c.OnConfigToggleChanged("G1", false);
    EXPECT_FALSE(c.IsLiveMode);
    EXPECT_EQ(Enabled(), (V{"A2", "live-only"}));
    c.SetToLiveVariables();
    c.OnCohortToggleChanged("A1", true);
    EXPECT_FALSE(c.IsLiveMode);
    EXPECT_EQ(Enabled(), (V{"A1", "G1", "live-only"})) << "the other cohort of the test goes";
    // Clearing also takes out ids that the full list does not know, such as live-only.
    c.ClearSelection();
    EXPECT_EQ(c.EnabledVariablesCount(), 0);
}

TEST_F(QAConfigControllerTest, TheStoredSelectionComesBackWithoutUnknownIds) {
    // "gone" is in neither list, so the load drops it; the other two survive.
    Write(BLQAModePersistenceClient::ENABLED_IDS_FILE, R"(["V1","gone","A1"])");
    BLQAModePersistenceClient::SaveQAMode(BLQAMode::manual);
    c.LoadCachedRemoteVariables();
    EXPECT_FALSE(c.IsLiveMode);
    EXPECT_EQ(Enabled(), (V{"A1", "V1"}));
    BLQAModePersistenceClient::SaveQAMode(BLQAMode::Auto);
    // The same controller loads again. The file still names V1 and A1, but in Auto mode the live
    // list decides.
    c.LoadCachedRemoteVariables();
    EXPECT_TRUE(c.IsLiveMode);
    // Here live-only is dropped, whereas SetToLiveVariables keeps it.
    EXPECT_EQ(Enabled(), (V{"A2", "G1"})) << "the live ids that the full list has";
    BLQAModePersistenceClient::SaveQAMode(BLQAMode::manual);
    // A stored selection that cannot be parsed counts as an empty one, and the load still
    // finishes.
    Write(BLQAModePersistenceClient::ENABLED_IDS_FILE, "not json");
    c.LoadCachedRemoteVariables();
    EXPECT_EQ(c.EnabledVariablesCount(), 0);
}

TEST_F(QAConfigControllerTest, SubmittingStoresTheIdsAndTheMode) {
    BLQAModePersistenceClient::SaveQAMode(BLQAMode::Auto);
    // Put in place first, so its absence after the submission means it was removed.
    Write(BLQAModePersistenceClient::DEPRECATED_ENABLED_FILE, "[]");
    c.LoadCachedRemoteVariables();
    EXPECT_TRUE(c.Submit());
    EXPECT_EQ(BLQAModePersistenceClient::GetQAMode(), BLQAMode::Auto) << "no change in live mode stays live";
    vb::Json ids = vb::Json::parse(BLQAModePersistenceClient::GetEnabledVariableIds());
    std::vector<std::string> stored = ids.get<std::vector<std::string>>();
    // The stored text is a JSON array whose order is not fixed, so it is sorted before comparing.
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, (V{"A2", "G1"}));
    EXPECT_FALSE(std::filesystem::exists(saveDir / BLQAModePersistenceClient::DEPRECATED_ENABLED_FILE));
    // One toggle ends live mode, so the next Submit stores manual.
    c.OnConfigToggleChanged("V1", true);
    c.Submit();
    EXPECT_EQ(BLQAModePersistenceClient::GetQAMode(), BLQAMode::manual);
}

TEST_F(QAConfigControllerTest, MissingListsShowNothing) {
    // SetUp has written both files, so they are taken away again before the load.
    std::filesystem::remove(saveDir / BLQAModePersistenceClient::ALL_VARIABLES_FILE);
    std::filesystem::remove(saveDir / BLQAModePersistenceClient::LIVE_VARIABLES_FILE);
    c.LoadCachedRemoteVariables();
    EXPECT_TRUE(c.ABTests.empty());
    EXPECT_TRUE(c.GroupedConfigs.empty());
    EXPECT_EQ(c.EnabledVariablesCount(), 0);
}

TEST_F(QAConfigControllerTest, ARepeatedIdKeepsTheFirstAndABadDateCountsAsEmpty) {
    vb::LogCapture log;
    // Goes straight to the parser without the files. Ids must be unique across types: the second
    // A1 is a configuration, yet the cohort before it blocks it. The end of A4 has the shape of a
    // date, but month 13 and day 45 do not exist.
    c.ParseAllRemoteVariables(R"([
      {"id":"A1","type":"ABTEST","name":"TestA","startTs":"2024-03-01T00:00:00","endTs":"2024-04-01T00:00:00"},
      {"id":"A1","type":"CONFIG","name":"clash"},
      {"id":"A3","type":"ABTEST","name":"TestA","startTs":"yesterday-ish","endTs":"2024-04-01T00:00:00"},
      {"id":"A4","type":"ABTEST","name":"TestA","startTs":"2024-03-01 00:00:00","endTs":"2024-13-45 00:00:00"}
    ])");
    EXPECT_TRUE(c.GroupedConfigs.empty()) << "the later A1 is left out";
    ASSERT_EQ(c.allCohorts().size(), 3u);
    EXPECT_TRUE(log.Contains("Variable id 'A1' is listed more than once: the first is kept", vb::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("\"startTs\" 'yesterday-ish' is not a date: taken as empty", vb::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("\"endTs\" '2024-13-45 00:00:00' is not a date", vb::LogLevel::Warning));
    EXPECT_EQ(c.allCohorts()[1]["is_running"], "0") << "no readable start: not running";
    EXPECT_EQ(c.allCohorts()[2]["is_running"], "0") << "no readable end: not running";
    EXPECT_EQ(c.allCohorts()[0]["is_running"], "1");
    // Valid JSON that is not a list also empties what the previous parse left behind.
    c.ParseAllRemoteVariables("{\"not\":\"a list\"}");
    EXPECT_TRUE(c.allCohorts().empty());
}

}  // namespace
}  // namespace Brightloop::test
