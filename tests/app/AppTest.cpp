/*
 * Tests command line parsing and the data folder check, both of which report problems as lists of
 * messages instead of stopping at the first. The parsing tests compare fields and exact error
 * texts. The data tests run the check once on the shipped data, which must give no problems, and
 * once on a deliberately broken fixture, where each expected message must turn up.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/src/CommandLine.h"
#include "app/src/DataCheck.h"
#include "tests/support/EngineFixture.h"

namespace Velbrook {
namespace {

// Each Parse call returns a fresh result, so the three command lines here do not affect one
// another. The first mixes flags with options that take a value, which shows that a flag does not
// swallow the argument after it.
TEST(CommandLineTest, ParsesTheOptionsOfTheProgram) {
    CommandLine c = CommandLine::Parse({"--headless", "--frames", "120", "--data-dir", "/d", "--save-dir", "/s",
                                        "--seed", "7", "--developer", "--screenshot", "a.png"});
    EXPECT_TRUE(c.errors.empty());
    EXPECT_TRUE(c.headless);
    EXPECT_TRUE(c.developer);
    EXPECT_EQ(c.frames, 120);
    EXPECT_EQ(c.seed, 7u);
    EXPECT_EQ(c.dataDir, "/d");
    EXPECT_EQ(c.saveDir, "/s");
    EXPECT_EQ(c.screenshot, "a.png");

    CommandLine bot = CommandLine::Parse({"--headless", "--autoplay", "--levels", "4", "--medal", "silver"});
    EXPECT_TRUE(bot.errors.empty());
    EXPECT_TRUE(bot.autoplay);
    EXPECT_EQ(bot.autoplayLevels, 4);
    EXPECT_EQ(bot.autoplayMedal, "silver");

    CommandLine sized = CommandLine::Parse({"--size", "540x960"});
    EXPECT_TRUE(sized.errors.empty());
    EXPECT_EQ(sized.width, 540);
    EXPECT_EQ(sized.height, 960);
}

TEST(CommandLineTest, RejectsWhatItDoesNotKnow) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // A following argument such as "--headless" counts as a missing value, while "-3" is taken as
    // the value and then refused as a number. "10x" shows that trailing characters are not
    // ignored, and "1080x0" that both sides of a size must be positive.
    for (const Case& c : {Case{{"--frames"}, "--frames needs a value"},
                          Case{{"--frames", "-3"}, "--frames takes a whole number of frames, not \"-3\""},
                          Case{{"--frames", "10x"}, "--frames takes a whole number of frames, not \"10x\""},
                          Case{{"--data-dir", "--headless"}, "--data-dir needs a value"},
                          Case{{"--levels", "0"}, "--levels takes a whole number of levels, not \"0\""},
                          Case{{"--medal", "platinum"}, "--medal takes bronze, silver or gold, not \"platinum\""},
                          Case{{"--size", "1080"}, "--size takes WIDTHxHEIGHT in pixels, not \"1080\""},
                          Case{{"--size", "1080x0"}, "--size takes WIDTHxHEIGHT in pixels, not \"1080x0\""},
                          Case{{"--fly"}, "unknown option --fly"}}) {
        CommandLine parsed = CommandLine::Parse(c.args);
        // ASSERT rather than EXPECT, because front() on an empty list would be undefined
        // behaviour.
        ASSERT_FALSE(parsed.errors.empty()) << c.error;
        EXPECT_EQ(parsed.errors.front(), c.error);
    }
}

TEST(DataCheckTest, ShippedDataIsClean) {
    auto problems = CheckData(VB_SOURCE_DATA_DIR);
    // Every problem becomes a failure of its own, so one run shows the whole list.
    for (auto& p : problems) ADD_FAILURE() << p;
}

TEST(DataCheckTest, ReportsEveryProblemWithFileAndField) {
    auto problems = CheckData(vb::test::FixturePath("app/bad-data"));
    for (const char* expected : {
             "scenes/build.json: field 'scenes[1]': no scene file \"Missing.json\"",
             "Level.json: objects[0] 'Thing': field 'layer': unknown layer \"NoSuchLayer\"",
             "Level.json: objects[0] 'Thing': components[0] Wobbler: field 'type': no component class named \"Wobbler\"",
             "Level.json: objects[1] 'Orphan': field 'parent': no object with id 99",
             "Cup.json: objects[0] 'Cup': field 'position'",
             "Torn.json: malformed JSON",
             "layers.json: field 'layers': expected an array",
             "titledata.json: field 'Features': expected an object",
             "Localization: cannot read the folder ",
             "sounds/sounds.json: cannot be read (no such file)",
             "scenes/build.json: field 'scenes': no playable map",
         }) {
        // Matches on part of the message and in any order, so the text around it, such as a folder
        // path, may vary.
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                                [&](auto& p) { return p.find(expected) != std::string::npos; }))
            << "missing: " << expected;
    }
    // The list above has 11 entries, so an additional, unexpected problem fails the test as well.
    // A new fault in the fixture needs both a new entry and a new count.
    EXPECT_EQ(problems.size(), 11u);
}

}  // namespace
}  // namespace Velbrook
