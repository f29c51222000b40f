/*
 * Colours and places up to three child stripes for a named flag. SetFlag looks the name up in a
 * fixed table of band colours and direction, with grey horizontal bands for a name not found
 * there. Each child then gets one colour and, through its anchors, one third of the object's area.
 */
#include "ui/widgets/FlagImage.h"

#include <array>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Pellow {

VB_COMPONENT(FlagImage);

namespace {
// The colours run from top to bottom, or from left to right when vertical.
struct Stripes {
    bool vertical;
    std::array<uint32_t, 3> rgb;
};
vb::Color Rgb(uint32_t v) {
    // Each byte becomes a channel in 0..1: 0xC8102E gives 200/255, 16/255 and 46/255.
    return {static_cast<float>((v >> 16) & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
            static_cast<float>(v & 0xFF) / 255.0f, 1};
}
// A flag of two bands repeats a colour, as flag_pl does with white, which then covers two thirds.
const std::map<std::string, Stripes>& Table() {
    static const std::map<std::string, Stripes> table = {
        {"flag_gb", {false, {0x012169, 0xC8102E, 0x012169}}}, {"flag_us", {false, {0xB22234, 0xFFFFFF, 0x3C3B6E}}},
        {"flag_de", {false, {0x000000, 0xDD0000, 0xFFCE00}}}, {"flag_fr", {true, {0x0055A4, 0xFFFFFF, 0xEF4135}}},
        {"flag_it", {true, {0x009246, 0xFFFFFF, 0xCE2B37}}},  {"flag_es", {false, {0xAA151B, 0xF1BF00, 0xAA151B}}},
        {"flag_ru", {false, {0xFFFFFF, 0x0039A6, 0xD52B1E}}}, {"flag_pl", {false, {0xFFFFFF, 0xFFFFFF, 0xDC143C}}},
    };
    return table;
}
}  // namespace

void FlagImage::SetFlag(const std::string& flagName) {
    _flag = flagName;
    auto it = Table().find(flagName);
    Stripes s = it != Table().end() ? it->second : Stripes{false, {0x888888, 0xAAAAAA, 0x888888}};
    for (int i = 0; i < 3 && i < gameObject()->childCount(); ++i) {
        vb::GameObject* stripe = gameObject()->child(i);
        if (auto* image = stripe->GetComponent<vb::Image>()) image->SetColor(Rgb(s.rgb[static_cast<size_t>(i)]));
        if (auto* r = stripe->GetComponent<vb::RectTransform>()) {
            // Anchor y grows upwards, so horizontal bands are flipped: i = 0 has a = 0 and b = 1/3
            // and spans y from 2/3 to 1, the top.
            float a = static_cast<float>(i) / 3.0f, b = static_cast<float>(i + 1) / 3.0f;
            if (s.vertical)
                r->SetAnchors({a, 0}, {b, 1});
            else
                r->SetAnchors({0, 1 - b}, {1, 1 - a});
            // With no extra size and no offset the stripe fills exactly its anchored third.
            r->SetSizeDelta({0, 0});
            r->SetAnchoredPosition({0, 0});
        }
    }
}

}  // namespace Pellow
