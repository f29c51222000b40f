/*
 * Checks that a text font joined with an emoji fallback face finds, measures and draws emoji, and
 * that an unusable fallback leaves the text font as it was. Each test loads a drawing font and a
 * metrics-only one for the same size and compares their widths exactly, since a layout measured
 * with one has to fit what the other draws. Glyph quads from LayoutText are checked against
 * reference glyphs of the same font: "H" for scale and "?" for the substitute a missing character
 * gets. Tests that read a font's atlas hold an OwnTextures while they load, because the
 * shared-atlas switch is global state.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Texture2D.h"

namespace vb::test {
namespace {

const std::string kDejaVu = std::string(VB_SOURCE_DATA_DIR) + "/fonts/DejaVuSans.ttf";
const std::string kEmoji = std::string(VB_SOURCE_DATA_DIR) + "/fonts/VelbrookEmoji.ttf";

// Encodes one code point as UTF-8, so the tests can list emoji as numbers and still pass strings.
// The lead byte carries the length mark and the top bits, and each later byte carries six bits
// under 0x80. For 0x1F4AA the last branch gives F0, 9F (0x1F), 92 (0x12), AA (0x2A), the same
// bytes the notice test spells out by hand.
std::string Utf8(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | cp >> 6);
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | cp >> 12);
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | cp >> 18);
        s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// The most coverage in the atlas under a glyph quad.
float MostCoverage(const Font& font, const GlyphQuad& q) {
    const Texture2D& atlas = *font.atlas();
    float most = 0;
    // The uv box is in fractions of the atlas, so multiplying by its size gives texels, with the
    // far edge left out. A quad with an empty box visits no texel and returns 0, which fails the
    // caller's coverage check.
    for (int y = static_cast<int>(q.uv.y * atlas.height()); y < static_cast<int>(q.uv.yMax() * atlas.height()); ++y)
        for (int x = static_cast<int>(q.uv.x * atlas.width()); x < static_cast<int>(q.uv.xMax() * atlas.width()); ++x)
            most = std::max(most, atlas.GetPixel(x, y).a);
    return most;
}

// Fonts of their own textures: the interface's shared one is left to the fonts the tests after
// these draw with.
struct OwnTextures {
    // Acts as a scope guard: the destructor turns sharing back on even when a failed ASSERT
    // returns from the test early. It sets true rather than the earlier value, so it assumes
    // sharing was on before.
    OwnTextures() { GlyphAtlas::SetEnabled(false); }
    ~OwnTextures() { GlyphAtlas::SetEnabled(true); }
};

// The clan notices' emoji, others players type, from both faces (DejaVu's own smiley, the
// fallback's), at every atlas size: found, drawn with coverage, about as tall as capitals, and
// measured alike by the metrics-only font. The default font is that font.
TEST(EmojiFontTest, FindsAndDrawsEmojiAtEverySize) {
    const uint32_t emoji[] = {0x1F4AA, 0x1F44B, 0x1F389, 0x1F600, 0x1F644, 0x1F64F, 0x1F44D, 0x1F3C0,
                              0x1F3C6, 0x1F525, 0x2764,  0x2B50,  0x2728,  0x1F451};
    OwnTextures own;
    for (float size : {8.0f, 12.0f, 16.0f, 20.0f, 24.0f, 32.0f, 40.0f, 48.0f, 64.0f}) {
        auto font = Font::LoadWithEmoji(kDejaVu, kEmoji, size);
        auto metrics = Font::LoadMetricsWithEmoji(kDejaVu, kEmoji, size);
        // The atlas is checked only on the drawing font, the one whose texels MostCoverage reads.
        ASSERT_TRUE(font && metrics && font->atlas());
        const std::vector<GlyphQuad> capital = font->LayoutText("H", {0, 0});
        const std::vector<GlyphQuad> question = font->LayoutText("?", {0, 0});
        ASSERT_EQ(capital.size(), 1u);
        ASSERT_EQ(question.size(), 1u);
        for (uint32_t cp : emoji) {
            const std::string text = Utf8(cp);
            EXPECT_TRUE(font->HasGlyph(cp)) << std::hex << cp << " at " << size;
            EXPECT_TRUE(metrics->HasGlyph(cp)) << std::hex << cp << " at " << size;
            const std::vector<GlyphQuad> quads = font->LayoutText(text, {0, 0});
            // Must stop the test here, as quads[0] is read next.
            ASSERT_EQ(quads.size(), 1u) << std::hex << cp << " at " << size;
            const GlyphQuad& q = quads[0];
            // A character the font lacks would be laid out with the question mark's glyph, and so
            // with the same uv box.
            EXPECT_NE(q.uv, question[0].uv) << std::hex << cp << " drawn as '?' at " << size;
            EXPECT_GT(q.rect.width * q.rect.height, 0.0f);
            // Bounds scale with the capital: for an "H" 10 pixels tall, the emoji may be 6 to 17
            // tall. The extra pixel above leaves room for rounding, which weighs most at the small
            // sizes.
            EXPECT_GE(q.rect.height, 0.6f * capital[0].rect.height) << std::hex << cp << " at " << size;
            EXPECT_LE(q.rect.height, 1.6f * capital[0].rect.height + 1) << std::hex << cp << " at " << size;
            EXPECT_LE(q.rect.height, font->lineHeight() + 1) << std::hex << cp << " at " << size;
            EXPECT_GT(MostCoverage(*font, q), 0.3f) << std::hex << cp << " at " << size;
            EXPECT_GT(font->MeasureWidth(text), 0.5f * capital[0].rect.height);
            // Exact equality is meant, with no tolerance.
            EXPECT_EQ(metrics->MeasureWidth(text), font->MeasureWidth(text)) << std::hex << cp << " at " << size;
        }
        // An emoji with its variation selector (as a keyboard sends a heart) measures and draws as the emoji.
        EXPECT_EQ(font->MeasureWidth("\xE2\x9D\xA4\xEF\xB8\x8F"), font->MeasureWidth("\xE2\x9D\xA4"));
        EXPECT_EQ(metrics->MeasureWidth("\xE2\x9D\xA4\xEF\xB8\x8F"), font->MeasureWidth("\xE2\x9D\xA4"));
        // The selector, U+FE0F after the heart U+2764, must add neither width nor a quad of its
        // own, not even a "?".
        EXPECT_EQ(font->LayoutText("\xE2\x9D\xA4\xEF\xB8\x8F", {0, 0}).size(), 1u);
    }
    for (float size : {20.0f, 32.0f}) {
        auto font = Font::Default(size);
        auto metrics = Font::DefaultMetrics(size);
        ASSERT_TRUE(font && metrics);
        for (uint32_t cp : emoji) {
            EXPECT_TRUE(font->HasGlyph(cp) && metrics->HasGlyph(cp)) << std::hex << cp << " at " << size;
            EXPECT_EQ(metrics->MeasureWidth(Utf8(cp)), font->MeasureWidth(Utf8(cp))) << std::hex << cp << " at " << size;
        }
    }
}

// The clan's join notice lays out every character, its emoji last, within the width measuring gives.
TEST(EmojiFontTest, ClanNoticeMeasuresAndLaysOutWithItsEmoji) {
    const std::string notice = "'Ada' joined the team \xF0\x9F\x92\xAA";
    for (float size : {20.0f, 32.0f}) {
        auto font = Font::Default(size);
        auto metrics = Font::DefaultMetrics(size);
        ASSERT_TRUE(font && metrics);
        const std::vector<GlyphQuad> quads = font->LayoutText(notice, {10, 50});
        // Spaces give no quad: 5 for the quoted name, then 6, 3 and 4 for the words, and 1 for the
        // emoji make 19. The ASSERT also guards the back() and size() - 2 reads below.
        ASSERT_EQ(quads.size(), 19u) << "every character but the spaces";
        EXPECT_EQ(quads.back().codepoint, 0x1F4AAu);
        EXPECT_NE(quads.back().uv, font->LayoutText("?", {0, 0})[0].uv);
        const float width = font->MeasureWidth(notice);
        EXPECT_EQ(metrics->MeasureWidth(notice), width);
        EXPECT_EQ(metrics->MeasureText(notice), font->MeasureText(notice));
        // The emoji must advance by its own width; equal widths would suggest the "?" had been
        // measured in its place.
        EXPECT_NE(width, font->MeasureWidth("'Ada' joined the team ?"));
        // Width adds up across the change of face, so nothing is gained or lost between the last
        // space and the emoji.
        EXPECT_FLOAT_EQ(width, font->MeasureWidth("'Ada' joined the team ") + font->MeasureWidth("\xF0\x9F\x92\xAA"));
        // The emoji stands after the text, on its line, inside the measured box.
        EXPECT_GT(quads.back().rect.x, quads[quads.size() - 2].rect.xMax());
        // The layout began at x 10, so the measured box ends at 10 + width.
        EXPECT_LE(quads.back().rect.xMax(), 10 + width + 1);
        EXPECT_GE(quads.back().rect.y, 50 - 1);
        EXPECT_LE(quads.back().rect.yMax(), 50 + font->lineHeight() + 1);
    }
}

// Without a usable emoji face the font is the one it was before: the same glyphs in the same places,
// emoji shown as '?', and one error for the file however many sizes ask for it.
TEST(EmojiFontTest, MissingOrDamagedEmojiFontChangesNothingElse) {
    // The process id keeps test processes running at once out of each other's files.
    const auto scratch = std::filesystem::path(::testing::TempDir()) / ("velbrook-emoji-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    std::ifstream in(kEmoji, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Shows the real font was read; otherwise the damaged copies would be made from nothing.
    ASSERT_GT(bytes.size(), 1000u);
    const std::string cut = (scratch / "cut.ttf").string(), scrambled = (scratch / "scrambled.ttf").string();
    // The temporary stream closes at the end of the statement, so the file is complete before any
    // font loads it.
    std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
    std::vector<char> damaged = bytes;
    // Flips bits in bytes 200, 297, 394 and so on. The length and the first 200 bytes stay intact,
    // unlike the cut file, which loses its second half.
    for (size_t i = 200; i < damaged.size(); i += 97) damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    std::ofstream(scrambled, std::ios::binary).write(damaged.data(), static_cast<std::streamsize>(damaged.size()));
    // Mixes ASCII with two- and three-byte characters (U+017D, U+0416, U+20AC), so the text font's
    // wider coverage is compared too.
    const std::string text = "Dunk! x2 \xC5\xBD\xD0\x96 \xE2\x82\xAC";
    OwnTextures own;
    for (const std::string& bad : {(scratch / "missing.ttf").string(), cut, scrambled}) {
        std::vector<std::string> errors;
        int listener = Log::AddListener([&](const LogEntry& e) {
            if (e.level == LogLevel::Error) errors.push_back(e.text);
        });
        for (float size : {16.0f, 24.0f}) {
            auto plain = Font::Load(kDejaVu, size);
            auto without = Font::LoadWithEmoji(kDejaVu, bad, size);
            auto metrics = Font::LoadMetricsWithEmoji(kDejaVu, bad, size);
            ASSERT_TRUE(plain && without && metrics) << bad;
            EXPECT_EQ(without->atlas()->width(), plain->atlas()->width()) << bad;
            EXPECT_EQ(without->atlas()->height(), plain->atlas()->height()) << bad;
            // Compares the whole atlas, so even a glyph this text doesn't use would show a
            // difference.
            EXPECT_EQ(without->atlas()->GetPixels(), plain->atlas()->GetPixels()) << bad;
            const std::vector<GlyphQuad> a = plain->LayoutText(text, {3, 4}), b = without->LayoutText(text, {3, 4});
            ASSERT_EQ(a.size(), b.size()) << bad;
            for (size_t i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].rect, b[i].rect) << bad;
                EXPECT_EQ(a[i].uv, b[i].uv) << bad;
            }
            for (const Font* f : {without.get(), metrics.get()}) {
                EXPECT_EQ(f->MeasureWidth(text), plain->MeasureWidth(text)) << bad;
                EXPECT_FALSE(f->HasGlyph(0x1F4AA)) << bad;
                EXPECT_EQ(f->MeasureWidth("\xF0\x9F\x92\xAA"), f->MeasureWidth("?")) << bad;
            }
        }
        // Comes before the ASSERT below, whose early return would otherwise leave the listener
        // holding a reference to a dead vector.
        Log::RemoveListener(listener);
        // Two sizes, each loaded for drawing and for metrics, ask for the bad file four times, yet
        // one error is allowed. Each pass has its own path and its own vector, so the count starts
        // afresh for each file.
        ASSERT_EQ(errors.size(), 1u) << bad;
        EXPECT_NE(errors[0].find(bad), std::string::npos) << errors[0];
    }
    std::filesystem::remove_all(scratch);
}

}  // namespace
}  // namespace vb::test
