/*
 * Checks Region in three ways. Combining two overlapping rectangles in each RGN mode must give the
 * right kind, bounding box and inside points. Rectangles are half-open, and their corners may be
 * given in either order. Polygons must follow their WINDING or ALTERNATE fill mode, Offset must
 * move a region, and a polygon with too few points must give an empty region.
 */
#include <array>

#include <gtest/gtest.h>

#include "platform/gdi/Region.h"

namespace zb {
namespace {

TEST(Region, CombinationsGiveKindBoxAndInsidePoints)
{
    const Region a = Region::FromRect(0, 0, 10, 10);
    const Region b = Region::FromRect(5, 5, 20, 20);
    struct Case {
        int mode;
        int kind;
        Rect box;
        Point inside;
        Point outside;
    };
    // a is 0..10 and b is 5..20. AND leaves 5..10. DIFF removes the overlap, so (7,7) is outside,
    // yet the box stays 0..10. XOR also leaves out the overlap. COPY gives b, and (20,20) is
    // outside because the edge is half-open.
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, {5, 5}, {4, 4}},
        {RGN_OR, COMPLEXREGION, {0, 0, 20, 20}, {15, 15}, {15, 2}},
        {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, {2, 2}, {7, 7}},
        {RGN_XOR, COMPLEXREGION, {0, 0, 20, 20}, {2, 2}, {7, 7}},
        {RGN_COPY, SIMPLEREGION, {5, 5, 20, 20}, {19, 19}, {20, 20}},
    };
    for (const Case& c : cases) {
        // Combine changes the region in place, so each case starts from a fresh copy of a.
        Region region = a;
        EXPECT_EQ(region.Combine(b, c.mode), c.kind) << "mode " << c.mode;
        EXPECT_EQ(region.Box(), c.box) << "mode " << c.mode;
        EXPECT_TRUE(region.Contains(c.inside.x, c.inside.y)) << "mode " << c.mode;
        EXPECT_FALSE(region.Contains(c.outside.x, c.outside.y)) << "mode " << c.mode;
    }
    Region disjoint = Region::FromRect(0, 0, 5, 5);
    // Disjoint rectangles give NULLREGION, an empty region and an all-zero box.
    EXPECT_EQ(disjoint.Combine(Region::FromRect(10, 10, 15, 15), RGN_AND), NULLREGION);
    EXPECT_TRUE(disjoint.IsEmpty());
    EXPECT_EQ(disjoint.Box(), Rect{});
}

TEST(Region, RectanglesAreHalfOpenAndPolygonsFollowTheirFillMode)
{
    const Region rect = Region::FromRect(Rect{10, 20, 30, 40});
    EXPECT_TRUE(rect.Contains(10, 20));
    EXPECT_TRUE(rect.Contains(29, 39));
    EXPECT_FALSE(rect.Contains(30, 39));
    EXPECT_FALSE(rect.Contains(29, 40));
    // Corners given in any order make the same rectangle.
    EXPECT_EQ(Region::FromRect(30, 40, 10, 20).Box(), (Rect{10, 20, 30, 40}));
    // A rectangle of zero width is empty.
    EXPECT_TRUE(Region::FromRect(5, 5, 5, 10).IsEmpty());

    // In this star the centre (50,55) is wound twice: WINDING includes it and ALTERNATE does not.
    // (50,20) lies in a tip that is crossed once.
    const std::array<Point, 5> star = {{{50, 5}, {79, 95}, {3, 39}, {97, 39}, {21, 95}}};
    EXPECT_TRUE(Region::FromPolygon(star, WINDING).Contains(50, 55));
    EXPECT_FALSE(Region::FromPolygon(star, ALTERNATE).Contains(50, 55));
    EXPECT_TRUE(Region::FromPolygon(star, ALTERNATE).Contains(50, 20));

    // A turned square, as a turned report text's clip region is.
    const std::array<Point, 4> diamond = {{{50, 0}, {100, 50}, {50, 100}, {0, 50}}};
    Region turned = Region::FromPolygon(diamond, WINDING);
    // Even a simple turned square counts as complex, because it is not an axis-aligned rectangle.
    EXPECT_EQ(turned.Kind(), COMPLEXREGION);
    EXPECT_TRUE(turned.Contains(50, 50));
    EXPECT_FALSE(turned.Contains(5, 5));
    turned.Offset(100, 0);
    EXPECT_TRUE(turned.Contains(150, 50));
    EXPECT_FALSE(turned.Contains(50, 50));
    // Two points enclose no area, so the region is empty.
    EXPECT_TRUE(Region::FromPolygon(std::span(diamond).first(2), WINDING).IsEmpty());
}

}  // namespace
}  // namespace zb
