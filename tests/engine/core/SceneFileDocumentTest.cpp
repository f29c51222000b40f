/*
 * Feeds SceneFile::Build values that parse as JSON but have the wrong shape, and checks that each
 * yields no roots and an error that starts with the document name.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "tests/support/EngineFixture.h"

namespace vb::test {
namespace {

class SceneFileDocumentTest : public EngineFixture {};

// Documents that are JSON but not a scene give an error naming the file, never an exception.
TEST_F(SceneFileDocumentTest, JsonThatIsNoSceneIsAnErrorNotAnAbort) {
    struct Case {
        const char* text;
        const char* expected;
    };
    for (const Case& c : {Case{"42", "expected an object"}, Case{"999999999999", "expected an object"}, Case{"[]", "expected an object"},
                          Case{R"({"instanceIds": "yes", "objects": []})", "field 'instanceIds'"}}) {
        SCOPED_TRACE(c.text);
        Scene scratch("(test)");
        std::vector<std::string> errors;
        // Parsing happens before Build is entered, so each text above must be valid JSON for the
        // scene code to be what is tested.
        auto roots = SceneFile::Build(Json::parse(c.text), "doc.json", &scratch, errors);
        EXPECT_TRUE(roots.empty());
        // Fatal, because front() on an empty vector is undefined.
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.front().find(std::string("doc.json: ") + c.expected), std::string::npos) << errors.front();
    }
}

}  // namespace
}  // namespace vb::test
