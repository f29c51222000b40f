#include <gtest/gtest.h>

#include <string>

#include "engine/text/Localization.h"
#include "gameflow/tutorial/TutorialLevel.h"

namespace Pellow::test {
namespace {

// Every instruction the tutorial's overlay shows has its text in the shipped terms, so the player never
// reads a raw key.
TEST(TutorialTextsTest, EveryInstructionTheTutorialShowsHasItsText) {
    ASSERT_TRUE(vb::Localization::Load(std::string(VB_SOURCE_DATA_DIR) + "/localization"));
    ASSERT_TRUE(vb::Localization::SetCurrentLanguage("en"));
    for (const char* term : {TutorialLevel::cHoldDownToFlipTerm, TutorialLevel::cKeepHoldingDownTerm,
                             TutorialLevel::cReleaseToDunkTerm}) {
        SCOPED_TRACE(term);
        EXPECT_TRUE(vb::Localization::HasTerm(term));
        std::string shown = vb::Localization::Get(term);
        EXPECT_FALSE(shown.empty());
        EXPECT_NE(shown, term);
    }
}

}  // namespace
}  // namespace Pellow::test
