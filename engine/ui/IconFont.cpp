/*
 * Turns icon names into glyphs of an icon font and loads that font with just the code points in
 * one table. Name lookups scan the table and use code point 0 for "unknown", which Glyph passes on
 * as an empty string. Both font loaders depend on Path, which searches for the file once, and
 * return null when it found none. Loaded fonts stay in function statics, so they are shared by
 * later calls.
 */
#include "engine/ui/IconFont.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/render/Font.h"

namespace vb {

namespace {

// Names are the keys and the first match wins, so they must be unique. Code points may repeat:
// "trophy" and "events" share 0xF091.
struct Icon {
    const char* name;
    uint32_t codepoint;
};

// Font Awesome 4 code points.
constexpr Icon kIcons[] = {
    {"coin", 0xF192},         // a disc with a ring round its centre
    {"circle", 0xF111},       // a dot, a badge behind a number
    {"gem", 0xF219},          // hard currency
    {"medal", 0xF0A3},        // a rosette; tinted bronze, silver or gold
    {"trophy", 0xF091},
    {"star", 0xF005},
    {"lock", 0xF023},
    {"unlock", 0xF09C},
    {"key", 0xF084},
    {"gear", 0xF013},
    {"menu", 0xF0C9},         // three bars
    {"reset", 0xF01E},        // a turning arrow
    {"hand", 0xF25A},         // a pointing hand
    {"check", 0xF00C},
    {"close", 0xF00D},
    {"turn", 0xF0EC},         // two opposed arrows
    {"flip-direction", 0xF079},
    {"play", 0xF04B},
    {"caret-down", 0xF0D7},   // an open section's head
    {"caret-right", 0xF0DA},  // a closed section's head
    {"pause", 0xF04C},
    {"video", 0xF03D},
    {"gift", 0xF06B},
    {"sound", 0xF028},
    {"vibration", 0xF10B},
    {"store", 0xF07A},
    {"calendar", 0xF073},
    {"copy", 0xF0C5},
    {"globe", 0xF0AC},
    {"info", 0xF05A},
    {"user", 0xF007},
    {"trash", 0xF1F8},
    {"envelope", 0xF0E0},
    {"wifi", 0xF1EB},
    {"picture", 0xF03E},
    {"pencil", 0xF040},
    {"link", 0xF0C1},
    {"back", 0xF053},
    {"next", 0xF054},
    {"mute", 0xF026},
    {"equipment", 0xF183},
    {"events", 0xF091},
    {"whatsapp", 0xF232},
    {"facebook", 0xF09A},
    {"twitter", 0xF099},
    {"instagram", 0xF16D},
    {"vk", 0xF189},
    {"comment", 0xF075},      // a speech bubble
    {"mobile", 0xF10B},       // a phone
};

constexpr float kMeasureSize = 64.0f;

std::string EncodeUtf8(uint32_t cp) {
    std::string out;
    AppendUtf8(out, cp);
    return out;
}

// Every code point of the table, one range each, so that the atlas holds only the pictures used.
std::vector<std::pair<uint32_t, uint32_t>> Ranges() {
    std::vector<uint32_t> cps;
    for (const Icon& i : kIcons) cps.push_back(i.codepoint);
    std::sort(cps.begin(), cps.end());
    // std::unique drops only adjacent duplicates, hence the sort first. A duplicate left in would
    // add a second range for the same code point.
    cps.erase(std::unique(cps.begin(), cps.end()), cps.end());
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    for (uint32_t cp : cps) {
        // Neighbouring code points extend the last range: 0xF00C and 0xF00D become one pair, while
        // 0xF005 and 0xF007 stay two. Both ends are inclusive.
        if (!ranges.empty() && ranges.back().second + 1 == cp)
            ranges.back().second = cp;
        else
            ranges.emplace_back(cp, cp);
    }
    return ranges;
}

}  // namespace

// Accepts names with or without the prefix: "icon_gear" and "gear" both give "gear". A name
// missing from the table gives an empty string.
std::string IconFont::ForSprite(std::string_view spriteName) {
    constexpr std::string_view prefix = "icon_";
    if (spriteName.substr(0, prefix.size()) == prefix) spriteName.remove_prefix(prefix.size());
    return Has(spriteName) ? std::string(spriteName) : std::string();
}

uint32_t IconFont::Codepoint(std::string_view name) {
    for (const Icon& i : kIcons)
        if (name == i.name) return i.codepoint;
    // Zero can stand for "not found" because no table entry uses it.
    return 0;
}

std::string IconFont::Glyph(std::string_view name) {
    uint32_t cp = Codepoint(name);
    return cp ? EncodeUtf8(cp) : std::string();
}

std::vector<std::string> IconFont::Names() {
    std::vector<std::string> names;
    for (const Icon& i : kIcons) names.emplace_back(i.name);
    return names;
}

const std::string& IconFont::Path() {
    // Runs on the first call and keeps its result, even an empty one. The application's data path
    // must therefore be set before any icon is asked for, and a file added later is not noticed.
    static const std::string path = [] {
        std::vector<std::string> candidates;
        if (!Application::dataPath().empty())
            candidates.push_back(Application::dataPath() + "/fonts/fontawesome-webfont.ttf");
#ifdef VB_SOURCE_DATA_DIR
        candidates.push_back(std::string(VB_SOURCE_DATA_DIR) + "/fonts/fontawesome-webfont.ttf");
#endif
        candidates.push_back("/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf");
        candidates.push_back("/usr/share/fonts-font-awesome/fonts/fontawesome-webfont.ttf");
        // Order is priority: the application's own data comes before the system font folders, and
        // the first file that opens wins.
        for (const std::string& c : candidates)
            if (std::ifstream(c).good()) return c;
        Log::Error("The icon font was not found (data/fonts/fontawesome-webfont.ttf or fonts-font-awesome): "
                   "the interface draws no icons");
        return std::string();
    }();
    return path;
}

std::shared_ptr<Font> IconFont::AtSize(float pixelHeight) {
    if (Path().empty()) return nullptr;
    // Converted before the lookup, so that requests sharing an atlas height share one cached font
    // instead of loading another for each float value.
    pixelHeight = Font::AtlasHeightFor(pixelHeight);
    static std::map<float, std::shared_ptr<Font>> cache;
    auto& slot = cache[pixelHeight];
    // An empty slot is filled on first use. If a load yields null, the slot stays empty and the
    // next call tries again.
    if (!slot) slot = Font::Load(Path(), pixelHeight, Ranges());
    return slot;
}

// Metrics are loaded once at one fixed size, whatever size is drawn. The static keeps ownership,
// so callers must not delete the pointer and must expect null when there is no font file.
const Font* IconFont::Measure() {
    static const std::shared_ptr<Font> font = Path().empty() ? nullptr : Font::LoadMetrics(Path(), kMeasureSize, Ranges());
    return font.get();
}

}  // namespace vb
