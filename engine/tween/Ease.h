/*
 * Gives each easing curve an enumerator and a matching text name, so that code can switch on the
 * value while assets spell it as a string. Easing::Evaluate turns a value into a curve.
 */
#pragma once
#include "engine/core/EnumNames.h"

namespace vb {

// Easing curves by name, as assets spell them. Unset means "the tween's default" (OutQuad for
// tweens, Linear for sequences).
enum class Ease {
    // Zero, so a value-initialised Ease means that no curve was chosen.
    Unset = 0,
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// A new curve needs an enumerator above, a pair here and a case in Easing::Evaluate. Without the
// case, Evaluate falls through to its final return and the curve plays as Linear.
VB_ENUM_NAMES(Ease, {Ease::Unset, "Unset"}, {Ease::Linear, "Linear"}, {Ease::InSine, "InSine"},
              {Ease::OutSine, "OutSine"}, {Ease::InOutSine, "InOutSine"}, {Ease::InQuad, "InQuad"},
              {Ease::OutQuad, "OutQuad"}, {Ease::InOutQuad, "InOutQuad"}, {Ease::InCubic, "InCubic"},
              {Ease::OutCubic, "OutCubic"}, {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},
              {Ease::OutQuart, "OutQuart"}, {Ease::InOutQuart, "InOutQuart"}, {Ease::InQuint, "InQuint"},
              {Ease::OutQuint, "OutQuint"}, {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"},
              {Ease::OutExpo, "OutExpo"}, {Ease::InOutExpo, "InOutExpo"}, {Ease::InCirc, "InCirc"},
              {Ease::OutCirc, "OutCirc"}, {Ease::InOutCirc, "InOutCirc"}, {Ease::InElastic, "InElastic"},
              {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"}, {Ease::InBack, "InBack"},
              {Ease::OutBack, "OutBack"}, {Ease::InOutBack, "InOutBack"}, {Ease::InBounce, "InBounce"},
              {Ease::OutBounce, "OutBounce"}, {Ease::InOutBounce, "InOutBounce"})

}  // namespace vb
