/*
 * Pins down the conventions of the geometry types with small hand-worked numbers: closed edges, y
 * pointing up, clockwise angles and the order of matrix products.
 */
#include "engine/Geometry.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void expectNear(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

} // namespace

TEST(Geometry, RectContainsItsEdgesButNothingBeyond) {
    Rect box{10, 20, 77, 90};
    EXPECT_TRUE(box.containsPoint({10, 20}));
    // The far corner, 10 + 77 and 20 + 90, still counts as inside.
    EXPECT_TRUE(box.containsPoint({87, 110}));
    EXPECT_FALSE(box.containsPoint({87.01f, 50}));
    EXPECT_FALSE(box.containsPoint({50, 19.99f}));
}

TEST(Geometry, RectsThatOnlyTouchIntersect) {
    Rect a{0, 0, 10, 10};
    EXPECT_TRUE(a.intersectsRect({10, 10, 5, 5}));
    EXPECT_TRUE(a.intersectsRect({2, 2, 1, 1}));
    EXPECT_FALSE(a.intersectsRect({10.5f, 0, 5, 5}));
    // This one ends at y = -1, short of the other rectangle's bottom edge at 0.
    EXPECT_FALSE(a.intersectsRect({0, -6, 5, 5}));
}

TEST(Geometry, UnionHoldsBothRects) {
    // x spans 0 to 6 and y spans -3 to 2, hence a size of 6 by 5.
    EXPECT_EQ((Rect{0, 0, 2, 2}.unionWith({5, -3, 1, 1})), (Rect{0, -3, 6, 5}));
}

TEST(Geometry, NormalisingKeepsDirectionAndZero) {
    expectNear(Point{3, 4}.normalized(), {0.6f, 0.8f});
    // A zero vector has no direction and must come back as zero, not as a division by zero.
    EXPECT_EQ(Point{}.normalized(), Point{});
}

TEST(Geometry, RotationIsClockwise) {
    expectNear(Affine::rotationClockwise(90).apply(Point{1, 0}), {0, -1});
    expectNear(Affine::rotationClockwise(90).apply(Point{0, 1}), {1, 0});
}

TEST(Geometry, ProductAppliesTheRightHandSideFirst) {
    Affine moveThenScale = Affine::scaling(2, 3) * Affine::translation(1, 1);
    // Moved to (1, 1), then scaled to (2, 3). The other order would give (1, 1).
    expectNear(moveThenScale.apply(Point{0, 0}), {2, 3});
}

TEST(Geometry, InverseUndoesTheTransform) {
    Affine t =
        Affine::translation(5, -7) * Affine::rotationClockwise(33) * Affine::scaling(-2, 0.5f);
    Point p{3.5f, -1.25f};
    expectNear(t.inverted().apply(t.apply(p)), p);
    expectNear(t.apply(t.inverted().apply(p)), p);
}

TEST(Geometry, TransformedRectIsTheBoundsOfItsCorners) {
    // The quarter turn maps (x, y) to (y, -x), so corner (4, 2) lands on (2, -4), and width and
    // height change places.
    Rect bounds = Affine::rotationClockwise(90).apply(Rect{0, 0, 4, 2});
    EXPECT_NEAR(bounds.minX(), 0, 1e-4f);
    EXPECT_NEAR(bounds.minY(), -4, 1e-4f);
    EXPECT_NEAR(bounds.size.width, 2, 1e-4f);
    EXPECT_NEAR(bounds.size.height, 4, 1e-4f);
}
