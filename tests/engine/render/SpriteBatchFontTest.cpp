#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture2D.h"

namespace vb::test {
namespace {

TEST(SpriteBatchTest, DrawOrderIsByOrderThenSubmission) {
    SpriteBatch batch;
    batch.Draw(nullptr, Rect(0, 0, 1, 1), Rect(0, 0, 1, 1), Color::white(), 5);   // 0
    batch.Draw(nullptr, Rect(1, 0, 1, 1), Rect(0, 0, 1, 1), Color::white(), -1);  // 1
    batch.Draw(nullptr, Rect(2, 0, 1, 1), Rect(0, 0, 1, 1), Color::white(), 5);   // 2
    batch.Draw(nullptr, Rect(3, 0, 1, 1), Rect(0, 0, 1, 1), Color::white(), 0);   // 3
    EXPECT_EQ(batch.DrawOrder(), (std::vector<size_t>{1, 3, 0, 2}));
}

// The interface alternates textures (panels, text, icons): a quad joins the latest run of its
// texture when nothing drawn since overlaps it, so the picture stays and the draws are fewer; a quad
// that something in between overlaps keeps its place, and a fully transparent one is left out.
TEST(SpriteBatchTest, QuadsJoinEarlierRunsOfTheirTextureOnlyOverNothingDrawnBetween) {
    Texture2D a(4, 4), b(4, 4);
    SpriteBatch batch;
    batch.Draw(&a, Rect(0, 0, 10, 10));                                              // 0
    batch.Draw(&b, Rect(20, 0, 10, 10));                                             // 1
    batch.Draw(&a, Rect(40, 0, 10, 10));                                             // 2: joins 0
    batch.Draw(&b, Rect(0, 5, 10, 10));                                              // 3: over 0 and 2's run
    batch.Draw(&a, Rect(5, 8, 10, 10));                                              // 4: over 3, stays after it
    batch.Draw(&a, Rect(60, 0, 10, 10), Rect(0, 0, 1, 1), Color(1, 1, 1, 0));        // 5: invisible
    EXPECT_EQ(batch.DrawOrder(), (std::vector<size_t>{0, 2, 1, 3, 4}));
    auto runs = [&] {
        int n = 0;
        const Texture* last = nullptr;
        for (size_t i : batch.DrawOrder()) {
            if (batch.items()[i].texture != last || n == 0) ++n;
            last = batch.items()[i].texture;
        }
        return n;
    };
    EXPECT_EQ(runs(), 3) << "a, b, a";
    SpriteBatch::SetJoinsRuns(false);
    EXPECT_EQ(batch.DrawOrder(), (std::vector<size_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(runs(), 5);
    SpriteBatch::SetJoinsRuns(true);
}

TEST(SpriteBatchTest, NestedClipsIntersectAndEmptyClipsDropQuads) {
    SpriteBatch batch;
    batch.PushClip(Rect(0, 0, 100, 100));
    batch.PushClip(Rect(50, 20, 100, 10));
    batch.Draw(nullptr, Rect(0, 0, 200, 200));
    batch.PopClip();
    batch.Draw(nullptr, Rect(0, 0, 200, 200));
    batch.PushClip(Rect(500, 500, 10, 10));  // outside the outer clip: nothing survives
    batch.Draw(nullptr, Rect(0, 0, 200, 200));
    batch.PopClip();
    batch.PopClip();
    batch.Draw(nullptr, Rect(0, 0, 200, 200));
    ASSERT_EQ(batch.quadCount(), 3u);
    EXPECT_EQ(batch.items()[0].clip, Rect(50, 20, 50, 10));
    EXPECT_EQ(batch.items()[1].clip, Rect(0, 0, 100, 100));
    EXPECT_FALSE(batch.items()[2].clipped);
}

TEST(SpriteBatchTest, RectQuadsShowTheTopOfTheTextureAtTheTop) {
    SpriteQuad q = SpriteQuad::FromRect(Rect(10, 20, 30, 40), Rect(0.5f, 0, 0.5f, 0.25f), Color::red());
    EXPECT_EQ(q.corners[0], Vector2(10, 20));
    EXPECT_EQ(q.corners[2], Vector2(40, 60));
    EXPECT_EQ(q.uvs[0], Vector2(0.5f, 0.25f));  // top-left of the screen rect: top of the uv rect
    EXPECT_EQ(q.uvs[2], Vector2(1.0f, 0.0f));
    EXPECT_EQ(q.colors[3], Color::red());
}

TEST(FontTest, MeasuresAndLaysOutText) {
    auto font = Font::Default(32);
    ASSERT_TRUE(font);
    EXPECT_NEAR(font->ascent() + font->descent(), 32.0f, 0.5f);
    EXPECT_GE(font->lineHeight(), 32.0f);
    float w = font->MeasureWidth("Hello");
    EXPECT_GT(w, 50);
    EXPECT_LT(w, 110);
    Vector2 two = font->MeasureText("Hello\nHi");
    EXPECT_FLOAT_EQ(two.x, w);
    EXPECT_FLOAT_EQ(two.y, 2 * font->lineHeight());
    // Spaces advance but draw nothing; the second line starts one line lower at the left.
    auto quads = font->LayoutText("A B\nC", {100, 50});
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[2].codepoint, 'C');
    EXPECT_NEAR(quads[2].rect.x, 100, 3);
    EXPECT_GT(quads[2].rect.y, quads[0].rect.y + font->lineHeight() - 2);
    EXPECT_GT(quads[1].rect.x, quads[0].rect.xMax());
    // Capitals sit on the baseline: their bottom is ascent below the top of the line.
    EXPECT_NEAR(quads[0].rect.yMax(), 50 + font->ascent(), 1.5f);
    // The atlas holds coverage where the layout points.
    const Rect& uv = quads[0].uv;
    auto& atlas = *font->atlas();
    float most = 0;
    for (int y = static_cast<int>(uv.y * atlas.height()); y < static_cast<int>(uv.yMax() * atlas.height()); ++y)
        for (int x = static_cast<int>(uv.x * atlas.width()); x < static_cast<int>(uv.xMax() * atlas.width()); ++x)
            most = std::max(most, atlas.GetPixel(x, y).a);
    EXPECT_GT(most, 0.9f);
}

TEST(FontTest, DecodesUtf8AndFallsBackForMissingGlyphs) {
    auto font = Font::Default(20);
    ASSERT_TRUE(font);
    std::string text = "\xC3\xA9\xD0\x96\xE2\x82\xAC";  // é Ж €
    size_t i = 0;
    EXPECT_EQ(Font::NextCodepoint(text, i), 0xE9u);
    EXPECT_EQ(Font::NextCodepoint(text, i), 0x416u);
    EXPECT_EQ(Font::NextCodepoint(text, i), 0x20ACu);
    EXPECT_EQ(i, text.size());
    std::string broken = "\xE2\x82";  // cut short
    i = 0;
    EXPECT_EQ(Font::NextCodepoint(broken, i), 0xFFFDu);
    EXPECT_TRUE(font->HasGlyph(0x416));
    EXPECT_FALSE(font->HasGlyph(0x4E2D));  // CJK is not in the atlas: drawn as '?'
    EXPECT_FLOAT_EQ(font->MeasureWidth("\xE4\xB8\xAD"), font->MeasureWidth("?"));
}

// Widths come from kerning pairs kept once looked up; measuring must give the same whatever was
// measured before, and measuring in pieces from a pen the same as measuring the whole.
TEST(FontTest, MeasuringInPiecesOrAfterOtherTextsGivesTheSameWidths) {
    const std::string path = std::string(VB_SOURCE_DATA_DIR) + "/fonts/DejaVuSans.ttf";
    const std::vector<std::string> texts = {
        "AVATAR Tower", "VA To. Yo LT", "Wave, \xC3\x9Dou \xC5\xBD\xC3\x85", "\xD0\x96\xD1\x83\xD0\xBA \xE2\x82\xAC" "5",
        "x\xE4\xB8\xADy?A",  // a character the font lacks, kerned as itself, drawn as '?'
        "cut \xE2\x82",        // a broken character at the end
    };
    auto warm = Font::Load(path, 16);
    ASSERT_TRUE(warm);
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) warm->MeasureWidth(*it);
    for (const std::string& text : texts) {
        auto fresh = Font::Load(path, 16);
        ASSERT_TRUE(fresh);
        const float whole = fresh->MeasureWidth(text);
        EXPECT_EQ(fresh->MeasureWidth(text), whole) << text;
        EXPECT_EQ(warm->MeasureWidth(text), whole) << text;
        for (size_t cut = 0; cut <= text.size(); ++cut) {
            if (cut < text.size() && (static_cast<uint8_t>(text[cut]) & 0xC0) == 0x80) continue;
            Font::Pen pen;
            warm->Advance(pen, std::string_view(text).substr(0, cut));
            warm->Advance(pen, std::string_view(text).substr(cut));
            EXPECT_EQ(pen.x, whole) << text << " cut at " << cut;
        }
    }
    // Kerning is applied, in the order of the pair.
    EXPECT_LT(warm->MeasureWidth("AV"), warm->MeasureWidth("A") + warm->MeasureWidth("V") - 0.3f);
    EXPECT_LT(warm->MeasureWidth("To"), warm->MeasureWidth("oT") - 0.3f);
}

// Measuring needs no pixels: the metrics-only font rasterises no atlas and measures exactly as the
// drawing font of its size.
TEST(FontTest, MetricsOnlyFontMeasuresAsTheDrawingFont) {
    for (float size : {16.0f, 64.0f}) {
        auto drawn = Font::Default(size);
        auto metrics = Font::DefaultMetrics(size);
        ASSERT_TRUE(drawn && metrics);
        EXPECT_EQ(metrics->atlas(), nullptr);
        EXPECT_TRUE(metrics->LayoutText("Dunk", {0, 0}).empty());
        EXPECT_EQ(metrics->ascent(), drawn->ascent());
        EXPECT_EQ(metrics->descent(), drawn->descent());
        EXPECT_EQ(metrics->lineHeight(), drawn->lineHeight());
        for (const char* text : {"The quick brown fox, 42 AV To.", "\xC5\xBD\xC3\xA5 \xD0\x96\xCE\xA9 \xE2\x82\xAC", "\xE4\xB8\xAD?",
                                 "\xC2\xA0 \xE2\x80\x94"}) {
            EXPECT_EQ(metrics->MeasureWidth(text), drawn->MeasureWidth(text)) << text << " at " << size;
        }
        for (uint32_t cp : {32u, 65u, 160u, 0x416u, 0x20ACu, 0x4E2Du}) EXPECT_EQ(metrics->HasGlyph(cp), drawn->HasGlyph(cp)) << cp;
    }
}

}  // namespace
}  // namespace vb::test

namespace vb::test {
namespace {

// Text whose size animates asks for a new pixel size every frame; the atlases it gets stay few and
// small, and drawing at a scale puts the glyphs exactly where the text's own size would.
TEST(FontTest, AnimatedSizesShareAFewAtlasesAndScaleTheirGlyphs) {
    std::set<const Font*> atlases;
    for (float size = 6; size <= 240; size += 0.37f) {
        auto font = Font::Default(size);
        ASSERT_TRUE(font);
        atlases.insert(font.get());
        EXPECT_GE(font->pixelHeight(), std::min(size, 64.0f)) << size;
        EXPECT_LE(font->pixelHeight(), 64.0f);
    }
    EXPECT_LE(atlases.size(), 9u);

    auto font = Font::Default(32);
    SpriteBatch plain, scaled;
    font->DrawText(plain, "Hi", {10, 100}, Color::white());
    font->DrawText(scaled, "Hi", {10, 100}, Color::white(), 0, 2.5f);
    ASSERT_EQ(plain.items().size(), scaled.items().size());
    ASSERT_FALSE(plain.items().empty());
    for (size_t i = 0; i < plain.items().size(); ++i)
        for (int k = 0; k < 4; ++k) {
            const Vector2& a = plain.items()[i].quad.corners[k];
            const Vector2& b = scaled.items()[i].quad.corners[k];
            EXPECT_NEAR(b.x - 10, (a.x - 10) * 2.5f, 1e-3f);
            EXPECT_NEAR(b.y - 100, (a.y - 100) * 2.5f, 1e-3f);
        }
}

}  // namespace
}  // namespace vb::test
