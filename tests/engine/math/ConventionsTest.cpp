/*
 * Pins down the conventions of the math types: axis directions, rotation order, angle ranges,
 * clamping and tolerances. Most checks apply an operation to a simple input and compare it with a
 * value that can be worked out by hand, or reach the same result by a second route, such as a
 * matrix against its quaternion. Rotations are mostly compared as rotations or by the vectors they
 * turn, because different angles can describe the same one. Code that relies on these conventions
 * would change behaviour if an expected value here were changed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vb::test {
namespace {

// Compares by distance, so eps bounds the error of the whole vector. A NaN makes the comparison
// false and so fails the check.
bool Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) { return (a - b).magnitude() < eps; }

TEST(QuaternionConventionTest, EulerAnglesTurnTheAxesTheEngineWay) {
    struct Case {
        Vector3 euler, input, expected;
    };
    // Left-handed, Y up, Z forward: positive X pitches forward down, positive Y turns right,
    // positive Z rolls the right side up... and Z applies first, then X, then Y.
    const Case cases[] = {
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, 90, 0}, Vector3::right(), Vector3::back()},
        // Z first (right -> up), then X (up -> forward), then Y (forward -> right).
        {{90, 90, 90}, Vector3::right(), Vector3::right()},
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},
    };
    // The case 90, 0, 90 tells the orders apart: Z first takes right to up and X then takes up to
    // forward, while X first would leave right alone and Z would end at up.
    for (const auto& c : cases) {
        Vector3 got = Quaternion::Euler(c.euler) * c.input;
        EXPECT_TRUE(Near(got, c.expected)) << c.euler.x << "," << c.euler.y << "," << c.euler.z << " gave " << got.x
                                           << "," << got.y << "," << got.z;
    }
    // In a product the rightmost rotation acts first, so Y * X * Z applies Z, then X, then Y, as
    // Euler does.
    Quaternion zxy = Quaternion::Euler(0, 40, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 20);
    EXPECT_TRUE(Quaternion::Euler(30, 40, 20) == zxy);
}

TEST(QuaternionConventionTest, EulerAnglesRoundTripAwayFromGimbalLock) {
    // Pitches of 300 and 280 stand for -60 and -80, so each one here stays within a quarter turn
    // of level.
    const Vector3 angles[] = {{0, 0, 0},     {10, 20, 30},   {45, 135, 270}, {300, 10, 350},
                              {80, 200, 10}, {280, 359, 1},  {0, 180, 0},    {30, 0, 180}};
    for (const Vector3& e : angles) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        EXPECT_TRUE(Quaternion::Euler(back) == q) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            // Angles come back in the range from 0 up to but not including 360, so a tiny negative
            // angle must not round to 360.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // The same angles come back when they are already in range and the pitch is within +-90.
    Vector3 e = Quaternion::Euler(10, 20, 30).eulerAngles();
    EXPECT_TRUE(Near(e, Vector3(10, 20, 30), 1e-3f));
    // At a pitch of 90, yaw and roll turn about the same line, so many pairs give the same
    // rotation and only the rotation itself can be compared.
    Vector3 g = Quaternion::Euler(90, 30, 0).eulerAngles();
    EXPECT_TRUE(Quaternion::Euler(g) == Quaternion::Euler(90, 30, 0)) << "gimbal lock still gives the rotation";
}

TEST(QuaternionConventionTest, AngleAxisLookRotationSlerpRotateTowards) {
    EXPECT_TRUE(Quaternion::AngleAxis(90, Vector3::up()) == Quaternion::Euler(0, 90, 0));
    float angle;
    Vector3 axis;
    // The axis is passed in with a length of about 1.41 and has to come back as a unit vector,
    // with the angle in degrees.
    Quaternion::AngleAxis(70, Vector3(1, 1, 0)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3(1, 1, 0).normalized()));

    // The up vector is neither unit length nor square to forward. Forward is kept exactly and up
    // is bent to fit, which still leaves it within a dot product of about 0.999 of straight up.
    Quaternion look = Quaternion::LookRotation(Vector3(1, 0, 1), Vector3(0, 5, 0.3f));
    EXPECT_TRUE(Near(look * Vector3::forward(), Vector3(1, 0, 1).normalized()));
    EXPECT_GT(Vector3::Dot(look * Vector3::up(), Vector3::up()), 0.99f);
    EXPECT_NEAR(Vector3::Dot(look * Vector3::up(), look * Vector3::forward()), 0.0f, 1e-5f);
    // Forward and the usual up are parallel here, so their cross product is zero and the sideways
    // axis has to be found another way.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up()))
        << "forward along up still looks there";

    Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 120, 0);
    // A quarter of the 120 degree turn is 30. Unclamped, 1.5 carries on past the end to 180.
    EXPECT_TRUE(Quaternion::Slerp(a, b, 0.25f) == Quaternion::Euler(0, 30, 0));
    EXPECT_TRUE(Quaternion::Slerp(a, b, 2.0f) == b) << "clamped";
    EXPECT_TRUE(Quaternion::SlerpUnclamped(a, b, 1.5f) == Quaternion::Euler(0, 180, 0));
    EXPECT_NEAR(Quaternion::Angle(a, b), 120.0f, 1e-3f);
    EXPECT_TRUE(Quaternion::RotateTowards(a, b, 50) == Quaternion::Euler(0, 50, 0));
    EXPECT_TRUE(Quaternion::RotateTowards(a, b, 500) == b) << "no overshoot";
    // The short way round, even from a negated quaternion.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    // A quaternion and its negative are the same rotation, so halfway must be 60; interpolating
    // towards the negated values as they stand would take the long way and pass through -120.
    EXPECT_TRUE(Quaternion::Slerp(a, negB, 0.5f) == Quaternion::Euler(0, 60, 0));
}

TEST(VectorConventionTest, SignedAngleIsLeftHandedAboutTheAxis) {
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f);
    // Turning the axis over flips the sign and leaves the size of the angle alone.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90.0f);
    // Agrees with the rotation that carries one onto the other.
    Vector3 turned = Quaternion::AngleAxis(Vector3::SignedAngle(Vector3::forward(), Vector3(1, 0, -1), Vector3::up()),
                                           Vector3::up()) * Vector3::forward();
    EXPECT_TRUE(Near(turned, Vector3(1, 0, -1).normalized()));
}

TEST(VectorConventionTest, LerpClampsMoveTowardsStopsAndSmoothDampSettles) {
    EXPECT_EQ(Vector3::Lerp(Vector3::zero(), Vector3::one(), 1.5f), Vector3::one());
    EXPECT_EQ(Vector3::Lerp(Vector3::zero(), Vector3::one(), -1.0f), Vector3::zero());
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero(), Vector3::one(), 1.5f), Vector3(1.5f, 1.5f, 1.5f));
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 2), 4.0f);
    // The target is 5 away, so a step of 2 covers two fifths of the way: 3 * 0.4 = 1.2 and 4 * 0.4
    // = 1.6. A step longer than the distance lands exactly on the target.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(3, 4, 0), 2), Vector3(1.2f, 1.6f, 0));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(3, 4, 0), 10), Vector3(3, 4, 0));
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(5, 1, 1.5f), 3.5f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(5, 1, 10), 1.0f);

    // Runs 600 steps of 1/60 s, ten seconds in all, which is ten times the longest smooth time.
    // The velocity variables carry the motion from call to call, so each value needs its own,
    // starting from zero.
    for (float smooth : {0.05f, 0.3f, 1.0f}) {
        float v = 0, vel = 0;
        Vector3 p, pvel;
        float farthest = 0;
        for (int i = 0; i < 600; ++i) {
            // With five arguments the last is the time step; with six, the fifth is the top speed
            // and the time step follows it.
            v = Mathf::SmoothDamp(v, 10.0f, vel, smooth, 1.0f / 60.0f);
            p = Vector3::SmoothDamp(p, Vector3(0, 0, 10), pvel, smooth, Mathf::Infinity, 1.0f / 60.0f);
            farthest = std::fmax(farthest, std::fmax(v, p.z));
        }
        EXPECT_NEAR(v, 10.0f, 1e-3f) << smooth;
        EXPECT_NEAR(p.z, 10.0f, 1e-3f) << smooth;
        EXPECT_LE(farthest, 10.0f) << "never overshoots, smooth time " << smooth;
    }
    float vel = 0;
    // At a top speed of 5, a step of 0.1 s may cover 0.5 at most, however far away the target is.
    float capped = Mathf::SmoothDamp(0, 100, vel, 0.1f, 5.0f, 0.1f);
    EXPECT_LE(capped, 0.5f + 1e-4f) << "max speed caps the step";
}

TEST(MathfConventionTest, RepeatPingPongDeltaAngleApproximately) {
    struct Case {
        float t, repeat3, pingPong3;
    };
    // Repeat wraps negatives upwards, so -1 becomes 2. PingPong folds back at the length: 3.5 is
    // half past 3 and gives 2.5.
    const Case cases[] = {{0, 0, 0}, {2, 2, 2}, {3.5f, 0.5f, 2.5f}, {7, 1, 1}, {-1, 2, 1}, {-4, 2, 2}};
    for (const auto& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, 3), c.repeat3, 1e-5f) << c.t;
        EXPECT_NEAR(Mathf::PingPong(c.t, 3), c.pingPong3, 1e-5f) << c.t;
    }
    // Takes the shorter way round: 350 - 10 = 340 is the same turn as -20. Results lie above -180
    // and go up to 180 inclusive.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 540), 180.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, -180), 180.0f) << "a half turn is +180";
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(720, 45), 45.0f);
    // Half of the 20 degree turn is added to 350, and the result is not wrapped back to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    // Near zero a purely relative tolerance would shrink to almost nothing, so a small fixed one
    // has to apply.
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-40f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f)) << "relative for large values";
}

TEST(MatrixConventionTest, TrsTimesInverseIsIdentityAndMatchesTheQuaternion) {
    // The uneven scale matters: with it, the inverse can't be had by simply transposing the upper
    // 3x3 part.
    Matrix4x4 m = Matrix4x4::TRS(Vector3(1, -2, 3), Quaternion::Euler(20, 130, -40), Vector3(2, 0.5f, 3));
    Matrix4x4 id = m * m.inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(id(r, c), r == c ? 1.0f : 0.0f, 1e-5f) << r << "," << c;
    Quaternion q = Quaternion::Euler(20, 130, -40);
    Vector3 v(0.3f, -1, 2);
    EXPECT_TRUE(Near(Matrix4x4::Rotate(q).MultiplyVector(v), q * v));
    // Spells out the order inside TRS: scale first, then rotate, then move. MultiplyVector leaves
    // the move out, so the check before this one needs no offset.
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(v), q * Vector3::Scale(Vector3(2, 0.5f, 3), v) + Vector3(1, -2, 3)));
    EXPECT_TRUE(Near(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(v)), v));
    EXPECT_EQ(m.GetPosition(), Vector3(1, -2, 3));
}

}  // namespace
}  // namespace vb::test
