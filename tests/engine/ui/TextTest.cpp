/*
 * Covers the path from a string to drawn lines, plus labels, typed input and radial image fill.
 * TextLayout::Parse turns a string into styled runs, and TextLayout::Layout breaks those into
 * lines of spans, measured with the font from Text::MeasureFont. The Text tests then compare what
 * the component shows or reports with a layout made on the spot by LayoutAt. Expected widths and
 * heights are mostly derived from measured ones, not written as fixed pixels. Localization keeps
 * its language for the whole process, so the test that loads it must reset it at the end.
 */
#include <filesystem>

#include "engine/render/Font.h"
#include "engine/text/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace vb;
using namespace vb::test;

// Markup that cannot be honoured stays in the text as written: an unknown tag, a stray closing
// tag, a colour that does not parse or a bracket that is never closed each leave one plain run. In
// the table, runs and bold are parallel lists, so each row needs one flag per run.
TEST(TextLayoutTest, RichTextSubsetBecomesStyledRuns) {
    struct Case {
        const char* text;
        std::vector<std::string> runs;
        std::vector<bool> bold;
    } cases[] = {
        {"plain", {"plain"}, {false}},
        {"a <b>bold</b> word", {"a ", "bold", " word"}, {false, true, false}},
        {"<color=#ff0000>red</color> and <size=30>big</size>", {"red", " and ", "big"}, {false, false, false}},
        {"<b>nested <color=#00ff00>green</color></b>!", {"nested ", "green", "!"}, {true, true, false}},
        {"not a <tag> and a </b> stray", {"not a <tag> and a </b> stray"}, {false}},
        {"<color=nonsense>x</color>", {"<color=nonsense>x</color>"}, {false}},
        {"cut <b", {"cut <b"}, {false}},
    };
    for (const Case& c : cases) {
        // 20 is the size of text outside any size tag; true turns tag parsing on.
        auto runs = TextLayout::Parse(c.text, 20, true);
        // Has to stop the test on a mismatch, because the loop below indexes the expected lists by
        // the parsed count.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i]) << c.text;
            EXPECT_EQ(runs[i].style.bold, c.bold[i]) << c.text;
        }
    }
    // Two extra hex digits give the alpha: 80 is 128, so 128/255, about 0.5. Six digits leave it
    // out.
    auto coloured = TextLayout::Parse("<color=#ff000080>r</color><size=30>b</size>", 20, true);
    EXPECT_TRUE(coloured[0].style.hasColor);
    EXPECT_EQ(coloured[0].style.color, Color(1, 0, 0, 128 / 255.0f));
    EXPECT_FLOAT_EQ(coloured[1].style.size, 30);
    EXPECT_EQ(TextLayout::Parse("<b>x</b>", 20, false)[0].text, "<b>x</b>");
    // Colours by name, as log lines write them.
    auto named = TextLayout::Parse("<color=yellow>careful</color><color=nosuch>x</color>", 20, true);
    ASSERT_FALSE(named.empty());
    EXPECT_TRUE(named[0].style.hasColor);
    EXPECT_EQ(named[0].style.color, Color(1, 1, 0, 1));
    EXPECT_EQ(named[0].text, "careful");
    // back() is used so that the check does not depend on how many runs the rejected tag leaves
    // behind.
    EXPECT_FALSE(named.back().style.hasColor) << "an unknown name is no colour";
}

TEST(TextLayoutTest, WrapsAtWordsAndBreaksOverlongWords) {
    const Font& f = Text::MeasureFont();
    auto runs = TextLayout::Parse("one two three four", 20, true);
    // A wrap width of 0 means no wrapping, so this single line gives the full width that the later
    // limits are fractions of.
    auto unwrapped = TextLayout::Layout(runs, 0, 1, f);
    ASSERT_EQ(unwrapped.lines.size(), 1u);
    float full = unwrapped.width;
    // Room for a little over half: two lines, no line starting or ending with a space.
    auto wrapped = TextLayout::Layout(runs, full * 0.6f, 1, f);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    // The space at the break belongs to neither line; kept, it would show up here as "one two " or
    // " three four".
    EXPECT_EQ(wrapped.lines[0].spans[0].text, "one two");
    EXPECT_EQ(wrapped.lines[1].spans[0].text, "three four");
    EXPECT_LE(wrapped.width, full * 0.6f);
    EXPECT_NEAR(wrapped.height, 2 * unwrapped.height, 1e-3f);
    // The full width spans 18 characters, so a tenth of it holds roughly two letters. A ten-letter
    // word without spaces must then be cut inside the word, and each piece must still respect the
    // limit.
    auto broken = TextLayout::Layout(TextLayout::Parse("abcdefghij", 20, true), full * 0.1f, 1, f);
    EXPECT_GT(broken.lines.size(), 2u);
    for (auto& l : broken.lines) EXPECT_LE(l.width, full * 0.1f + 0.01f);
    // Explicit line breaks, and a bigger run making its line taller.
    auto mixed = TextLayout::Layout(TextLayout::Parse("a\n<size=40>B</size>", 20, true), 0, 1, f);
    ASSERT_EQ(mixed.lines.size(), 2u);
    EXPECT_NEAR(mixed.lines[1].height, 2 * mixed.lines[0].height, 1e-3f);
}

// Spans grow word by word; each one's width is still its whole text measured at its size, and the
// lines follow from them.
TEST(TextLayoutTest, SpanWidthsAreTheirTextsMeasured) {
    const Font& f = Text::MeasureFont();
    // Holds letter pairs that fonts often kern (AV, To, Yo), multi-byte characters, repeated
    // spaces and size changes. With kerning, widths added up piece by piece can differ from the
    // whole text measured at once.
    const std::string text =
        "AVAST, To. <b>Wave</b> your <size=30>LT</size> flags\nYo-yo \xD0\x96\xD1\x83\xD0\xBA  and   more words "
        "that <color=#ff0000>wrap</color> over several lines Tokyo";
    // Even at 0, without wrapping, the explicit break gives two lines, so the count check below
    // holds for each width.
    for (float wrap : {0.0f, 90.0f, 160.0f, 400.0f}) {
        auto layout = TextLayout::Layout(TextLayout::Parse(text, 20, true), wrap, 1, f);
        ASSERT_GT(layout.lines.size(), 1u);
        for (const auto& line : layout.lines) {
            float x = 0;
            for (const auto& span : line.spans) {
                // Exact float equality: a span must start at precisely the sum the previous one
                // ended on, so a different order of additions in the layout can fail here.
                EXPECT_EQ(span.x, x) << span.text;
                // MeasureWidth answers at the font's own pixel height, so the result is scaled by
                // the span's size; a size of half that height gives half the width.
                EXPECT_EQ(span.width, f.MeasureWidth(span.text) * span.style.size / f.pixelHeight()) << span.text;
                x = span.x + span.width;
            }
            EXPECT_EQ(line.width, x);
        }
    }
}

using TextComponentTest = UiFixture;

TEST_F(TextComponentTest, BestFitPicksTheLargestSizeThatFits) {
    GameObject* canvas = MakeCanvas();
    RectTransform* rt = MakeBox("Label", canvas, {0, 0}, {300, 60});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->SetText("A rather long title for the box");
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextRange(10, 80);
    int size = text->ResolvedFontSize();
    // Strictly inside the range: the search did not merely stop at a bound, and size + 1 is still
    // a permitted size for the comparison below.
    EXPECT_GT(size, 10);
    EXPECT_LT(size, 80);
    auto fits = text->LayoutAt(size);
    auto tooBig = text->LayoutAt(size + 1);
    EXPECT_LE(fits.height, 60.01f);
    EXPECT_TRUE(tooBig.height > 60.01f || tooBig.width > 300.01f);
    // Shorter text fits larger; truncation drops the lines that do not fit.
    text->SetText("Hi");
    EXPECT_GT(text->ResolvedFontSize(), size);
    // Best fit has to be off, or the chosen size instead of 20 would decide the line height used
    // in the count.
    text->SetResizeTextForBestFit(false);
    text->SetFontSize(20);
    text->SetText("one\ntwo\nthree\nfour\nfive");
    // The cast rounds down, as a line that fits only partly is dropped: a height of 25 would give
    // 60 / 25 = 2.4, so 2 lines. LayoutAt is not cut to the box.
    EXPECT_EQ(text->VisibleLayout().lines.size(), static_cast<size_t>(60 / text->LayoutAt(20).lines[0].height));
}

// The lines drawn are kept between frames: each change to the text, its settings or its rectangle
// (here through the parent) must give the lines a fresh layout gives.
TEST_F(TextComponentTest, KeptLinesFollowEveryChange) {
    GameObject* canvas = MakeCanvas();
    // Tall enough to show all the lines. VisibleLayout drops lines that do not fit and LayoutAt
    // does not, so a low panel would make their counts differ.
    RectTransform* panel = MakeBox("Panel", canvas, {0, 0}, {400, 1000});
    // Anchored to opposite corners with no size of its own, the label takes the panel's size;
    // narrowing the panel changes no value on the label itself.
    RectTransform* rt = MakeRect("Label", panel->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->SetFontSize(30);
    text->SetText("one two three four five six seven eight nine ten");
    auto expectFresh = [&](const char* after) -> size_t {
        auto fresh = text->LayoutAt(text->ResolvedFontSize());
        auto kept = text->VisibleLayout();
        EXPECT_EQ(kept.lines.size(), fresh.lines.size()) << after;
        EXPECT_FLOAT_EQ(kept.width, fresh.width) << after;
        EXPECT_FLOAT_EQ(text->preferredHeight(), text->LayoutAt(text->fontSize()).height) << after;
        return kept.lines.size();
    };
    // Reading the lines after each step matters: stale lines can only be noticed if an earlier
    // read had them stored.
    size_t wide = expectFresh("first layout");
    panel->SetSizeDelta({200, 1000});
    EXPECT_GT(expectFresh("the parent narrowed"), wide);
    text->SetText("one");
    EXPECT_EQ(expectFresh("shorter text"), 1u);
    float oneWidth = text->preferredWidth();
    text->SetFontSize(60);
    expectFresh("larger size");
    EXPECT_GT(text->preferredWidth(), oneWidth);
    text->SetText("one two three four five six seven eight nine ten");
    text->SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    EXPECT_EQ(expectFresh("no wrapping"), 1u);
    text->SetLineSpacing(2.0f);
    expectFresh("line spacing");
    text->SetSupportRichText(false);
    text->SetText("<b>bold</b>");
    expectFresh("rich text off");
    EXPECT_EQ(text->VisibleLayout().lines[0].spans[0].text, "<b>bold</b>");
}

TEST_F(TextComponentTest, LocalizedTextFollowsTheLanguage) {
    ASSERT_TRUE(Localization::Load(FixturePath("localization")));
    ASSERT_TRUE(Localization::SetCurrentLanguage("en"));
    GameObject* canvas = MakeCanvas();
    RectTransform* rt = MakeBox("Label", canvas, {0, 0}, {300, 60});
    auto* text = rt->gameObject()->AddComponent<Text>();
    auto* term = rt->gameObject()->AddComponent<LocalizedText>();
    term->SetTerm("play");
    EXPECT_EQ(text->text(), "Play");
    Localization::SetCurrentLanguage("de");
    // No frame is stepped in between, so the label must be right as soon as the language call
    // returns.
    EXPECT_EQ(text->text(), "Spielen");
    // A hidden label does not follow; it catches up when shown again.
    rt->gameObject()->SetActive(false);
    Localization::SetCurrentLanguage("en");
    EXPECT_EQ(text->text(), "Spielen");
    rt->gameObject()->SetActive(true);
    EXPECT_EQ(text->text(), "Play");
    Localization::Reset();
}

TEST_F(TextComponentTest, InputFieldTakesTypingWithinItsRules) {
    GameObject* canvas = MakeCanvas();
    RectTransform* rt = MakeBox("Field", canvas, {0, 0}, {400, 80});
    rt->gameObject()->AddComponent<Image>();
    auto* field = rt->gameObject()->AddComponent<InputField>();
    RectTransform* labelRect = MakeRect("Text", rt->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* label = labelRect->gameObject()->AddComponent<Text>();
    // The label covers the whole field, so it must let the tap through to the field.
    label->SetRaycastTarget(false);
    field->SetTextComponent(label);
    field->SetContentType(InputField::ContentType::IntegerNumber);
    field->SetCharacterLimit(4);
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

    auto type = [](const std::string& s) {
        InputEvent e;
        e.type = InputEvent::Type::Text;
        e.text = s;
        Input::QueueEvent(e);
        Engine::Step();
    };
    auto key = [](KeyCode k) {
        InputEvent e;
        e.type = InputEvent::Type::KeyDown;
        e.key = k;
        Input::QueueEvent(e);
        e.type = InputEvent::Type::KeyUp;
        Input::QueueEvent(e);
        Engine::StepFrames(2);
    };
    type("12");  // not focused: ignored
    EXPECT_EQ(field->text(), "");
    Tap({540, 960});
    ASSERT_TRUE(field->isFocused());
    // Traced: "-" and 1 are taken, a is dropped, 2 is taken, b dropped, 3 taken. The sign counts
    // towards the limit of 4, so the remaining digits are refused.
    type("-1a2b3c45");
    EXPECT_EQ(field->text(), "-123");
    EXPECT_EQ(label->text(), "-123");
    key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "-12");
    key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"-12"}));
    // Tapping elsewhere also ends an edit.
    Tap({540, 960});
    // Focusing again keeps the earlier text and types at its end, giving "-129".
    type("9");
    Tap({100, 100});
    EXPECT_EQ(ended, (std::vector<std::string>{"-12", "-129"}));
}

TEST(ImageTest, RadialFillCoversTheSweptShareOfTheRectangle) {
    auto area = [](const std::vector<Vector2>& t) {
        float a = 0;
        // Each three points form a triangle. The absolute value makes the sum independent of
        // winding, and i + 2 < size avoids unsigned wrap-around on an empty list.
        for (size_t i = 0; i + 2 < t.size(); i += 3)
            a += std::fabs((t[i + 1].x - t[i].x) * (t[i + 2].y - t[i].y) - (t[i + 2].x - t[i].x) * (t[i + 1].y - t[i].y)) / 2;
        return a;
    };
    Rect r{0, 0, 200, 100};
    EXPECT_NEAR(area(Image::RadialFan(r, 1.0f, 2, true)), 20000, 0.5f);
    EXPECT_NEAR(area(Image::RadialFan(r, 0.5f, 2, true)), 10000, 0.5f);
    EXPECT_TRUE(Image::RadialFan(r, 0.0f, 2, true).empty());
    // A quarter clockwise from the top covers the upper-right quarter: every point has x >= centre.
    auto quarter = Image::RadialFan(r, 0.25f, 2, true);
    // The quarter's edges lie on the rectangle's centre lines, so its area is exactly 200 * 100 /
    // 4.
    EXPECT_NEAR(area(quarter), 5000, 0.5f);
    for (Vector2 p : quarter) EXPECT_GE(p.x, 100 - 1e-3f);
    for (Vector2 p : Image::RadialFan(r, 0.25f, 2, false)) EXPECT_LE(p.x, 100 + 1e-3f);
}
