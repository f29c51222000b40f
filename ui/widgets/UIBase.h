#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"

namespace Pellow {

class UIColorConfig;

// A widget coloured from the colour theme: it waits for the theme, then draws itself from it and
// again whenever the theme changes.
class UIBase : public vb::Component {
public:
    enum class UIColor {
        Primary = 0, Secondary = 1, Tertiary = 2, ButtonPrimary = 3, ButtonSecondary = 4, ButtonTertiary = 5,
        Green = 6, Red = 7, Blue = 8, Yellow = 9, White = 10
    };

    void Start() override;
    void OnDestroy() override;
    virtual void UpdateVisuals() = 0;

    // The theme's colour; magenta for a colour the theme lacks or without a theme.
    vb::Color GetColor(UIColor color) const;
    static vb::Color DarkenColor(const vb::Color& color, float amount);
    static vb::Color LightenColor(const vb::Color& color, float amount);
    static vb::Color GetShadowColor(const vb::Color& color) { return DarkenColor(color, 0.25f); }
    // Towards white for a positive amount, towards black for a negative one (-1..1); alpha towards 1.
    static vb::Color ApplyShade(const vb::Color& color, float amount);

protected:
    UIColorConfig* _colorConfig = nullptr;

private:
    vb::Routine WaitForConfig();
    int _subscription = 0;
};

}  // namespace Pellow
