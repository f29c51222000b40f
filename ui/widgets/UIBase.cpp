/*
 * Connects a widget to the colour theme and supplies the colour arithmetic its subclasses draw
 * with. Start launches a routine that waits for the theme, subscribes to its changes and calls
 * UpdateVisuals; OnDestroy ends the subscription. GetColor looks colours up, and the shade helpers
 * derive variants from them.
 */
#include "ui/widgets/UIBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/UIColorConfig.h"

namespace Pellow {

namespace {
constexpr vb::Color kMagenta{1, 0, 1, 1};

void ToHsv(const vb::Color& c, float& h, float& s, float& v) {
    float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
    v = mx;
    s = mx > 0 ? d / mx : 0;
    // Greys have no hue; taking 0 also avoids dividing by zero.
    if (d <= 0) {
        h = 0;
    } else if (mx == c.r) {
        h = std::fmod((c.g - c.b) / d, 6.0f);
    } else if (mx == c.g) {
        h = (c.b - c.r) / d + 2;
    } else {
        h = (c.r - c.g) / d + 4;
    }
    h /= 6;
    // Hues between magenta and red come out negative above and wrap round here: magenta gives -1,
    // then -1/6, then 5/6.
    if (h < 0) h += 1;
}

vb::Color FromHsv(float h, float s, float v) {
    // h * 6 picks one of six sectors and f is the place within it. The modulo below sends a hue of
    // exactly 1 back to red. Alpha is always 1, so darkening or lightening drops the input's
    // alpha.
    float i = std::floor(h * 6), f = h * 6 - i, p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    switch (static_cast<int>(i) % 6) {
        case 0: return {v, t, p, 1};
        case 1: return {q, v, p, 1};
        case 2: return {p, v, t, 1};
        case 3: return {p, q, v, 1};
        case 4: return {t, p, v, 1};
        default: return {v, p, q, 1};
    }
}

UIColorConfig* RegistryConfig() {
    ConfigFinder* finder = ConfigFinder::Instance();
    return finder ? finder->UIColorConfig() : nullptr;
}
}  // namespace

void UIBase::Start() { vb::StartRoutine(this, WaitForConfig()); }

vb::Routine UIBase::WaitForConfig() {
    while (!RegistryConfig()) co_await vb::WaitForNextFrame();
    _colorConfig = RegistryConfig();
    // The subscription covers later changes only, hence the direct UpdateVisuals call after it.
    _subscription = _colorConfig->UpdateUIVisuals.Subscribe(this, [this] { UpdateVisuals(); });
    UpdateVisuals();
}

void UIBase::OnDestroy() {
    // Both are still unset if the widget goes before the theme was found.
    if (_colorConfig && _subscription) _colorConfig->UpdateUIVisuals.Unsubscribe(_subscription);
}

vb::Color UIBase::GetColor(UIColor color) const {
    UIColorConfig* registry = RegistryConfig();
    if (!registry) {
        vb::Log::Error("Null Config.UIColorConfig!");
        return kMagenta;
    }
    // Before the routine has stored a theme, the button colours fall back to the registry's. The
    // first three colours come from the registry in either case.
    const UIColorConfig* own = _colorConfig ? _colorConfig : registry;
    switch (color) {
        case UIColor::Primary: return registry->PrimaryColor;
        case UIColor::Secondary: return registry->SecondaryColor;
        case UIColor::Tertiary: return registry->TertiaryColor;
        case UIColor::ButtonPrimary: return own->PrimaryButtonColor;
        case UIColor::ButtonSecondary: return own->SecondaryButtonColor;
        case UIColor::ButtonTertiary: return own->TertiaryButtonColor;
        case UIColor::Green: return own->GreenButtonColor;
        case UIColor::Red: return own->RedButtonColor;
        case UIColor::Blue: return own->BlueButtonColor;
        case UIColor::Yellow: return own->YellowButtonColor;
        case UIColor::White: return {1, 1, 1, 1};
    }
    return kMagenta;
}

vb::Color UIBase::DarkenColor(const vb::Color& color, float amount) {
    float h, s, v;
    ToHsv(color, h, s, v);
    // Only the brightness moves, and it stops at 0: a value of 0.2 darkened by 0.25 gives black.
    return FromHsv(h, s, std::clamp(v - amount, 0.0f, 1.0f));
}

vb::Color UIBase::LightenColor(const vb::Color& color, float amount) {
    float h, s, v;
    ToHsv(color, h, s, v);
    return FromHsv(h, s, std::clamp(v + amount, 0.0f, 1.0f));
}

vb::Color UIBase::ApplyShade(const vb::Color& color, float amount) {
    amount = std::clamp(amount, -1.0f, 1.0f);
    const float size = std::fabs(amount);
    auto towards = [](float from, float to, float k) { return from + (to - from) * k; };
    const float target = amount >= 0 ? 1.0f : 0.0f;
    // A channel of 0.4 becomes 0.7 for an amount of 0.5 and 0.2 for -0.5; an alpha of 0.5 becomes
    // 0.75 for both.
    return {towards(color.r, target, size), towards(color.g, target, size), towards(color.b, target, size),
            towards(color.a, 1.0f, size)};
}

}  // namespace Pellow
