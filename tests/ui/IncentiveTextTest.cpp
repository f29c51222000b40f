/*
 * Checks the short praise texts shown during play: which widget carries the words, which ones fade
 * or switch off, how large a combo is drawn and how words are picked. Calls go to
 * IncentiveTextManager, and results are read from its widgets by key or from the last scale and
 * text it recorded. The random-word test builds a manager without widgets, so it depends on the
 * recorded text alone.
 */
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/IncentiveText.h"
#include "ui/IncentiveTextManager.h"

namespace Pellow::test {

using IncentiveTextTest = ScreenFixture;

TEST_F(IncentiveTextTest, LatestTextWinsAndAnEmptyCheerLineIsSwitchedOff) {
    IncentiveTextManager* texts = ui->IncentiveTextManager();
    ASSERT_NE(texts, nullptr);
    texts->ShowTextIncentive("+1 flips");
    texts->ShowTextIncentive("+2 flips");
    IncentiveText* flips = texts->Widget("text");
    EXPECT_EQ(flips->LowerText(), "+2 flips");
    EXPECT_TRUE(flips->TextUpper()->gameObject()->activeSelf()) << "a cheer from the list";
    EXPECT_FLOAT_EQ(flips->Alpha(), 1.0f);

    // PERFECT has no cheer line: it is switched off, the lower text still shows; the flip text fades.
    texts->ShowPerfectIncentive();
    IncentiveText* perfect = texts->Widget("fever");
    EXPECT_FALSE(perfect->TextUpper()->gameObject()->activeSelf());
    EXPECT_TRUE(perfect->TextLower()->gameObject()->activeSelf());
    EXPECT_EQ(perfect->TextLower()->text(), "PERFECT!");
    EXPECT_FLOAT_EQ(flips->Alpha(), 0.0f);
    EXPECT_EQ(UISounds::Count("SFX-Perfect"), 1);

    // A dunk flies on its own and leaves the other texts alone.
    texts->ShowDunkIncentive(2);
    EXPECT_FLOAT_EQ(perfect->Alpha(), 0.0f);
    std::string dunk = texts->Widget("dunk")->LowerText();
    EXPECT_TRUE(dunk == "DUNK!" || dunk == "SLAM!");
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(texts->Widget("dunk")->Alpha(), 0.0f) << "bounced in and faded out";
}

TEST_F(IncentiveTextTest, FeverComboScaleAndCheerLists) {
    IncentiveTextManager* texts = ui->IncentiveTextManager();
    // The scale grows with the combo up to 4 and then stays: 9 gives the same 1.4 as 4. The label
    // is not capped, so 9 still reads "x9".
    for (auto [combo, scale] : std::vector<std::pair<int, float>>{{0, 1.0f}, {1, 1.05f}, {3, 1.35f}, {4, 1.4f}, {9, 1.4f}}) {
        texts->ShowFeverIncentiveCombo(combo);
        EXPECT_NEAR(texts->LastScale(), scale, 1e-5f) << combo;
        EXPECT_EQ(texts->Widget("fever")->UpperText(), "x" + std::to_string(combo));
    }
    // With one entry in a list the result is known whatever the pick. Values 2, 4 and 5 reach the
    // first, second and third list, and the word comes back in capitals. Empty lists give an empty
    // string instead of failing.
    IncentiveTexts lists{{"a"}, {"b"}, {"c"}, ""};
    EXPECT_EQ(IncentiveTextManager::GetIncentiveText(2, lists), "A");
    EXPECT_EQ(IncentiveTextManager::GetIncentiveText(4, lists), "B");
    EXPECT_EQ(IncentiveTextManager::GetIncentiveText(5, lists), "C");
    EXPECT_EQ(IncentiveTextManager::GetIncentiveText(5, IncentiveTexts{}), "");
}

TEST_F(IncentiveTextTest, TheDunkWordFollowsTheSeedAndLeavesTheGameRandomnessAlone) {
    // The words of sixteen dunks in a fresh run seeded as given (widgets left out: only the words).
    auto words = [](uint32_t seed) {
        // The seed is set before the manager exists, so whatever it takes from the random state,
        // at creation or at its first dunk, follows from this seed.
        vb::Random::InitState(seed);
        vb::GameObject* go = vb::GameObject::Create("Texts");
        auto* texts = go->AddComponent<IncentiveTextManager>();
        std::string out;
        for (int i = 0; i < 16; ++i) {
            // The state is compared around each dunk, so a single draw from the shared sequence is
            // caught at the dunk that made it.
            vb::RandomState before = vb::Random::State();
            texts->ShowDunkIncentive(1);
            EXPECT_EQ(vb::Random::State(), before) << "the game's own sequence moved";
            out += texts->LastLowerText() == "SLAM!" ? 'S' : texts->LastLowerText() == "DUNK!" ? 'D' : '?';
        }
        // The manager is destroyed at once, so the second run with the same seed starts with a new
        // one and no leftover sequence.
        vb::DestroyImmediate(go);
        return out;
    };
    std::string first = words(7);
    // Equal strings show that the words depend on the seed. The checks below show that they still
    // vary: both words turn up within the sixteen dunks, and '?' would mark a text that is
    // neither.
    EXPECT_EQ(words(7), first);
    EXPECT_NE(first.find('S'), std::string::npos) << first;
    EXPECT_NE(first.find('D'), std::string::npos) << first;
    EXPECT_EQ(first.find('?'), std::string::npos) << first;
}

}  // namespace Pellow::test
