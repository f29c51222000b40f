/*
 * Loads a TrueType face into a table of glyphs keyed by codepoint, packs the glyph images into an
 * atlas texture unless only metrics are wanted, and measures, lays out and draws UTF-8 text from
 * the result. The public loaders differ only in the arguments they hand to the longest Load, which
 * checks the file, sets the line metrics, fills the table and uploads the atlas last. Measuring
 * needs just the table and the kerning, which is read from the face on demand and cached. Layout
 * also needs the atlas. Layout coordinates and glyph rectangles run downwards, while the texture's
 * rows run upwards.
 */
#include "engine/render/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture2D.h"
#include "engine/render/WhitePoint.h"

namespace vb {

// The reader's info keeps a pointer into data, so the bytes have to stay in place for the font's
// whole life: kerning is still looked up in them long after loading.
struct Font::Face {
    std::vector<uint8_t> data;
    stbtt_fontinfo info{};
    // Pixels per font unit at the font's pixel height; raw kerning values are multiplied by it.
    float scale = 1;
};

namespace {
// Latin with its supplements, Greek, Cyrillic, general punctuation, the euro sign, the replacement mark.
const std::vector<std::pair<uint32_t, uint32_t>> kTextRanges = {{32, 126},       {160, 591},       {0x370, 0x3FF},
                                                             {0x400, 0x4FF},   {0x2010, 0x2027}, {0x2030, 0x203A},
                                                             {0x20AC, 0x20AC}};

// Whether the font's table directory lies inside the file, every table it lists does too and each
// table's checksum is right. The TrueType reader trusts the offsets inside the tables, so a cut or
// damaged file is refused before it reads them.
bool TablesIntact(const std::vector<uint8_t>& data) {
    // TrueType numbers are big-endian. The 16-bit read is widened to uint32_t so that u32 can
    // shift it up by 16 without losing bits. Neither lambda checks bounds, hence the size tests
    // before each use.
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(data[at] << 8 | data[at + 1]); };
    auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
    if (data.size() < 12) return false;
    size_t tables = u16(4);
    // The directory is a 12-byte header and 16 bytes a table, so ten tables need at least 172
    // bytes.
    if (tables == 0 || 12 + tables * 16 > data.size()) return false;
    for (size_t i = 0; i < tables; ++i) {
        size_t record = 12 + i * 16;
        // Kept in 64 bits so that the sum below cannot wrap: an offset of 0xFFFFFFF0 with a length
        // of 0x20 would come to 0x10 in 32 bits and pass the test.
        uint64_t offset = u32(record + 8), length = u32(record + 12);
        if (offset + length > data.size()) return false;
        bool head = data[record] == 'h' && data[record + 1] == 'e' && data[record + 2] == 'a' && data[record + 3] == 'd';
        uint32_t sum = 0;
        for (uint64_t at = offset; at < offset + length; at += 4) {
            uint32_t word = 0;
            // A table whose length is no multiple of four is summed as if padded with zeros: of 6
            // bytes, the second word takes two from the table and two zeros, and nothing past the
            // table is read.
            for (uint64_t k = 0; k < 4; ++k) word = word << 8 | (at + k < offset + length ? data[at + k] : 0u);
            // The head table's whole-file adjustment is left out of its own sum.
            if (head && at == offset + 8) word = 0;
            // Wraps modulo 2^32, as the stored checksum does.
            sum += word;
        }
        if (sum != u32(record + 4)) return false;
    }
    return true;
}

// A TrueType file read into `data` and opened into `info`. A damaged one is refused before the reader,
// which trusts the offsets inside its tables, looks into them.
enum class FaceFile { Open, Missing, Damaged };
// After Open, info points into data, so the caller must keep both together and leave data
// unchanged. An empty file counts as Damaged, since it opens but has no directory.
FaceFile OpenFace(const std::string& path, std::vector<uint8_t>& data, stbtt_fontinfo& info) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return FaceFile::Missing;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!TablesIntact(data) || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
        return FaceFile::Damaged;
    return FaceFile::Open;
}

// The emoji the interface shows (data/fonts/source/make_emoji_font.py cuts the same set).
const std::vector<std::pair<uint32_t, uint32_t>> kEmojiRanges = {
    {0x2728, 0x2728},   {0x2764, 0x2764},   {0x2B50, 0x2B50},   {0x1F389, 0x1F389}, {0x1F3C0, 0x1F3C0}, {0x1F3C6, 0x1F3C6},
    {0x1F44A, 0x1F451}, {0x1F4AA, 0x1F4AA}, {0x1F525, 0x1F525}, {0x1F600, 0x1F64F}, {0x1F9B6, 0x1F9B6}};
// Variation selectors that ask for text or emoji style: nothing to draw, no advance.
constexpr uint32_t kVariationSelectors[] = {0xFE0E, 0xFE0F};

// An emoji face's file, read once per path: an unreadable or damaged one is logged once and then
// left out.
struct EmojiFace {
    std::vector<uint8_t> data;
    stbtt_fontinfo info{};
};
// On failure the null entry made by try_emplace stays in the map, and later calls return it
// without opening the file or logging again. Loaded faces live as long as the static map, so the
// plain pointer can be kept.
EmojiFace* LoadEmojiFace(const std::string& path) {
    static std::map<std::string, std::unique_ptr<EmojiFace>> faces;
    auto [it, added] = faces.try_emplace(path);
    if (!added) return it->second.get();
    auto face = std::make_unique<EmojiFace>();
    switch (OpenFace(path, face->data, face->info)) {
        case FaceFile::Missing: Log::Error("Cannot open the emoji font '" + path + "': emoji show as '?'"); return nullptr;
        case FaceFile::Damaged: Log::Error("'" + path + "' is not a TrueType font: emoji show as '?'"); return nullptr;
        case FaceFile::Open: break;
    }
    return (it->second = std::move(face)).get();
}
}  // namespace

// A font's own atlas goes with it and so must its white point; the shared texture also serves
// other fonts, so its white point stays. A metrics-only font has no atlas at all.
Font::~Font() {
    if (_atlas && !_sharedAtlas) ForgetWhitePoint(_atlas.get());
}

std::shared_ptr<Font> Font::Load(const std::string& path, float pixelHeight) { return Load(path, pixelHeight, kTextRanges); }

std::shared_ptr<Font> Font::LoadMetrics(const std::string& path, float pixelHeight) {
    return Load(path, pixelHeight, kTextRanges, false);
}

std::shared_ptr<Font> Font::LoadMetrics(const std::string& path, float pixelHeight,
                                        const std::vector<std::pair<uint32_t, uint32_t>>& codepoints) {
    return Load(path, pixelHeight, codepoints, false);
}

std::shared_ptr<Font> Font::Load(const std::string& path, float pixelHeight,
                                 const std::vector<std::pair<uint32_t, uint32_t>>& codepoints) {
    return Load(path, pixelHeight, codepoints, true);
}

// An emoji file that cannot be used does not fail the load: the font then comes out without the
// emoji face's glyphs.
std::shared_ptr<Font> Font::LoadWithEmoji(const std::string& path, const std::string& emojiPath, float pixelHeight) {
    return Load(path, pixelHeight, kTextRanges, true, emojiPath);
}

std::shared_ptr<Font> Font::LoadMetricsWithEmoji(const std::string& path, const std::string& emojiPath,
                                                 float pixelHeight) {
    return Load(path, pixelHeight, kTextRanges, false, emojiPath);
}

// Returns nullptr, with the reason logged, when the file is missing or damaged or when the glyphs
// do not fit the largest atlas.
std::shared_ptr<Font> Font::Load(const std::string& path, float pixelHeight,
                                 const std::vector<std::pair<uint32_t, uint32_t>>& codepoints, bool rasterise,
                                 const std::string& emojiPath) {
    std::shared_ptr<Font> font(new Font());
    font->_face = std::make_unique<Face>();
    Face& face = *font->_face;
    switch (OpenFace(path, face.data, face.info)) {
        case FaceFile::Missing: Log::Error("Cannot open font '" + path + "'"); return nullptr;
        case FaceFile::Damaged: Log::Error("'" + path + "' is not a TrueType font"); return nullptr;
        case FaceFile::Open: break;
    }
    font->_pixelHeight = pixelHeight;
    // The scale makes ascent to descent span pixelHeight. With an ascent of 1900, a descent of
    // -500 and a gap of 100 units, 24 px gives 0.01: 19 px above the baseline, 5 px below (stored
    // positive) and a line height of 25 px.
    face.scale = stbtt_ScaleForPixelHeight(&face.info, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &gap);
    font->_ascent = ascent * face.scale;
    font->_descent = -descent * face.scale;
    font->_lineHeight = (ascent - descent + gap) * face.scale;

    // The emoji: the font's own where it has them, else the emoji face's at the font's em size.
    EmojiFace* emoji = emojiPath.empty() ? nullptr : LoadEmojiFace(emojiPath);
    std::vector<int> ownEmoji, fallbackEmoji;
    float emojiEm = 0, emojiScale = 0;
    if (emoji) {
        // The em in pixels is the scale times the units per em, which is the inverse of the scale
        // for a 1 px em. At 0.01 and 2000 units the em is 20 px, though the pixel height is 24; an
        // emoji face of 1000 units then gets a scale of 0.02.
        emojiEm = face.scale / stbtt_ScaleForMappingEmToPixels(&face.info, 1.0f);
        emojiScale = stbtt_ScaleForMappingEmToPixels(&emoji->info, emojiEm);
        for (auto& [first, last] : kEmojiRanges)
            for (uint32_t cp = first; cp <= last; ++cp) {
                // Glyph index 0 means the face lacks the codepoint. One that both faces lack
                // enters neither list and later falls back to '?'.
                if (stbtt_FindGlyphIndex(&face.info, static_cast<int>(cp)))
                    ownEmoji.push_back(static_cast<int>(cp));
                else if (stbtt_FindGlyphIndex(&emoji->info, static_cast<int>(cp)))
                    fallbackEmoji.push_back(static_cast<int>(cp));
            }
        // An entry of its own keeps a selector from falling back to '?': U+2764 followed by U+FE0F
        // shows the heart alone.
        for (uint32_t cp : kVariationSelectors) font->_glyphs[cp] = Glyph{};
    }

    if (!rasterise) {
        // The advances packing would give (the scale for the pixel height times the font's advance).
        const float scale = stbtt_ScaleForPixelHeight(&face.info, pixelHeight);
        for (auto& [first, last] : codepoints)
            for (uint32_t cp = first; cp <= last; ++cp) {
                int glyph = stbtt_FindGlyphIndex(&face.info, static_cast<int>(cp));
                // Space and no-break space are kept even without a glyph, with the advance of
                // glyph 0, so that words stay apart. The packed path applies the same test, which
                // gives both kinds of font the same set of codepoints.
                if (cp != 32 && cp != 160 && glyph == 0) continue;
                int advance = 0, lsb = 0;
                stbtt_GetGlyphHMetrics(&face.info, glyph, &advance, &lsb);
                Glyph g;
                g.advance = scale * static_cast<float>(advance);
                font->_glyphs[cp] = g;
            }
        // The advances packing gives them: each face's scale times its advance.
        auto addEmoji = [&](const std::vector<int>& list, const stbtt_fontinfo& info, float s) {
            for (int cp : list) {
                int advance = 0, lsb = 0;
                stbtt_GetGlyphHMetrics(&info, stbtt_FindGlyphIndex(&info, cp), &advance, &lsb);
                Glyph g;
                g.advance = s * static_cast<float>(advance);
                font->_glyphs[static_cast<uint32_t>(cp)] = g;
            }
        };
        addEmoji(ownEmoji, face.info, scale);
        // Without an emoji face there is no info to pass; both lists are empty then.
        if (emoji) addEmoji(fallbackEmoji, emoji->info, emojiScale);
        // Has to come after the last insertion: the array holds pointers to the entries of
        // _glyphs, and a codepoint without one gets the '?' entry.
        for (uint32_t cp = 0; cp < kAscii; ++cp) font->_ascii[cp] = font->FindSlow(cp);
        return font;
    }

    // Pack every range into the smallest square atlas that holds it.
    std::vector<stbtt_pack_range> ranges;
    std::vector<std::vector<stbtt_packedchar>> packed;
    // Ranges include both ends and need first <= last, as the difference sizes the array: {32,
    // 126} makes 95 slots. The packer writes through pointers to these slots, so they must not be
    // resized until the glyphs are copied out.
    for (auto& [first, last] : codepoints) packed.emplace_back(last - first + 1);
    for (size_t i = 0; i < codepoints.size(); ++i) {
        stbtt_pack_range r{};
        r.font_size = pixelHeight;
        r.first_unicode_codepoint_in_range = static_cast<int>(codepoints[i].first);
        r.num_chars = static_cast<int>(packed[i].size());
        r.chardata_for_range = packed[i].data();
        ranges.push_back(r);
    }
    std::vector<stbtt_packedchar> ownEmojiPacked(ownEmoji.size()), fallbackEmojiPacked(fallbackEmoji.size());
    // The font's own emoji are scattered, so they go in as a list of codepoints rather than a run,
    // at the same pixel height as its text.
    if (!ownEmoji.empty()) {
        stbtt_pack_range r{};
        r.font_size = pixelHeight;
        r.array_of_unicode_codepoints = ownEmoji.data();
        r.num_chars = static_cast<int>(ownEmoji.size());
        r.chardata_for_range = ownEmojiPacked.data();
        ranges.push_back(r);
    }
    stbtt_pack_range fallbackRange{};
    // STBTT_POINT_SIZE marks the size as an em size instead of an ascent-to-descent height, which
    // matches emojiScale above. The range stays out of `ranges` because its glyphs are rasterised
    // from another face.
    fallbackRange.font_size = STBTT_POINT_SIZE(emojiEm);
    fallbackRange.array_of_unicode_codepoints = fallbackEmoji.data();
    fallbackRange.num_chars = static_cast<int>(fallbackEmoji.size());
    fallbackRange.chardata_for_range = fallbackEmojiPacked.data();
    // The smallest square atlas that holds the font's own glyphs, as tall again by eighths as the emoji
    // face's need: they neither double the atlas nor change the squares of fonts without them.
    std::vector<uint8_t> alpha;
    // Places are tried before anything is rasterised; with `render`, the glyphs are rasterised into them.
    // Glyphs the font lacks come out empty; they are left out below.
    auto pack = [&](int width, int height, bool withEmoji, bool render) {
        alpha.assign(static_cast<size_t>(width) * height, 0);
        stbtt_pack_context pc;
        // A stride of 0 means rows without gaps; the 1 is a texel of padding, so that filtered
        // sampling of one glyph does not pick up its neighbour.
        if (!stbtt_PackBegin(&pc, alpha.data(), width, height, 0, 1, nullptr)) return false;
        int count = static_cast<int>(fallbackEmoji.size());
        for (auto& r : ranges) count += r.num_chars;
        std::vector<stbrp_rect> rects(count);
        const int own = stbtt_PackFontRangesGatherRects(&pc, &face.info, ranges.data(), static_cast<int>(ranges.size()), rects.data());
        const int more = withEmoji ? stbtt_PackFontRangesGatherRects(&pc, &emoji->info, &fallbackRange, 1, rects.data() + own) : 0;
        // Both faces' rectangles are placed in one call, so they cannot overlap. Rendering then
        // takes each face's own slice: the font's from 0, the emoji's from `own`.
        stbtt_PackFontRangesPackRects(&pc, rects.data(), own + more);
        const bool ok = std::all_of(rects.begin(), rects.begin() + own + more, [](const stbrp_rect& r) { return r.was_packed != 0; });
        if (ok && render) {
            stbtt_PackFontRangesRenderIntoRects(&pc, &face.info, ranges.data(), static_cast<int>(ranges.size()), rects.data());
            if (more) stbtt_PackFontRangesRenderIntoRects(&pc, &emoji->info, &fallbackRange, 1, rects.data() + own);
        }
        stbtt_PackEnd(&pc);
        return ok;
    };
    const bool withEmoji = emoji && !fallbackEmoji.empty();
    // Without fallback emoji the first square that fits is rasterised at once. With them this loop
    // only finds the square for the font's own glyphs, and the next one does the rasterising.
    int size = 256;
    while (size <= 8192 && !pack(size, size, false, !withEmoji)) size *= 2;
    int height = size;
    if (withEmoji && size <= 8192)
        while (!pack(size, height, true, true)) {
            // From a 512 square the heights tried are 512, 576 and so on to 960; at 1024 the width
            // doubles too and the search goes on from a 1024 square.
            height += size / 8;
            if (height >= 2 * size) height = size *= 2;
            if (size > 8192) break;
        }
    // Both loops leave size at 16384 when nothing fits.
    if (size > 8192) {
        Log::Error("Font '" + path + "' does not fit an atlas at " + std::to_string(pixelHeight) + " px");
        return nullptr;
    }
    for (size_t i = 0; i < codepoints.size(); ++i)
        for (size_t k = 0; k < packed[i].size(); ++k) {
            uint32_t cp = codepoints[i].first + static_cast<uint32_t>(k);
            if (cp != 32 && cp != 160 && stbtt_FindGlyphIndex(&face.info, static_cast<int>(cp)) == 0) continue;
            const stbtt_packedchar& pcd = packed[i][k];
            Glyph g;
            // Texels within this font's own atlas, counted from its top row as the packer does;
            // LayoutText turns them into the texture's upward coordinates.
            g.atlasRect = Rect::MinMaxRect(pcd.x0, pcd.y0, pcd.x1, pcd.y1);
            g.offset = {pcd.xoff, pcd.yoff};
            g.advance = pcd.xadvance;
            font->_glyphs[cp] = g;
        }
    auto addEmoji = [&](const std::vector<int>& list, const std::vector<stbtt_packedchar>& packedEmoji) {
        for (size_t k = 0; k < list.size(); ++k) {
            const stbtt_packedchar& pcd = packedEmoji[k];
            Glyph g;
            g.atlasRect = Rect::MinMaxRect(pcd.x0, pcd.y0, pcd.x1, pcd.y1);
            g.offset = {pcd.xoff, pcd.yoff};
            g.advance = pcd.xadvance;
            font->_glyphs[static_cast<uint32_t>(list[k])] = g;
        }
    };
    addEmoji(ownEmoji, ownEmojiPacked);
    addEmoji(fallbackEmoji, fallbackEmojiPacked);
    for (uint32_t cp = 0; cp < kAscii; ++cp) font->_ascii[cp] = font->FindSlow(cp);
    // A white block in the corner the packer reaches last, when it is free with a texel of margin:
    // plain interface quads sample it and join the text's draws (see Texture::whitePoint).
    const int width = size;
    // The test covers 6 by 6 texels and the block fills the inner 4 by 4: at a width of 256,
    // columns 250 to 255 must be empty and 251 to 254 turn white.
    bool cornerFree = true;
    for (int y = height - 6; y < height && cornerFree; ++y)
        for (int x = width - 6; x < width; ++x)
            if (alpha[static_cast<size_t>(y) * width + x] != 0) {
                cornerFree = false;
                break;
            }
    if (cornerFree)
        for (int y = height - 5; y < height - 1; ++y)
            for (int x = width - 5; x < width - 1; ++x) alpha[static_cast<size_t>(y) * width + x] = 255;
    // White with coverage in alpha; rows flipped to the texture's bottom-first order.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = alpha[static_cast<size_t>(y) * width + x];
        }
    // The size of this font's own part, also inside the shared texture: LayoutText needs the
    // height to flip glyph rectangles within that part.
    font->_atlasWidth = width;
    font->_atlasHeight = height;
    if (std::optional<GlyphAtlas::Place> place = GlyphAtlas::Add(rgba.data(), width, height)) {
        // In the interface's shared texture: its texts, icons and panels join one another's draws.
        font->_atlas = place->texture;
        font->_sharedAtlas = true;
        font->_atlasX = place->x;
        font->_atlasY = place->y;
        const float shared = static_cast<float>(GlyphAtlas::kSize);
        // The first font with a free corner gives the shared texture its white point, and later
        // ones leave it. The point is 3 texels in from the right and bottom edges of the font's
        // part, the centre of its block.
        if (cornerFree && !WhitePointOf(font->_atlas.get()))
            SetWhitePoint(font->_atlas.get(), {(place->x + width - 3.0f) / shared, (place->y + 3.0f) / shared});
        return font;
    }
    // Reached when the shared atlas gave no place; the font then has a texture to itself.
    font->_atlas = std::make_shared<Texture2D>(width, height);
    // The block's centre: texel columns width-5..width-2, rows 1..4 from the bottom.
    if (cornerFree) SetWhitePoint(font->_atlas.get(), {(width - 3.0f) / width, 3.0f / height});
    font->_atlas->SetName("font atlas " + std::to_string(static_cast<int>(pixelHeight)) + "px");
    font->_atlas->SetWrapMode(TextureWrapMode::Clamp);
    font->_atlas->SetPixels32(rgba.data());
    return font;
}

// Rounds up to the next listed size so that many text sizes share few atlases: 13 gives 16 and 20
// stays 20. Anything above 64 gets 64.
float Font::AtlasHeightFor(float pixelHeight) {
    static constexpr float kSizes[] = {8, 12, 16, 20, 24, 32, 40, 48, 64};
    for (float size : kSizes)
        if (pixelHeight <= size) return size;
    return kSizes[std::size(kSizes) - 1];
}

namespace {
// A font of the game's data folder (the running game's, else the source tree's); "" when neither has it.
std::string DataFont(const std::string& file) {
    std::vector<std::string> candidates;
    if (!Application::dataPath().empty()) candidates.push_back(Application::dataPath() + "/fonts/" + file);
#ifdef VB_SOURCE_DATA_DIR
    candidates.push_back(std::string(VB_SOURCE_DATA_DIR) + "/fonts/" + file);
#endif
    for (auto& c : candidates)
        if (std::ifstream(c).good()) return c;
    return {};
}
}  // namespace

// Returns an empty path, with an error logged, when no file is found; the default loaders turn
// that into nullptr.
std::string Font::DefaultPath() {
    std::string path = DataFont("DejaVuSans.ttf");
    if (path.empty() && std::ifstream("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf").good())
        path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (path.empty()) Log::Error("DejaVu Sans not found (data/fonts or fonts-dejavu-core)");
    return path;
}

std::string Font::EmojiPath() {
    const std::string file = "VelbrookEmoji.ttf";
    std::string path = DataFont(file);
    // Not found: named so that the error says where it was looked for.
    return path.empty() ? (Application::dataPath().empty() ? std::string("data") : Application::dataPath()) + "/fonts/" + file
                        : path;
}

std::shared_ptr<Font> Font::Default(float pixelHeight) {
    pixelHeight = AtlasHeightFor(pixelHeight);
    static std::map<float, std::shared_ptr<Font>> cache;
    auto& slot = cache[pixelHeight];
    if (slot) return slot;
    const std::string path = DefaultPath();
    // The assignment belongs to the last branch, so a loaded font is cached and returned in one
    // step. A failed load leaves the slot empty and the next call tries again.
    return path.empty() ? nullptr : slot = LoadWithEmoji(path, EmojiPath(), pixelHeight);
}

// Keyed by the exact height, without the rounding Default does: at 18 this measures at 18 px,
// while Default hands out the 20 px font.
std::shared_ptr<Font> Font::DefaultMetrics(float pixelHeight) {
    static std::map<float, std::shared_ptr<Font>> cache;
    auto& slot = cache[pixelHeight];
    if (slot) return slot;
    const std::string path = DefaultPath();
    return path.empty() ? nullptr : slot = LoadMetricsWithEmoji(path, EmojiPath(), pixelHeight);
}

// Needs i < s.size() and moves i on by at least one byte, so loops over any bytes end. E2 82 AC
// decodes as 0x2, then 0x82, then 0x20AC, and i moves by three.
uint32_t Font::NextCodepoint(std::string_view s, size_t& i) {
    uint8_t b0 = static_cast<uint8_t>(s[i]);
    // The number of bytes that follow the lead byte; -1 for a byte that cannot start a sequence,
    // such as a stray continuation byte.
    int extra = b0 < 0x80 ? 0 : (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
    if (extra == 0) {
        ++i;
        return b0;
    }
    // Also catches a sequence cut off by the end of the text, before the loop below would read
    // past it.
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the lead byte's payload: 5, 4 or 3 bits for one, two or three following bytes.
    uint32_t cp = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        uint8_t b = static_cast<uint8_t>(s[i + k]);
        // Only the lead byte is skipped, so the byte that broke the sequence is read afresh: E2 41
        // 42 gives U+FFFD, then 'A' and 'B'.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return cp;
}

const Font::Glyph* Font::Find(uint32_t cp) const { return cp < kAscii ? _ascii[cp] : FindSlow(cp); }

// Returns nullptr only when the font has no '?' either, as can happen with a caller's own ranges.
const Font::Glyph* Font::FindSlow(uint32_t cp) const {
    auto it = _glyphs.find(cp);
    if (it != _glyphs.end()) return &it->second;
    it = _glyphs.find('?');
    return it == _glyphs.end() ? nullptr : &it->second;
}

// Looks at the table itself, so it is false for codepoints that Find answers with '?'.
bool Font::HasGlyph(uint32_t cp) const { return _glyphs.count(cp) > 0; }

float Font::LookUpKerning(uint32_t a, uint32_t b) const {
    return stbtt_GetCodepointKernAdvance(&_face->info, static_cast<int>(a), static_cast<int>(b)) * _face->scale;
}

// A first codepoint of 0 means nothing comes before, at the start of a text or line. Though const,
// this fills the caches, so two threads must not measure with one font at the same time.
float Font::Kerning(uint32_t a, uint32_t b) const {
    if (!a) return 0;
    if (a < kAscii && b < kAscii) {
        // NaN marks a pair not looked up yet; 0 cannot, being the proper answer for pairs without
        // kerning.
        if (_asciiKerning.empty()) _asciiKerning.assign(kAscii * kAscii, std::numeric_limits<float>::quiet_NaN());
        float& k = _asciiKerning[a * kAscii + b];
        if (std::isnan(k)) k = LookUpKerning(a, b);
        return k;
    }
    // The first codepoint takes the high half of the key, so a pair and its reverse are separate
    // entries.
    auto [it, added] = _otherKerning.try_emplace(static_cast<uint64_t>(a) << 32 | b, 0.0f);
    if (added) it->second = LookUpKerning(a, b);
    return it->second;
}

// The pen carries its position and last codepoint between calls, so "A" followed by "V" comes to
// the same width as "AV", kerning included. Pieces must be split between whole UTF-8 sequences. A
// newline ends the run and is not recorded in the pen.
void Font::Advance(Pen& pen, std::string_view text) const {
    float x = pen.x;
    uint32_t prev = pen.last;
    for (size_t i = 0; i < text.size();) {
        // ASCII bytes skip the decoder, which would return them unchanged.
        uint32_t cp = static_cast<uint8_t>(text[i]) < 0x80 ? static_cast<uint8_t>(text[i++]) : NextCodepoint(text, i);
        if (cp == '\n') break;
        if (const Glyph* g = Find(cp)) x += g->advance + Kerning(prev, cp);
        prev = cp;
    }
    pen.x = x;
    pen.last = prev;
}

float Font::MeasureWidth(std::string_view text) const {
    Pen pen;
    Advance(pen, text);
    return pen.x;
}

// Empty text is still one line high, and a trailing newline counts as a line: "a\n" measures two.
Vector2 Font::MeasureText(std::string_view text) const {
    float widest = 0;
    int lines = 1;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        widest = std::max(widest, MeasureWidth(text.substr(start, nl == std::string_view::npos ? nl : nl - start)));
        if (nl == std::string_view::npos) break;
        ++lines;
        start = nl + 1;
    }
    return {widest, lines * _lineHeight};
}

std::vector<GlyphQuad> Font::LayoutText(std::string_view text, Vector2 topLeft) const {
    std::vector<GlyphQuad> out;
    if (!_atlas) return out;  // metrics only
    const float width = static_cast<float>(_atlas->width()), height = static_cast<float>(_atlas->height());
    const float x0 = static_cast<float>(_atlasX), y0 = static_cast<float>(_atlasY), own = static_cast<float>(_atlasHeight);
    // Glyph offsets are relative to the baseline, which lies one ascent below the top of the line.
    float penX = topLeft.x, baseline = topLeft.y + _ascent;
    uint32_t prev = 0;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            penX = topLeft.x;
            baseline += _lineHeight;
            // No kerning across a line break.
            prev = 0;
            continue;
        }
        const Glyph* g = Find(cp);
        if (!g) continue;
        penX += Kerning(prev, cp);
        prev = cp;
        const Rect& a = g->atlasRect;
        // Blank glyphs such as the space make no quad and only move the pen.
        if (a.width > 0 && a.height > 0) {
            GlyphQuad q;
            q.codepoint = cp;
            // Whole pixels keep the glyphs as crisp as they were rasterised.
            q.rect = Rect(std::round(penX + g->offset.x), std::round(baseline + g->offset.y), a.width, a.height);
            // The flip happens within the font's own part: at y0 512 with a part 256 high, a glyph
            // ending 30 texels from the top has its lower edge at 512 + 256 - 30 = 738. A texture
            // of its own has no origin to add.
            q.uv = _sharedAtlas
                       ? Rect((x0 + a.x) / width, (y0 + own - a.yMax()) / height, a.width / width, a.height / height)
                       : Rect(a.x / width, 1.0f - a.yMax() / height, a.width / width, a.height / height);
            out.push_back(q);
        }
        // The pen keeps its fraction and only the quads are rounded, so rounding errors do not add
        // up along a line.
        penX += g->advance;
    }
    return out;
}

// Lays the text out at the font's own size, then scales the quads about topLeft, so kerning and
// line spacing scale too: at 0.5 from x 100, a quad at 140 and 12 wide lands at 120 and 6 wide. A
// metrics-only font draws nothing, as its layout is empty.
void Font::DrawText(SpriteBatch& batch, std::string_view text, Vector2 topLeft, const Color& color, int order,
                    float scale) const {
    for (const GlyphQuad& q : LayoutText(text, topLeft)) {
        Rect r = q.rect;
        if (scale != 1.0f)
            r = Rect(topLeft.x + (r.x - topLeft.x) * scale, topLeft.y + (r.y - topLeft.y) * scale, r.width * scale,
                     r.height * scale);
        batch.Draw(_atlas.get(), r, q.uv, color, order);
    }
}

}  // namespace vb
