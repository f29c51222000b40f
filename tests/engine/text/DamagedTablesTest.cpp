/*
 * Feeds Localization tables that are broken in different ways and checks what is logged, what
 * still loads and what Check returns. ScratchFolder holds the files, and LogCapture collects the
 * messages of a Load. Localization keeps its tables in shared static state, so the tests call
 * Reset around their work. Load and Check are run on the same folder to show that both find the
 * same problem.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "tests/engine/core/ScratchFolder.h"

namespace vb {
namespace {

using test::ScratchFolder;

// Each damaged table is reported with its file and skipped; the good table next to it still loads.
TEST(DamagedTablesTest, EachDamagedTableIsReportedAndTheOthersLoad) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    // The expected error depends on how far reading gets: text that does not parse, valid JSON
    // that is not an object, nesting past the limit, or one wrong term. The "cut" table ends
    // inside a string.
    const Case cases[] = {
        {"cut", R"({"play": "Jo)", "xx.json: malformed JSON"},
        {"empty", "", "xx.json: malformed JSON"},
        {"random bytes", test::RandomBytes(), "xx.json: malformed JSON"},
        {"a list", R"(["play", "Jogar"])", "xx.json is malformed (not an object of terms)"},
        {"a number", "42", "xx.json is malformed (not an object of terms)"},
        {"arrays 60,000 deep", test::Nested(60000), "xx.json: arrays and objects nest more than 128 deep"},
        {"a term that is not text", R"({"play": ["Jogar"]})", "xx.json: term \"play\" is not text"},
    };
    for (const Case& c : cases) {
        // Without this, the "Play" loaded by the previous case could hide a failure to load the
        // good table.
        Localization::Reset();
        ScratchFolder folder("damaged-terms");
        folder.Write("en.json", R"({"play": "Play"})");
        folder.Write("xx.json", c.text);
        LogCapture log;
        // Load succeeds as long as a good table is found; the damaged one shows up only in the
        // log.
        ASSERT_TRUE(Localization::Load(folder.path())) << c.what;
        EXPECT_EQ(log.Count(c.error, LogLevel::Error), 1) << c.what;
        EXPECT_EQ(Localization::Get("play"), "Play") << c.what;
        std::vector<std::string> problems = Localization::Check(folder.path());
        // Exactly one problem means the good table is not complained about and the bad one is not
        // reported twice.
        ASSERT_EQ(problems.size(), 1u) << c.what;
        EXPECT_NE(problems[0].find(c.error), std::string::npos) << problems[0];
    }
    Localization::Reset();
}

TEST(DamagedTablesTest, AFolderInPlaceOfATableOrOfTheTablesIsReported) {
    Localization::Reset();
    ScratchFolder folder("damaged-terms");
    folder.Write("en.json", R"({"play": "Play"})");
    // Creates a folder whose name looks like a table, which must be reported rather than opened or
    // silently passed over.
    folder.Folder("de.json");
    LogCapture log;
    ASSERT_TRUE(Localization::Load(folder.path()));
    EXPECT_EQ(log.Count("de.json: cannot be read (a folder, not a file)", LogLevel::Error), 1);
    EXPECT_EQ(Localization::Languages(), std::vector<std::string>{"en"});

    // Here the path given as the tables' folder is itself a file, so the whole load fails instead
    // of one table being skipped.
    std::string file = folder.Write("notafolder", "x");
    EXPECT_FALSE(Localization::Load(file));
    EXPECT_EQ(Localization::Check(file), std::vector<std::string>{"Localization: cannot read the folder " + file + ": not a folder"});
    EXPECT_EQ(Localization::Get("play"), "Play") << "a failed load keeps what was loaded";
    Localization::Reset();
}

TEST(DamagedTablesTest, CheckListsEachLanguagesTermsWithoutLoading) {
    Localization::Reset();
    ScratchFolder folder("terms");
    folder.Write("en.json", R"({"play": "Play", "ok": "OK"})");
    folder.Write("fr.json", R"({"play": "Jouer"})");
    // Optional output of Check, filled with the set of terms for each language code.
    std::map<std::string, std::set<std::string>> terms;
    EXPECT_EQ(Localization::Check(folder.path(), &terms), std::vector<std::string>{});
    EXPECT_EQ(terms["en"], (std::set<std::string>{"ok", "play"}));
    EXPECT_EQ(terms["fr"], std::set<std::string>{"play"});
    // Check leaves the shared state alone: after the Reset above, still no language is loaded.
    EXPECT_TRUE(Localization::Languages().empty());
}

}  // namespace
}  // namespace vb
