/*
 * Checks CRect against fixed numbers: which edges belong to a rectangle, what intersecting and
 * joining give for overlapping, touching and empty ones, and how swapped edges are put right.
 */
#include <gtest/gtest.h>

#include "platform/win/Geometry.h"

TEST(Geometry, RectanglesHaveExclusiveRightAndBottomEdges) {
  const CRect rect(10, 20, 30, 40);
  EXPECT_EQ(rect.Width(), 20);
  EXPECT_TRUE(rect.PtInRect({10, 20}));
  EXPECT_FALSE(rect.PtInRect({30, 39}));
  EXPECT_FALSE(rect.PtInRect({29, 40}));
}

TEST(Geometry, IntersectionAndUnionFollowThePlatformRules) {
  struct Case {
    CRect a, b;
    bool overlaps;
    CRect intersection;
    CRect unionRect;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, true, {5, 5, 10, 10}, {0, 0, 15, 15}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, false, {0, 0, 0, 0}, {0, 0, 20, 10}},  // touching edges only
      {{0, 0, 0, 0}, {5, 5, 15, 15}, false, {0, 0, 0, 0}, {5, 5, 15, 15}},     // empty sides are ignored
  };
  for (const Case& c : cases) {
    // Starts non-empty, so the cases without overlap show that IntersectRect clears its target.
    CRect intersection(1, 1, 2, 2), unionRect;
    EXPECT_EQ(intersection.IntersectRect(c.a, c.b), c.overlaps);
    EXPECT_EQ(intersection, c.intersection);
    unionRect.UnionRect(c.a, c.b);
    EXPECT_EQ(unionRect, c.unionRect);
  }
}

TEST(Geometry, NormalizePutsEdgesInOrder) {
  CRect rect(30, 40, 10, 20);
  // Left 30 lies beyond right 10, which counts as empty until normalizing swaps them.
  EXPECT_TRUE(rect.IsRectEmpty());
  rect.NormalizeRect();
  EXPECT_EQ(rect, CRect(10, 20, 30, 40));
}
