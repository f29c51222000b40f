/*
 * Checks the geometric primitives, Ray, Plane, Bounds and Rect, against shapes simple enough to
 * work out by hand. Each test builds one shape and asks it for distances, containment or hits,
 * with special attention to the borders, where touching counts for Bounds but sharing a maximum
 * edge does not for Rect. The ray tests depend on Ray making its direction unit length, since the
 * hit distances are measured in world units along it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

namespace vb::test {
namespace {

TEST(RayTest, DirectionIsNormalizedAndPointsAreAlongIt) {
    // The direction is given with length 5. If it weren't normalized, GetPoint(2) would end at z =
    // 13 instead of 5.
    Ray r(Vector3(1, 2, 3), Vector3(0, 0, 5));
    EXPECT_EQ(r.direction(), Vector3::forward());
    EXPECT_EQ(r.GetPoint(2), Vector3(1, 2, 5));
}

TEST(PlaneTest, ConstructionsAgreeAndDistancesAreSigned) {
    // The floor at y = 1, three ways.
    Plane fromPoint(Vector3(0, 3, 0), Vector3(5, 1, 5));
    // The order of the points decides the facing: the cross product of the steps from the first
    // point to the second and third points up.
    Plane fromPoints(Vector3(0, 1, 0), Vector3(0, 1, 1), Vector3(1, 1, 0));
    Plane direct(Vector3::up(), -1.0f);
    // The stored distance is the negated height along the normal, so a point's signed distance is
    // its y minus 1: 4 gives 3 and -1 gives -2.
    for (const Plane& p : {fromPoint, fromPoints, direct}) {
        EXPECT_EQ(p.normal(), Vector3::up());
        EXPECT_FLOAT_EQ(p.distance(), -1.0f);
        EXPECT_FLOAT_EQ(p.GetDistanceToPoint(Vector3(7, 4, -2)), 3.0f);
        EXPECT_FLOAT_EQ(p.GetDistanceToPoint(Vector3(0, -1, 0)), -2.0f);
        EXPECT_TRUE(p.GetSide(Vector3(0, 2, 0)));
        EXPECT_FALSE(p.GetSide(Vector3(0, 0, 0)));
        EXPECT_EQ(p.ClosestPointOnPlane(Vector3(3, 9, 4)), Vector3(3, 1, 4));
    }
    // Swapping two points turns the plane over.
    Plane reversed(Vector3(0, 1, 0), Vector3(1, 1, 0), Vector3(0, 1, 1));
    EXPECT_EQ(reversed.normal(), Vector3::down());
    Plane flipped = direct;
    // Flip negates the normal and the distance together, so the plane stays in place and only the
    // sign of each side changes: y = 4 now gives -4 + 1 = -3.
    flipped.Flip();
    EXPECT_EQ(flipped.normal(), Vector3::down());
    EXPECT_FLOAT_EQ(flipped.GetDistanceToPoint(Vector3(0, 4, 0)), -3.0f);
    EXPECT_TRUE(direct.SameSide(Vector3(0, 2, 0), Vector3(9, 5, 9)));
    EXPECT_FALSE(direct.SameSide(Vector3(0, 2, 0), Vector3(0, 0, 0)));
}

TEST(PlaneTest, Raycast) {
    // The second ray drops 3 at 45 degrees, so it travels 3 * sqrt(2) to the floor.
    Plane floor(Vector3::up(), Vector3::zero());
    struct Case {
        Ray ray;
        bool hit;
        float enter;
    };
    const Case cases[] = {
        {Ray(Vector3(0, 5, 0), Vector3(0, -1, 0)), true, 5.0f},
        {Ray(Vector3(0, 3, 0), Vector3(0, -1, 1)), true, 3.0f * std::sqrt(2.0f)},
        {Ray(Vector3(0, 5, 0), Vector3(0, 1, 0)), false, -5.0f},  // plane behind the ray
        {Ray(Vector3(0, 5, 0), Vector3(1, 0, 0)), false, 0.0f},   // parallel
        {Ray(Vector3(0, -2, 0), Vector3(0, 1, 0)), true, 2.0f},   // from below
    };
    for (const auto& c : cases) {
        // Starts at a value no case expects, so a Raycast that left it unwritten would fail. It is
        // compared on misses too: negative for a plane behind the ray, 0 for a parallel one.
        float enter = 99;
        EXPECT_EQ(floor.Raycast(c.ray, enter), c.hit);
        EXPECT_NEAR(enter, c.enter, 1e-5f);
    }
}

TEST(BoundsTest, SizesCornersAndGrowth) {
    // The second argument is the full size, so the box reaches half of it, the extents, to each
    // side of the centre.
    Bounds b(Vector3(1, 2, 3), Vector3(2, 4, 6));
    EXPECT_EQ(b.extents(), Vector3(1, 2, 3));
    EXPECT_EQ(b.min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 6));
    b.Encapsulate(Vector3(-2, 1, 1));
    EXPECT_EQ(b.min(), Vector3(-2, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 6));
    // A box of size 1 around 0, 10, 0 reaches y = 10.5 and z = -0.5, and only those two sides have
    // to move.
    b.Encapsulate(Bounds(Vector3(0, 10, 0), Vector3(1, 1, 1)));
    EXPECT_EQ(b.min(), Vector3(-2, 0, -0.5f));
    EXPECT_EQ(b.max(), Vector3(2, 10.5f, 6));
    // The amount is added to the whole size, so each side moves out by 1: x spans -3 to 3, a size
    // of 6.
    b.Expand(2);
    EXPECT_EQ(b.min(), Vector3(-3, -1, -1.5f));
    EXPECT_EQ(b.size(), Vector3(6, 12.5f, 8.5f));
}

TEST(BoundsTest, ContainsIntersectsClosestPointAndDistance) {
    Bounds box(Vector3::zero(), Vector3(2, 2, 2));
    EXPECT_TRUE(box.Contains(Vector3(1, 1, 1))) << "faces are inside";
    EXPECT_FALSE(box.Contains(Vector3(1.01f, 0, 0)));
    EXPECT_TRUE(box.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2)))) << "touching boxes intersect";
    // The other box starts at x = 2.1 - 1 = 1.1, just past this one's face at 1.
    EXPECT_FALSE(box.Intersects(Bounds(Vector3(2.1f, 0, 0), Vector3(2, 2, 2))));
    EXPECT_FALSE(box.Intersects(Bounds(Vector3(0, 0, 3), Vector3(1, 1, 1)))) << "apart on one axis only";
    EXPECT_EQ(box.ClosestPoint(Vector3(5, 0.5f, -3)), Vector3(1, 0.5f, -1));
    EXPECT_EQ(box.ClosestPoint(Vector3(0.2f, 0.3f, 0.4f)), Vector3(0.2f, 0.3f, 0.4f));
    // The nearest corner point is 1, 1, 0, which leaves gaps of 3 and 4. The result stays squared,
    // and a point inside gives 0.
    EXPECT_FLOAT_EQ(box.SqrDistance(Vector3(4, 5, 0)), 9.0f + 16.0f);
    EXPECT_FLOAT_EQ(box.SqrDistance(Vector3(0.5f, 0, 0)), 0.0f);
}

TEST(BoundsTest, IntersectRay) {
    Bounds box(Vector3(0, 0, 10), Vector3(2, 2, 2));
    struct Case {
        Ray ray;
        bool hit;
        float distance;
    };
    // The last ray reaches x = -1 and z = 9 at the same moment, after 4 units along each axis, so
    // it meets the box at 4 * sqrt(2).
    const Case cases[] = {
        {Ray(Vector3::zero(), Vector3::forward()), true, 9.0f},
        {Ray(Vector3(0, 0, 10), Vector3::right()), true, 0.0f},       // starts inside
        {Ray(Vector3::zero(), Vector3::back()), false, 0.0f},         // box behind
        {Ray(Vector3(0, 1.5f, 0), Vector3::forward()), false, 0.0f},  // passes above
        {Ray(Vector3(-5, 0, 5), Vector3(1, 0, 1)), true, 4.0f * std::sqrt(2.0f)},  // enters through a side
    };
    for (const auto& c : cases) {
        float d = -1;
        EXPECT_EQ(box.IntersectRay(c.ray, d), c.hit);
        // The distance is compared on hits only; these cases don't settle what a miss leaves in
        // it.
        if (c.hit) {
            EXPECT_NEAR(d, c.distance, 1e-4f);
        }
    }
}

TEST(RectTest, EdgesContainsAndOverlaps) {
    // The arguments are x, y, width and height, so the far corner is 1 + 3, 2 + 4.
    Rect r(1, 2, 3, 4);
    EXPECT_EQ(r.max(), Vector2(4, 6));
    EXPECT_EQ(r.center(), Vector2(2.5f, 4));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), r);
    EXPECT_TRUE(r.Contains(Vector2(1, 2))) << "minimum edges inside";
    // Leaving the maximum edges out means a point on the border between two neighbouring rects
    // belongs to just one of them.
    EXPECT_FALSE(r.Contains(Vector2(4, 3))) << "maximum edges outside";
    EXPECT_FALSE(r.Contains(Vector2(0.9f, 3)));
    EXPECT_TRUE(r.Overlaps(Rect(3, 5, 10, 10)));
    EXPECT_FALSE(r.Overlaps(Rect(4, 2, 1, 1))) << "sharing an edge is no overlap";
    // Covers the same area as r but is measured from the opposite corner with negative sizes. Only
    // the extra true argument makes the checks accept such a rect.
    Rect inverted(4, 6, -3, -4);
    EXPECT_FALSE(inverted.Contains(Vector2(2, 3)));
    EXPECT_TRUE(inverted.Contains(Vector2(2, 3), true));
    EXPECT_TRUE(inverted.Overlaps(Rect(3, 5, 10, 10), true));
}

}  // namespace
}  // namespace vb::test
