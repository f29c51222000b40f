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

struct Font::Face {
    std::vector<uint8_t> data;
    stbtt_fontinfo info{};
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
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(data[at] << 8 | data[at + 1]); };
    auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
    if (data.size() < 12) return false;
    size_t tables = u16(4);
    if (tables == 0 || 12 + tables * 16 > data.size()) return false;
    for (size_t i = 0; i < tables; ++i) {
        size_t record = 12 + i * 16;
        uint64_t offset = u32(record + 8), length = u32(record + 12);
        if (offset + length > data.size()) return false;
        bool head = data[record] == 'h' && data[record + 1] == 'e' && data[record + 2] == 'a' && data[record + 3] == 'd';
        uint32_t sum = 0;
        for (uint64_t at = offset; at < offset + length; at += 4) {
            uint32_t word = 0;
            for (uint64_t k = 0; k < 4; ++k) word = word << 8 | (at + k < offset + length ? data[at + k] : 0u);
            // The head table's whole-file adjustment is left out of its own sum.
            if (head && at == offset + 8) word = 0;
            sum += word;
        }
        if (sum != u32(record + 4)) return false;
    }
    return true;
}
}  // namespace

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

std::shared_ptr<Font> Font::Load(const std::string& path, float pixelHeight,
                                 const std::vector<std::pair<uint32_t, uint32_t>>& codepoints, bool rasterise) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Cannot open font '" + path + "'");
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->_face = std::make_unique<Face>();
    Face& face = *font->_face;
    face.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!TablesIntact(face.data) || !stbtt_InitFont(&face.info, face.data.data(), stbtt_GetFontOffsetForIndex(face.data.data(), 0))) {
        Log::Error("'" + path + "' is not a TrueType font");
        return nullptr;
    }
    font->_pixelHeight = pixelHeight;
    face.scale = stbtt_ScaleForPixelHeight(&face.info, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &gap);
    font->_ascent = ascent * face.scale;
    font->_descent = -descent * face.scale;
    font->_lineHeight = (ascent - descent + gap) * face.scale;

    if (!rasterise) {
        // The advances packing would give (the scale for the pixel height times the font's advance).
        const float scale = stbtt_ScaleForPixelHeight(&face.info, pixelHeight);
        for (auto& [first, last] : codepoints)
            for (uint32_t cp = first; cp <= last; ++cp) {
                int glyph = stbtt_FindGlyphIndex(&face.info, static_cast<int>(cp));
                if (cp != 32 && cp != 160 && glyph == 0) continue;
                int advance = 0, lsb = 0;
                stbtt_GetGlyphHMetrics(&face.info, glyph, &advance, &lsb);
                Glyph g;
                g.advance = scale * static_cast<float>(advance);
                font->_glyphs[cp] = g;
            }
        for (uint32_t cp = 0; cp < kAscii; ++cp) font->_ascii[cp] = font->FindSlow(cp);
        return font;
    }

    // Pack every range into the smallest square atlas that holds it.
    std::vector<stbtt_pack_range> ranges;
    std::vector<std::vector<stbtt_packedchar>> packed;
    for (auto& [first, last] : codepoints) packed.emplace_back(last - first + 1);
    for (size_t i = 0; i < codepoints.size(); ++i) {
        stbtt_pack_range r{};
        r.font_size = pixelHeight;
        r.first_unicode_codepoint_in_range = static_cast<int>(codepoints[i].first);
        r.num_chars = static_cast<int>(packed[i].size());
        r.chardata_for_range = packed[i].data();
        ranges.push_back(r);
    }
    int size = 256;
    std::vector<uint8_t> alpha;
    for (;; size *= 2) {
        if (size > 8192) {
            Log::Error("Font '" + path + "' does not fit an atlas at " + std::to_string(pixelHeight) + " px");
            return nullptr;
        }
        alpha.assign(static_cast<size_t>(size) * size, 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, alpha.data(), size, size, 0, 1, nullptr)) continue;
        // Glyphs the font lacks come out empty; they are left out below.
        int ok = stbtt_PackFontRanges(&pc, face.data.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pc);
        if (ok) break;
    }
    for (size_t i = 0; i < codepoints.size(); ++i)
        for (size_t k = 0; k < packed[i].size(); ++k) {
            uint32_t cp = codepoints[i].first + static_cast<uint32_t>(k);
            if (cp != 32 && cp != 160 && stbtt_FindGlyphIndex(&face.info, static_cast<int>(cp)) == 0) continue;
            const stbtt_packedchar& pcd = packed[i][k];
            Glyph g;
            g.atlasRect = Rect::MinMaxRect(pcd.x0, pcd.y0, pcd.x1, pcd.y1);
            g.offset = {pcd.xoff, pcd.yoff};
            g.advance = pcd.xadvance;
            font->_glyphs[cp] = g;
        }
    for (uint32_t cp = 0; cp < kAscii; ++cp) font->_ascii[cp] = font->FindSlow(cp);
    // A white block in the corner the packer reaches last, when it is free with a texel of margin:
    // plain interface quads sample it and join the text's draws (see Texture::whitePoint).
    bool cornerFree = true;
    for (int y = size - 6; y < size && cornerFree; ++y)
        for (int x = size - 6; x < size; ++x)
            if (alpha[static_cast<size_t>(y) * size + x] != 0) {
                cornerFree = false;
                break;
            }
    if (cornerFree)
        for (int y = size - 5; y < size - 1; ++y)
            for (int x = size - 5; x < size - 1; ++x) alpha[static_cast<size_t>(y) * size + x] = 255;
    // White with coverage in alpha; rows flipped to the texture's bottom-first order.
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(size - 1 - y) * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = alpha[static_cast<size_t>(y) * size + x];
        }
    font->_atlasSize = size;
    if (std::optional<GlyphAtlas::Place> place = GlyphAtlas::Add(rgba.data(), size)) {
        // In the interface's shared texture: its texts, icons and panels join one another's draws.
        font->_atlas = place->texture;
        font->_sharedAtlas = true;
        font->_atlasX = place->x;
        font->_atlasY = place->y;
        const float shared = static_cast<float>(GlyphAtlas::kSize);
        if (cornerFree && !WhitePointOf(font->_atlas.get()))
            SetWhitePoint(font->_atlas.get(), {(place->x + size - 3.0f) / shared, (place->y + 3.0f) / shared});
        return font;
    }
    font->_atlas = std::make_shared<Texture2D>(size, size);
    // The block's centre: texel columns size-5..size-2, rows 1..4 from the bottom.
    if (cornerFree) SetWhitePoint(font->_atlas.get(), {(size - 3.0f) / size, 3.0f / size});
    font->_atlas->SetName("font atlas " + std::to_string(static_cast<int>(pixelHeight)) + "px");
    font->_atlas->SetWrapMode(TextureWrapMode::Clamp);
    font->_atlas->SetPixels32(rgba.data());
    return font;
}

float Font::AtlasHeightFor(float pixelHeight) {
    static constexpr float kSizes[] = {8, 12, 16, 20, 24, 32, 40, 48, 64};
    for (float size : kSizes)
        if (pixelHeight <= size) return size;
    return kSizes[std::size(kSizes) - 1];
}

std::string Font::DefaultPath() {
    std::vector<std::string> candidates;
    if (!Application::dataPath().empty()) candidates.push_back(Application::dataPath() + "/fonts/DejaVuSans.ttf");
#ifdef VB_SOURCE_DATA_DIR
    candidates.push_back(std::string(VB_SOURCE_DATA_DIR) + "/fonts/DejaVuSans.ttf");
#endif
    candidates.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    for (auto& c : candidates)
        if (std::ifstream(c).good()) return c;
    Log::Error("DejaVu Sans not found (data/fonts or fonts-dejavu-core)");
    return {};
}

std::shared_ptr<Font> Font::Default(float pixelHeight) {
    pixelHeight = AtlasHeightFor(pixelHeight);
    static std::map<float, std::shared_ptr<Font>> cache;
    auto& slot = cache[pixelHeight];
    if (slot) return slot;
    const std::string path = DefaultPath();
    return path.empty() ? nullptr : slot = Load(path, pixelHeight);
}

std::shared_ptr<Font> Font::DefaultMetrics(float pixelHeight) {
    static std::map<float, std::shared_ptr<Font>> cache;
    auto& slot = cache[pixelHeight];
    if (slot) return slot;
    const std::string path = DefaultPath();
    return path.empty() ? nullptr : slot = LoadMetrics(path, pixelHeight);
}

uint32_t Font::NextCodepoint(std::string_view s, size_t& i) {
    uint8_t b0 = static_cast<uint8_t>(s[i]);
    int extra = b0 < 0x80 ? 0 : (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
    if (extra == 0) {
        ++i;
        return b0;
    }
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        uint8_t b = static_cast<uint8_t>(s[i + k]);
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

const Font::Glyph* Font::FindSlow(uint32_t cp) const {
    auto it = _glyphs.find(cp);
    if (it != _glyphs.end()) return &it->second;
    it = _glyphs.find('?');
    return it == _glyphs.end() ? nullptr : &it->second;
}

bool Font::HasGlyph(uint32_t cp) const { return _glyphs.count(cp) > 0; }

float Font::LookUpKerning(uint32_t a, uint32_t b) const {
    return stbtt_GetCodepointKernAdvance(&_face->info, static_cast<int>(a), static_cast<int>(b)) * _face->scale;
}

float Font::Kerning(uint32_t a, uint32_t b) const {
    if (!a) return 0;
    if (a < kAscii && b < kAscii) {
        if (_asciiKerning.empty()) _asciiKerning.assign(kAscii * kAscii, std::numeric_limits<float>::quiet_NaN());
        float& k = _asciiKerning[a * kAscii + b];
        if (std::isnan(k)) k = LookUpKerning(a, b);
        return k;
    }
    auto [it, added] = _otherKerning.try_emplace(static_cast<uint64_t>(a) << 32 | b, 0.0f);
    if (added) it->second = LookUpKerning(a, b);
    return it->second;
}

void Font::Advance(Pen& pen, std::string_view text) const {
    float x = pen.x;
    uint32_t prev = pen.last;
    for (size_t i = 0; i < text.size();) {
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
    const float size = static_cast<float>(_atlas->width());
    const float x0 = static_cast<float>(_atlasX), y0 = static_cast<float>(_atlasY), own = static_cast<float>(_atlasSize);
    float penX = topLeft.x, baseline = topLeft.y + _ascent;
    uint32_t prev = 0;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            penX = topLeft.x;
            baseline += _lineHeight;
            prev = 0;
            continue;
        }
        const Glyph* g = Find(cp);
        if (!g) continue;
        penX += Kerning(prev, cp);
        prev = cp;
        const Rect& a = g->atlasRect;
        if (a.width > 0 && a.height > 0) {
            GlyphQuad q;
            q.codepoint = cp;
            // Whole pixels keep the glyphs as crisp as they were rasterised.
            q.rect = Rect(std::round(penX + g->offset.x), std::round(baseline + g->offset.y), a.width, a.height);
            q.uv = _sharedAtlas ? Rect((x0 + a.x) / size, (y0 + own - a.yMax()) / size, a.width / size, a.height / size)
                                : Rect(a.x / size, 1.0f - a.yMax() / size, a.width / size, a.height / size);
            out.push_back(q);
        }
        penX += g->advance;
    }
    return out;
}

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
