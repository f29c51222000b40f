/*
 * Checks the random generator and its static facade in two ways: by exact comparison of draw
 * sequences and by statistics over many samples. The exact tests turn a run of mixed draws into a
 * list of floats, so that seeds, saved states and the two interfaces can be compared as plain
 * vectors. The facade's state is shared between tests, so a test that uses it seeds it first. The
 * statistical tests use fixed seeds and therefore give the same result on each run.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

using namespace vb;

namespace {

// A mix of every operation, so that a sequence check covers all of them.
std::vector<float> Draws(RandomGenerator& g) {
    // Each round adds ten floats, 200 in all. The calls stand in separate statements because the
    // order of draws decides the numbers.
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(static_cast<float>(g.Range(-50, 50)));
        out.push_back(g.Range(-2.0f, 3.0f));
        out.push_back(g.value());
        Vector3 s = g.insideUnitSphere();
        Quaternion q = g.rotation();
        out.insert(out.end(), {s.x, s.y, s.z, q.x, q.y, q.z, q.w});
    }
    return out;
}

// Must make the same calls in the same order as Draws, since the tests compare the two lists; the
// loop in GeneratorsAreIndependentOfTheFacade has to match as well.
std::vector<float> FacadeDraws() {
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(static_cast<float>(Random::Range(-50, 50)));
        out.push_back(Random::Range(-2.0f, 3.0f));
        out.push_back(Random::value());
        Vector3 s = Random::insideUnitSphere();
        Quaternion q = Random::rotation();
        out.insert(out.end(), {s.x, s.y, s.z, q.x, q.y, q.z, q.w});
    }
    return out;
}

constexpr int Samples = 100000;

}  // namespace

TEST(RandomTest, MatchesThePublishedXorshift128Sequence) {
    // The first outputs from the initial state in Marsaglia's "Xorshift RNGs" (2003).
    RandomGenerator g = RandomGenerator::FromState({123456789u, 362436069u, 521288629u, 88675123u});
    // FromState takes the four words as they are, so seeding plays no part and a change in the
    // step or the word order shows up in these values.
    EXPECT_EQ(g.NextUInt(), 3701687786u);
    EXPECT_EQ(g.NextUInt(), 458299110u);
    EXPECT_EQ(g.NextUInt(), 2500872618u);
}

TEST(RandomTest, SameSeedGivesSameSequenceAndSeedsDiffer) {
    RandomGenerator a(42), b(42), c(43);
    std::vector<float> first = Draws(a);
    EXPECT_EQ(first, Draws(b));
    EXPECT_NE(first, Draws(c));

    // The facade is one such generator: same seed, same numbers.
    Random::InitState(42);
    EXPECT_EQ(FacadeDraws(), first);

    // Reseeding starts over.
    a.InitState(42);
    EXPECT_EQ(Draws(a), first);
}

TEST(RandomTest, SavedStateResumesTheSequence) {
    Random::InitState(7);
    // One draw moves the generator off its seeded start, so the saved state is from mid-sequence
    // and a restore that merely reseeded would fail.
    Random::value();
    RandomState saved = Random::State();
    std::vector<float> next = FacadeDraws();
    Random::SetState(saved);
    EXPECT_EQ(FacadeDraws(), next);
    RandomGenerator restored = RandomGenerator::FromState(saved);
    EXPECT_EQ(Draws(restored), next);

    // An all-zero state cannot advance; it is taken as seed 0 instead of giving zeros for ever.
    RandomGenerator zero = RandomGenerator::FromState({});
    RandomGenerator seeded(0);
    EXPECT_EQ(zero.State(), seeded.State());
    EXPECT_NE(zero.NextUInt(), 0u);
}

TEST(RandomTest, GeneratorsAreIndependentOfTheFacade) {
    Random::InitState(5);
    std::vector<float> expected = FacadeDraws();
    Random::InitState(5);
    RandomGenerator own(5);
    std::vector<float> mixed;
    for (int i = 0; i < 20; ++i) {
        // If the two shared state, these extra draws would shift the facade's numbers and mixed
        // would differ from expected.
        own.value();
        own.rotation();
        mixed.push_back(static_cast<float>(Random::Range(-50, 50)));
        mixed.push_back(Random::Range(-2.0f, 3.0f));
        mixed.push_back(Random::value());
        Vector3 s = Random::insideUnitSphere();
        Quaternion q = Random::rotation();
        mixed.insert(mixed.end(), {s.x, s.y, s.z, q.x, q.y, q.z, q.w});
    }
    EXPECT_EQ(mixed, expected);
}

TEST(RandomTest, IntegerRangeStaysInBoundsAndReachesEveryValue) {
    struct Case {
        int min, max;
    };
    RandomGenerator g(1);
    // The upper bound is excluded: {0, 6} must give exactly 0 to 5, and {10, 11} only 10. The last
    // two cases sit at the ends of int, where an overflow would show.
    for (const Case& c : {Case{0, 6}, Case{-3, -1}, Case{-5, 5}, Case{10, 11}, Case{INT_MAX - 2, INT_MAX},
                          Case{INT_MIN, INT_MIN + 3}}) {
        std::map<int, int> seen;
        for (int i = 0; i < 2000; ++i) {
            int r = g.Range(c.min, c.max);
            ASSERT_GE(r, c.min);
            ASSERT_LT(r, c.max);
            ++seen[r];
        }
        EXPECT_EQ(static_cast<int64_t>(seen.size()), static_cast<int64_t>(c.max) - c.min) << c.min << ".." << c.max;
    }
    // The whole int range: both halves appear.
    int negative = 0;
    // The span is 2^32 - 1, too wide for an int. About 500 draws should be negative, with a
    // standard deviation near 16.
    for (int i = 0; i < 1000; ++i) negative += g.Range(INT_MIN, INT_MAX) < 0;
    EXPECT_GT(negative, 400);
    EXPECT_LT(negative, 600);
}

TEST(RandomTest, IntegerRangeWithoutRoomGivesTheMinimum) {
    struct Case {
        int min, max;
    };
    RandomGenerator g(1);
    // Equal or reversed bounds give the first argument, not the smaller one: {5, 3} gives 5.
    for (const Case& c : {Case{5, 5}, Case{5, 3}, Case{INT_MAX, INT_MIN}, Case{0, -1}}) {
        for (int i = 0; i < 10; ++i) EXPECT_EQ(g.Range(c.min, c.max), c.min);
    }
}

TEST(RandomTest, IntegerRangeIsEven) {
    RandomGenerator g(99);
    // 3 does not divide 2^32; a plain modulo would still look even at this size, but a wrong span would not.
    int counts[3] = {};
    for (int i = 0; i < Samples; ++i) ++counts[g.Range(0, 3)];
    for (int n : counts) EXPECT_NEAR(n, Samples / 3.0, Samples * 0.01);
}

TEST(RandomTest, FloatsAreUniformWithinTheirBounds) {
    RandomGenerator g(3);
    double sum = 0, sumSquares = 0;
    for (int i = 0; i < Samples; ++i) {
        float v = g.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        sumSquares += v * v;
    }
    double mean = sum / Samples;
    EXPECT_NEAR(mean, 0.5, 0.005);
    // The mean of squares minus the squared mean is the variance, 1/3 - 1/4 = 1/12 for an even
    // spread; the mean alone would also accept values bunched around 0.5.
    EXPECT_NEAR(sumSquares / Samples - mean * mean, 1.0 / 12.0, 0.002);

    struct Case {
        float a, b;
    };
    // Float bounds may come in either order. The span of {-1e38, 3e38} is 4e38, beyond the largest
    // float, so a plain subtraction in float would give infinity. For {2.5, 2.5} the tolerance
    // below is zero, so the draws must be exactly 2.5.
    for (const Case& c : {Case{-2.0f, 3.0f}, Case{5.0f, 1.0f}, Case{-1e38f, 3e38f}, Case{2.5f, 2.5f}}) {
        float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        double rangeSum = 0;
        for (int i = 0; i < 10000; ++i) {
            float r = g.Range(c.a, c.b);
            ASSERT_TRUE(std::isfinite(r));
            ASSERT_GE(r, lo);
            ASSERT_LE(r, hi);
            rangeSum += r;
        }
        EXPECT_NEAR(rangeSum / 10000, (static_cast<double>(lo) + hi) / 2, (static_cast<double>(hi) - lo) * 0.02);
    }
}

TEST(RandomTest, SpherePointsAreUniform) {
    RandomGenerator g(11);
    Vector3 meanOn, meanIn;
    double squares[3] = {};
    int innerHalf = 0;
    for (int i = 0; i < Samples; ++i) {
        Vector3 on = g.onUnitSphere();
        ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
        meanOn += on / Samples;
        for (int k = 0; k < 3; ++k) squares[k] += on[k] * on[k] / Samples;

        Vector3 in = g.insideUnitSphere();
        ASSERT_LE(in.magnitude(), 1.0f + 1e-5f);
        meanIn += in / Samples;
        innerHalf += in.magnitude() < 0.5f;
    }
    EXPECT_LT(meanOn.magnitude(), 0.01f);
    EXPECT_LT(meanIn.magnitude(), 0.01f);
    // Each axis carries a third of the unit length on average (a normalised cube would not).
    for (double s : squares) EXPECT_NEAR(s, 1.0 / 3.0, 0.005);
    // The inner half radius holds an eighth of the ball's volume.
    EXPECT_NEAR(innerHalf / static_cast<double>(Samples), 0.125, 0.005);
}

TEST(RandomTest, CirclePointsAreUniform) {
    RandomGenerator g(13);
    Vector2 mean;
    int innerHalf = 0, firstQuadrant = 0;
    for (int i = 0; i < Samples; ++i) {
        Vector2 p = g.insideUnitCircle();
        ASSERT_LE(p.magnitude(), 1.0f + 1e-5f);
        mean += p / Samples;
        innerHalf += p.magnitude() < 0.5f;
        firstQuadrant += p.x > 0 && p.y > 0;
    }
    EXPECT_LT(mean.magnitude(), 0.01f);
    // Half the radius encloses 0.5 * 0.5 = 0.25 of the disc's area; a radius drawn evenly from 0
    // to 1 would put half of the points there.
    EXPECT_NEAR(innerHalf / static_cast<double>(Samples), 0.25, 0.006);
    EXPECT_NEAR(firstQuadrant / static_cast<double>(Samples), 0.25, 0.006);
}

TEST(RandomTest, RotationsAreUniform) {
    RandomGenerator g(17);
    int small = 0;
    Vector3 meanForward;
    for (int i = 0; i < Samples; ++i) {
        Quaternion q = g.rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        // q and -q are the same rotation, so the absolute value of w gives the shorter angle, from
        // 0 to pi. The min keeps rounding from passing acos a value above 1, which would give NaN.
        float angle = 2.0f * std::acos(std::min(1.0f, std::fabs(q.w)));
        small += angle < std::numbers::pi_v<float> / 2;
        meanForward += (q * Vector3::forward()) / Samples;
    }
    // For uniform rotations P(angle < t) = (t - sin t) / pi; random Euler angles would miss this badly.
    double expected = (std::numbers::pi / 2 - 1) / std::numbers::pi;
    EXPECT_NEAR(small / static_cast<double>(Samples), expected, 0.006);
    EXPECT_LT(meanForward.magnitude(), 0.01f);
}
