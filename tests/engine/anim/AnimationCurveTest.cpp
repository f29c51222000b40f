/*
 * Evaluates curves at chosen times and compares them with values worked out by hand, then checks
 * where inserted keys land and how stepped segments hold.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"

namespace vb {
namespace {

TEST(AnimationCurveTest, EvaluatesLinearSmoothAndHeldEnds) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float time;
        float expected;
    };
    // The slopes on either side of the middle key are +1 and -1, which average to the flat tangent
    // expected there.
    AnimationCurve smooth({{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}});
    smooth.SetSmoothTangents();
    AnimationCurve polyline({{0, 0, 0, 0}, {1, 2, 0, 0}, {3, 0, 0, 0}});
    polyline.SetLinearTangents();
    // The ease at 0.25 is 3t² - 2t³ = 0.1875 - 0.03125 = 0.15625.
    const Case cases[] = {
        {"linear midpoint", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1.0f},
        {"linear end", AnimationCurve::Linear(0, 0, 2, 4), 2.0f, 4.0f},
        {"held before the first key", AnimationCurve::Linear(1, 3, 2, 4), -5.0f, 3.0f},
        {"held after the last key", AnimationCurve::Linear(1, 3, 2, 4), 10.0f, 4.0f},
        {"ease in-out is symmetric", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"ease in-out starts slowly", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"constant", AnimationCurve::Constant(0, 1, 7), 0.3f, 7.0f},
        {"smooth passes through its keys", smooth, 1.0f, 1.0f},
        {"smooth tangent at the middle key is flat", smooth, 0.5f, 0.5f},
        {"polyline second segment", polyline, 2.0f, 1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrderAndStepKeysHold) {
    AnimationCurve curve;
    curve.AddKey(2, 20);
    // AddKey returns the index after sorting, so a key at time 1 goes in before the one at 2.
    EXPECT_EQ(curve.AddKey(1, 10), 0);
    EXPECT_EQ(curve.AddKey(3, 30), 2);
    curve.SetLinearTangents();
    EXPECT_NEAR(curve.Evaluate(1.5f), 15.0f, 1e-5f);
    // Infinite tangents turn the segment into a step: 1 holds right up to time 1, where 5 takes
    // over.
    AnimationCurve step({{0, 1, 0, INFINITY}, {1, 5, INFINITY, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);
}

}  // namespace
}  // namespace vb
