/*
 * Tests Localization, which loads one JSON table per language, looks terms up in the current
 * language, fills placeholders and tells listeners about changes. Its state is static, so the
 * fixture resets it and loads the fixture tables before each test, while the load tests start from
 * Reset and choose their own folder. LogCapture is used to count warnings and errors, since a
 * missing term or a bad table is logged rather than thrown.
 */
#include "engine/text/Localization.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/Log.h"

using namespace vb;
namespace fs = std::filesystem;

namespace {

// VB_TEST_FIXTURES is a path supplied by the build.
const fs::path Tables = fs::path(VB_TEST_FIXTURES) / "localization";

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Localization::Reset();
        ASSERT_TRUE(Localization::Load(Tables));
    }
    void TearDown() override { Localization::Reset(); }
};

}  // namespace

TEST(LocalizationLoadTest, LoadsEveryTable) {
    Localization::Reset();
    LogCapture log;
    ASSERT_TRUE(Localization::Load(Tables));
    EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"de", "en", "fr"}));
    EXPECT_EQ(Localization::CurrentLanguageCode(), "en");
    EXPECT_TRUE(Localization::HasLanguage("de"));
    // Language codes are case-sensitive, like terms.
    EXPECT_FALSE(Localization::HasLanguage("DE"));
    // "faulty" is a folder inside the tables' folder; it is not taken for a language and its
    // broken tables are not read, so the log stays empty.
    EXPECT_FALSE(Localization::HasLanguage("faulty"));
    EXPECT_EQ(log.Entries().size(), 0u);
    Localization::Reset();
}

TEST(LocalizationLoadTest, BadTablesAreReportedWithTheirFileAndSkipped) {
    Localization::Reset();
    LogCapture log;
    ASSERT_TRUE(Localization::Load(Tables / "faulty"));
    EXPECT_EQ(log.Count("broken.json", LogLevel::Error), 1);
    EXPECT_EQ(log.Count("list.json", LogLevel::Error), 1);
    // A term that is not text is reported with its file and left out; the rest of the table stays.
    EXPECT_EQ(log.Count("it.json: term \"coins\"", LogLevel::Error), 1);
    // The total rules out further errors beyond the three matched above.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 3);
    EXPECT_EQ(Localization::Languages(), std::vector<std::string>{"it"});
    // There is no English table here, so the one usable language becomes current.
    EXPECT_EQ(Localization::CurrentLanguageCode(), "it");
    EXPECT_EQ(Localization::Get("play"), "Gioca");
    EXPECT_FALSE(Localization::HasTerm("coins"));
    Localization::Reset();
}

TEST(LocalizationLoadTest, WithoutEnglishTheFirstLanguageIsPickedAndAMissingFolderFails) {
    Localization::Reset();
    fs::path dir = fs::temp_directory_path() / ("vb-localization-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before Load reads it.
    std::ofstream(dir / "pt.json") << R"({"play": "Jogar"})";
    std::ofstream(dir / "es.json") << R"({"play": "Jugar"})";
    ASSERT_TRUE(Localization::Load(dir));
    // "es" is chosen although "pt" was written first: the order of the codes decides, not that of
    // the files' creation.
    EXPECT_EQ(Localization::CurrentLanguageCode(), "es");
    EXPECT_EQ(Localization::Get("play"), "Jugar");

    // Reloading keeps a language that is still there, and drops tables that are gone.
    ASSERT_TRUE(Localization::SetCurrentLanguage("pt"));
    fs::remove(dir / "es.json");
    ASSERT_TRUE(Localization::Load(dir));
    EXPECT_EQ(Localization::CurrentLanguageCode(), "pt");
    EXPECT_EQ(Localization::Languages(), std::vector<std::string>{"pt"});
    // Removing the folder sets up the failing Load that follows.
    fs::remove_all(dir);

    LogCapture log;
    EXPECT_FALSE(Localization::Load(dir));
    EXPECT_EQ(log.Count(dir.string(), LogLevel::Error), 1);
    Localization::Reset();
}

TEST_F(LocalizationTest, GetTranslatesInTheCurrentLanguage) {
    struct Case {
        const char* code;
        const char* term;
        const char* text;
    };
    // "play" and "Play" are separate terms with different texts. Get returns placeholders such as
    // {0} untouched; only Format fills them.
    const Case cases[] = {
        {"en", "play", "Play"},    {"en", "Play", "PLAY!"},      {"de", "play", "Spielen"},
        {"de", "coins", "{0} Münzen"}, {"fr", "level_n", "Niveau {0}"}, {"fr", "coins", "{0} pièces"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Localization::SetCurrentLanguage(c.code));
        EXPECT_EQ(Localization::CurrentLanguageCode(), c.code);
        EXPECT_EQ(Localization::Get(c.term), c.text) << c.code << " " << c.term;
        EXPECT_TRUE(Localization::HasTerm(c.term));
    }
}

TEST_F(LocalizationTest, AnUnknownLanguageIsRefusedWithAWarning) {
    ASSERT_TRUE(Localization::SetCurrentLanguage("de"));
    LogCapture log;
    EXPECT_FALSE(Localization::SetCurrentLanguage("xx"));
    EXPECT_FALSE(Localization::SetCurrentLanguage("DE"));
    EXPECT_EQ(log.Count("\"xx\"", LogLevel::Warning), 1);
    EXPECT_EQ(log.Count("\"DE\"", LogLevel::Warning), 1);
    // A refused code leaves both the current language and its texts as they were.
    EXPECT_EQ(Localization::CurrentLanguageCode(), "de");
    EXPECT_EQ(Localization::Get("play"), "Spielen");
}

TEST_F(LocalizationTest, AMissingTermGivesTheTermAndWarnsOncePerLanguage) {
    LogCapture log;
    // Five lookups give one warning, so a term asked for again and again does not flood the log.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Localization::Get("settings_title"), "settings_title");
    EXPECT_EQ(log.Count("settings_title", LogLevel::Warning), 1);
    EXPECT_EQ(Localization::Get("PLAY"), "PLAY");  // terms are case-sensitive
    EXPECT_EQ(log.Count("\"PLAY\"", LogLevel::Warning), 1);

    // "Play" exists in English only.
    EXPECT_EQ(Localization::Get("Play"), "PLAY!");
    ASSERT_TRUE(Localization::SetCurrentLanguage("de"));
    // German lacks the term, and the result is the term itself, not the English "PLAY!". There is
    // no fallback to another language.
    EXPECT_EQ(Localization::Get("Play"), "Play");
    EXPECT_EQ(Localization::Get("Play"), "Play");
    EXPECT_EQ(Localization::Get("settings_title"), "settings_title");
    EXPECT_EQ(log.Count("\"Play\"", LogLevel::Warning), 1);
    // The warning is remembered per language, so the same term warns again after the switch to
    // German.
    EXPECT_EQ(log.Count("settings_title", LogLevel::Warning), 2);
    // The four are settings_title and PLAY in English, then Play and settings_title in German.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 4);
}

TEST_F(LocalizationTest, FormatTranslatesThenFillsIn) {
    EXPECT_EQ(Localization::Format("greeting", "Ada", 12), "Hello, Ada! You have 12 coins.");
    EXPECT_EQ(Localization::Format("level_n", 3), "Level 3");
    ASSERT_TRUE(Localization::SetCurrentLanguage("de"));
    // Arguments may be of mixed types; the order in the pattern is up to each language's table.
    EXPECT_EQ(Localization::Format("greeting", std::string("Bea"), -4), "Hallo, Bea! Du hast -4 Münzen.");
    EXPECT_EQ(Localization::Format("coins", 2.5f), "2.5 Münzen");
}

TEST(LocalizationFormatTest, FillsPlaceholdersByIndex) {
    struct Case {
        const char* pattern;
        std::vector<std::string> args;
        const char* text;
    };
    // An index without an argument, or braces without a valid index, stay as written. Doubled
    // braces stand for single ones, so "{{0}}" becomes "{0}" and is not filled in. Indexes may
    // have several digits, as {10} shows.
    const Case cases[] = {
        {"{1} before {0}", {"a", "b"}, "b before a"},
        {"{0}{0}{0}", {"x"}, "xxx"},
        {"no placeholders", {"x"}, "no placeholders"},
        {"{0} and {2}", {"a", "b"}, "a and {2}"},
        {"{{0}} is {0}", {"zero"}, "{0} is zero"},
        {"{} {x} {-1} {0", {"a"}, "{} {x} {-1} {0"},
        {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
        // Arguments go in as they are, even when they look like placeholders.
        {"{0} {1}", {"{1}", "x"}, "{1} x"},
        {"", {}, ""},
    };
    // FormatText works on the pattern it is given, so this test needs no tables loaded.
    for (const Case& c : cases) EXPECT_EQ(Localization::FormatText(c.pattern, c.args), c.text) << c.pattern;
}

TEST_F(LocalizationTest, NumbersPrintAsPeopleWriteThem) {
    struct Case {
        std::string text, expected;
    };
    // Floats print in short form: 0.1f is not widened to 0.10000000149, 1e8f has no exponent and
    // -2.0f has no decimals. A char prints as a letter and a bool as a word, not as 120 and 1.
    const Case cases[] = {
        {Localization::Format("level_n", 0.1f), "Level 0.1"},
        {Localization::Format("level_n", 1e8f), "Level 100000000"},
        {Localization::Format("level_n", -2.0f), "Level -2"},
        {Localization::Format("level_n", 0.3), "Level 0.3"},
        {Localization::Format("level_n", int64_t{9'000'000'000}), "Level 9000000000"},
        {Localization::Format("level_n", 7u), "Level 7"},
        {Localization::Format("greeting", 'x', true), "Hello, x! You have true coins."},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST_F(LocalizationTest, ListenersHearLanguageChangesUntilRemoved) {
    int calls = 0;
    std::string seen;
    // The listener looks a term up itself, which records what language was in force at the moment
    // of the call.
    int id = Localization::AddLanguageChangedListener([&] {
        ++calls;
        seen = Localization::Get("play");
    });
    ASSERT_TRUE(Localization::SetCurrentLanguage("de"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, "Spielen");  // the new language is in place when listeners run
    // Setting the language that is already current succeeds but is not a change, so nobody is
    // called.
    ASSERT_TRUE(Localization::SetCurrentLanguage("de"));
    EXPECT_EQ(calls, 1);
    {
        // Collects the warning that the refused language causes.
        LogCapture quiet;
        EXPECT_FALSE(Localization::SetCurrentLanguage("xx"));
    }
    EXPECT_EQ(calls, 1);
    // Reloading may change every text.
    ASSERT_TRUE(Localization::Load(Tables));
    EXPECT_EQ(calls, 2);

    Localization::RemoveLanguageChangedListener(id);
    ASSERT_TRUE(Localization::SetCurrentLanguage("en"));
    EXPECT_EQ(calls, 2);
}

TEST_F(LocalizationTest, AListenerMayRemoveItselfWhileCalled) {
    int first = 0, second = 0;
    // Declared before the listener so that the lambda can refer to it. The real id is assigned
    // when Add returns, before the first language change calls the listener.
    int id = 0;
    id = Localization::AddLanguageChangedListener([&] {
        ++first;
        Localization::RemoveLanguageChangedListener(id);
    });
    Localization::AddLanguageChangedListener([&] { ++second; });
    ASSERT_TRUE(Localization::SetCurrentLanguage("de"));
    ASSERT_TRUE(Localization::SetCurrentLanguage("fr"));
    EXPECT_EQ(first, 1);
    // The second listener hears both changes, so removing the first one during the call neither
    // skips nor repeats its neighbour.
    EXPECT_EQ(second, 2);
}
