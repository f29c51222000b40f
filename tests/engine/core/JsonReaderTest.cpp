#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/JsonFile.h"

namespace vb {
namespace {

// The reader builds what the library's own reader builds: order kept, a repeated key keeping its first
// place and its last value, every kind of value; and it refuses what is too deep or malformed.
TEST(JsonReaderTest, BuildsWhatTheLibraryBuildsAndRefusesWhatIsTooDeep) {
    const std::string texts[] = {
        R"({"b": 1, "a": [true, null, -2, 3.5, "x", {"z": {}}], "c": {"k": [[]]}})",
        R"({"k": 1, "j": 2, "k": 3})",
        R"([1, 2, {"a": 1, "a": {"b": 2}}])",
        R"("text")", "12", "[]", "{}",
    };
    for (const std::string& text : texts) {
        Json ours;
        std::string error;
        ASSERT_TRUE(JsonFile::Parse(text, ours, error)) << text << ": " << error;
        EXPECT_EQ(ours.dump(), Json::parse(text).dump()) << text;
    }
    Json doc;
    std::string error;
    EXPECT_FALSE(JsonFile::Parse(std::string(129, '[') + std::string(129, ']'), doc, error));
    EXPECT_EQ(error, "arrays and objects nest more than 128 deep");
    EXPECT_TRUE(JsonFile::Parse(std::string(128, '[') + std::string(128, ']'), doc, error)) << error;
    for (const char* bad : {"{\"a\": }", "[1, 2", "", "{\"a\" 1}", "[1] 2"}) {
        EXPECT_FALSE(JsonFile::Parse(bad, doc, error)) << bad;
        EXPECT_EQ(error, "malformed JSON") << bad;
    }
}

// Objects of many members, with a repeated key among them, keep every member in order; building one of
// 200,000 members is quick (the library's ordered objects look each key up from the start).
TEST(JsonReaderTest, AWideObjectKeepsItsOrderAndItsLastValues) {
    const int members = 200000;
    std::string text = "{";
    for (int i = 0; i < members; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    text += ",\"k5\":\"again\"}";
    Json doc;
    std::string error;
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(JsonFile::Parse(text, doc, error)) << error;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(doc.size(), static_cast<size_t>(members));
    auto it = doc.begin();
    EXPECT_EQ(it.key(), "k0");
    std::advance(it, 5);
    EXPECT_EQ(it.key(), "k5");
    EXPECT_EQ(*it, "again");
    EXPECT_EQ((--doc.end()).key(), "k" + std::to_string(members - 1));
    EXPECT_EQ(doc["k123456"], 123456);
    // Member by member it would take minutes; a generous bound for a loaded machine.
    EXPECT_LT(seconds, 5.0);
}

}  // namespace
}  // namespace vb
