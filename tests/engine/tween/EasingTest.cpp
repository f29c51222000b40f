/*
 * Checks the easing curves through Easing::Evaluate, with no engine or frames involved. Two tests
 * walk the Ease enum by integer value, so they rely on consecutive values and on the In, Out,
 * InOut order within a family. The rest compare single points with worked values, sample the
 * overshooting curves for their peaks, and check the text names of the enum.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Easing.h"

namespace vb::test {
namespace {

// The eases from InSine on come in families of three: In, Out, InOut.
constexpr int kFirstFamily = static_cast<int>(Ease::InSine);
constexpr int kLast = static_cast<int>(Ease::InOutBounce);

TEST(EasingTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (int e = static_cast<int>(Ease::Unset); e <= kLast; ++e) {
        Ease ease = static_cast<Ease>(e);
        EXPECT_NEAR(Easing::Evaluate(ease, 0.0f), 0.0f, 1e-5f) << EnumToString(ease);
        EXPECT_NEAR(Easing::Evaluate(ease, 1.0f), 1.0f, 1e-5f) << EnumToString(ease);
    }
}

TEST(EasingTest, OutMirrorsInAndInOutJoinsThemAtTheMiddle) {
    // The step of 3 lands on the In member of a family, and in + 1 and in + 2 are cast straight to
    // its Out and InOut. An ease inserted out of that order would pair unrelated curves.
    for (int in = kFirstFamily; in <= kLast; in += 3) {
        Ease easeIn = static_cast<Ease>(in), easeOut = static_cast<Ease>(in + 1), easeInOut = static_cast<Ease>(in + 2);
        // Back and Elastic shape their InOut with their own constants.
        bool squeezed = easeIn != Ease::InBack && easeIn != Ease::InElastic;
        // Elastic mirrors only at amplitude 1; larger ones shift the phase of the ringing.
        float amp = easeIn == Ease::InElastic ? 1.0f : Easing::kDefaultOvershoot;
        for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
            // Out is In turned half a turn about the centre: for the quadratic pair at t = 0.3,
            // In(0.7) = 0.49, so Out(0.3) = 0.51.
            EXPECT_NEAR(Easing::Evaluate(easeOut, t, amp), 1.0f - Easing::Evaluate(easeIn, 1.0f - t, amp), 1e-4f)
                << EnumToString(easeIn) << " t=" << t;
            // InOut is In squeezed into the first half and Out into the second.
            float half = t * 0.5f;
            if (squeezed) {
                EXPECT_NEAR(Easing::Evaluate(easeInOut, half), 0.5f * Easing::Evaluate(easeIn, t), 1e-4f)
                    << EnumToString(easeInOut) << " t=" << half;
            }
        }
        EXPECT_NEAR(Easing::Evaluate(easeInOut, 0.5f), 0.5f, 1e-4f) << EnumToString(easeInOut);
    }
}

TEST(EasingTest, KnownValues) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2. InBack at 0.5 is 0.25 * (2.70158 * 0.5 - 1.70158)
    // = -0.0876975, which also pins the default overshoot. The two OutBounce times are where its
    // first two arcs touch 1.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},     {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4)},
        {Ease::InExpo, 0.5f, 0.03125f},      {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f}, {Ease::OutBounce, 2.0f / 2.75f, 1.0f},
        {Ease::InBack, 0.5f, -0.0876975f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-4f) << EnumToString(c.ease) << " t=" << c.t;
}

TEST(EasingTest, BackOvershootsAndElasticRings) {
    float lowest = 0, highest = 0, elasticHigh = 0;
    for (int i = 1; i < 100; ++i) {
        float t = i / 100.0f;
        lowest = std::fmin(lowest, Easing::Evaluate(Ease::InBack, t));
        highest = std::fmax(highest, Easing::Evaluate(Ease::OutBack, t));
        elasticHigh = std::fmax(elasticHigh, Easing::Evaluate(Ease::OutElastic, t));
    }
    EXPECT_NEAR(lowest, -0.1f, 0.01f) << "the standard overshoot dips about 10%";
    EXPECT_NEAR(highest, 1.1f, 0.01f);
    EXPECT_GT(elasticHigh, 1.2f);
    // A larger overshoot dips further.
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f, 3.0f), Easing::Evaluate(Ease::InBack, 0.3f));
}

TEST(EasingTest, AssetsNameEveryEase) {
    // The count matches while the enum starts at 0, has no gaps and ends with InOutBounce. A named
    // ease added after that one fails here, which matters because the loops above stop at kLast.
    EXPECT_EQ(static_cast<int>(EnumNamesOf<Ease>().size()), kLast + 1);
    Ease parsed = Ease::Unset;
    ASSERT_TRUE(TryParseEnum("InOutElastic", parsed));
    EXPECT_EQ(parsed, Ease::InOutElastic);
    EXPECT_EQ(Ease{}, Ease::Unset);
    EXPECT_EQ(EnumToString(Ease::OutBounce), "OutBounce");
}

}  // namespace
}  // namespace vb::test
