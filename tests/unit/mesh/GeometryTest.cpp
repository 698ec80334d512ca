// Plan geometry of the terrain mesh: on the contour, inside it, and the small
// point and vector helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>
#include "MeshCreator.h"

namespace {

// The ring is not closed here: a caller who wants a closed contour repeats the first point, and
// some cases leave it out on purpose. Heights are all 0.
std::vector<API_Coord3D> Ring(std::initializer_list<API_Coord> points)
{
  std::vector<API_Coord3D> ring;
  for (const API_Coord& p : points)
    ring.push_back(API_Coord3D{p.x, p.y, 0.0});
  return ring;
}

// Counter-clockwise, with segment i running from entry i to entry i + 1: 0 is the bottom, 1 the
// right side, 2 the top and 3 the left side.
const std::vector<API_Coord3D> kSquare = Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});

// An index of -1 stands for a hit on a contour point, other values for the segment's start entry.
// For points off the polygon the index is only a filler.
struct OnEdgeCase {
  const char* what;
  std::vector<API_Coord3D> polygon;
  API_Coord3D point;
  bool on;
  int index;  // when on
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const OnEdgeCase& c, std::ostream* os) { *os << c.what; }

class OnEdge : public ::testing::TestWithParam<OnEdgeCase> {};

TEST_P(OnEdge, AnswersAndSegment)
{
  const OnEdgeCase& c = GetParam();
  // No case expects 42, so a write to the index for a point off the polygon shows up.
  int index = 42;
  EXPECT_EQ(IsOnEdge(c.point, c.polygon, index), c.on);
  EXPECT_EQ(index, c.on ? c.index : 42) << "the index is set only for a point on the polygon";
  EXPECT_EQ(IsOnEdge(c.point, c.polygon), c.on);
}

// An offset of 0.005 still counts as on the polygon and 0.02 does not. The slopes quoted below run
// from the point to the segment's end (10, 10): for (5, 5.04) that is 4.96 / 5 = 0.992, and for
// (9.9, 10.05) it is -0.05 / 0.1 = -0.5. A zero-length segment still uses up an index, so the hit
// after it is on segment 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, OnEdge,
    ::testing::Values(
        // A contour point wins over the segments that start at it.
        OnEdgeCase{"near a corner", kSquare, {0.005, 0.005, 7.0}, true, -1},
        OnEdgeCase{"near the closing point", kSquare, {-0.005, 9.995, 0.0}, true, -1},
        OnEdgeCase{"level segment", kSquare, {5, 0.005, 0}, true, 0},
        OnEdgeCase{"upright segment", kSquare, {10.005, 5, 0}, true, 1},
        OnEdgeCase{"closing segment", kSquare, {0.0, 5, 0}, true, 3},
        OnEdgeCase{"too far off", kSquare, {5, 0.02, 0}, false, 0},
        OnEdgeCase{"beyond a segment's end", kSquare, {10.5, 0.0, 0}, false, 0},
        OnEdgeCase{"inside", kSquare, {5, 5, 0}, false, 0},
        // Sloping segments compare slopes: 1 against 0.992, and 1 against -0.5.
        OnEdgeCase{"on a slope", Ring({{0, 0}, {10, 10}}), {5, 5.04, 0}, true, 0},
        OnEdgeCase{"off a slope near its end", Ring({{0, 0}, {10, 10}}), {9.9, 10.05, 0}, false, 0},
        OnEdgeCase{"open list has no closing segment", Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), {0, 5, 0},
                   false, 0},
        OnEdgeCase{"zero-length segment is passed over", Ring({{0, 0}, {0, 0}, {10, 0}}), {5, 0, 0}, true, 1},
        OnEdgeCase{"one point", Ring({{3, 3}}), {3.001, 3.001, 0}, true, -1},
        OnEdgeCase{"one point, elsewhere", Ring({{3, 3}}), {4, 3, 0}, false, 0},
        OnEdgeCase{"empty", {}, {0, 0, 0}, false, 0},
        OnEdgeCase{"not a number", kSquare, {NAN, 0, 0}, false, 0}),
    [](const ::testing::TestParamInfo<OnEdgeCase>& info) {
      // Test names may hold only letters, digits and underscores and must be unique, so two cases
      // must not differ in punctuation alone: "on a slope" becomes "on_a_slope".
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
          ch = '_';
      return name;
    });

TEST(InnerPoint, InsideAndOutsideOfConvexAndConcaveRings)
{
  EXPECT_TRUE(InnerPoint({5, 5}, kSquare));
  EXPECT_FALSE(InnerPoint({15, 5}, kSquare));
  EXPECT_FALSE(InnerPoint({5, -3}, kSquare));

  // An L: the notch at the upper right is outside.
  const auto ell = Ring({{0, 0}, {20, 0}, {20, 8}, {8, 8}, {8, 20}, {0, 20}, {0, 0}});
  EXPECT_TRUE(InnerPoint({4, 16}, ell));
  EXPECT_TRUE(InnerPoint({16, 4}, ell));
  // This point lies within the bounding box of the L, so a test of the box alone would call it
  // inside.
  EXPECT_FALSE(InnerPoint({14, 14}, ell));
  EXPECT_FALSE(InnerPoint({-1, 10}, ell));
}

TEST(InnerPoint, FarFromTheTargetSquare)
{
  // The ray's target lies between (0, 0) and (10, 10) whatever the point.
  const auto far = Ring({{1000, 1000}, {1010, 1000}, {1010, 1010}, {1000, 1010}, {1000, 1000}});
  EXPECT_TRUE(InnerPoint({1005, 1005}, far));
  // The ray to the target square enters through the right side, at most 0.1 above the corner
  // (1010, 1000), and leaves through the bottom. That makes two crossings, where the inside point
  // has one.
  EXPECT_FALSE(InnerPoint({1015, 1005}, far));
  const auto south = Ring({{-50, -400}, {60, -400}, {60, -300}, {-50, -300}, {-50, -400}});
  EXPECT_TRUE(InnerPoint({5, -350}, south));
  // This point lies between the ring and the targets, so its ray leads away from the ring and
  // crosses nothing.
  EXPECT_FALSE(InnerPoint({5, -250}, south));
}

TEST(InnerPoint, TooFewEntries)
{
  // Even a query equal to the single entry is not inside, whereas IsOnEdge reports such a point as
  // on the contour.
  EXPECT_FALSE(InnerPoint({5, 5}, Ring({{5, 5}})));
  EXPECT_FALSE(InnerPoint({5, 5}, {}));
}

TEST(InnerPoint, SameAnswerEveryCallAndProcessGeneratorUntouched)
{
  // A point on the contour makes every attempt fail; the answer then depends on
  // the targets, which must not change from call to call.
  const API_Coord onContour = {5, 0};
  // Whether this is true or false is left open; only its repetition is checked.
  const bool first = InnerPoint(onContour, kSquare);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(InnerPoint(onContour, kSquare), first);

  std::srand(1234);
  // This is the first draw after the seed. Seeding again and calling InnerPoint must leave that
  // same draw next in line; a single draw inside would shift the sequence.
  const int expected = std::rand();
  std::srand(1234);
  InnerPoint({5, 5}, kSquare);
  EXPECT_EQ(std::rand(), expected) << "InnerPoint must not draw from the process-wide generator";
}

TEST(Helpers, CoordinateEqualityIsTolerant)
{
  // The difference must stay below 1 on each axis, so 0.99 matches and 1 does not. The extra
  // parentheses keep the macro from splitting its argument at the commas within the braces.
  EXPECT_TRUE((API_Coord3D{0, 0, 0} == API_Coord3D{0.99, -0.99, 0.5}));
  EXPECT_FALSE((API_Coord3D{0, 0, 0} == API_Coord3D{1, 0, 0}));
  EXPECT_FALSE((API_Coord3D{0, 0, 0} == API_Coord3D{0, 0, -1}));
}

TEST(Helpers, NormalPointsUpForCounterClockwiseTriangles)
{
  API_Coord3D n;
  CalcNormal2(n, {0, 1, 0}, {0, 0, 0}, {1, 0, 0});
  EXPECT_DOUBLE_EQ(n.x, 0.0);
  EXPECT_DOUBLE_EQ(n.y, 0.0);
  EXPECT_DOUBLE_EQ(n.z, 1.0);
  // The same triangle from another starting corner gives the same normal; swapping two corners, as
  // in the next call, flips it.
  CalcNormal2(n, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  EXPECT_DOUBLE_EQ(n.z, 1.0);
  CalcNormal2(n, {0, 0, 0}, {0, 1, 0}, {1, 0, 0});
  EXPECT_DOUBLE_EQ(n.z, -1.0);
  // The cross product of the two sides is (-12, 0, 0), so -1 shows that the result is divided by
  // its length.
  CalcNormal2(n, {0, 0, 0}, {0, 0, 3}, {0, 4, 0});
  EXPECT_DOUBLE_EQ(n.x, -1.0) << "unit length";
}

TEST(Helpers, DegenerateCasesStayFiniteAndRecognisable)
{
  // The start value of 9 reveals a normal that is left unwritten. The three points lie on one
  // line, so the cross product is zero and dividing by its length would give NaN.
  API_Coord3D n = {9, 9, 9};
  CalcNormal2(n, {1, 1, 1}, {2, 2, 2}, {3, 3, 3});
  EXPECT_EQ(n.x, 0.0);
  EXPECT_EQ(n.y, 0.0);
  EXPECT_EQ(n.z, 0.0);

  API_Coord3D zero = {0, 0, 0};
  Normalize2(zero);
  EXPECT_EQ(zero.x, 0.0);
  EXPECT_EQ(zero.y, 0.0);
  EXPECT_EQ(zero.z, 0.0);

  const API_Coord a = {0, 0}, b = {10, 0}, c = {0, 5}, d = {10, 5};
  EXPECT_TRUE(IsParallel(a, b, c, d));
  // Only finiteness is checked, so the result does not reveal that the lines never meet; a caller
  // has to ask IsParallel for that.
  const API_Coord none = CP_2Lines(a, b, c, d);
  EXPECT_TRUE(std::isfinite(none.x) && std::isfinite(none.y));
}

TEST(Helpers, CrossingSideRotationAndOffset)
{
  const API_Coord x = CP_2Lines({0, 0}, {10, 10}, {0, 10}, {10, 0});
  EXPECT_DOUBLE_EQ(x.x, 5.0);
  EXPECT_DOUBLE_EQ(x.y, 5.0);
  EXPECT_FALSE(IsParallel({0, 0}, {10, 10}, {0, 10}, {10, 0}));

  EXPECT_TRUE(IsOnTheLeftSide({5, 1}, {0, 0}, {10, 0}));
  EXPECT_FALSE(IsOnTheLeftSide({5, -1}, {0, 0}, {10, 0}));
  // A point on the line itself does not count as left.
  EXPECT_FALSE(IsOnTheLeftSide({5, 0}, {0, 0}, {10, 0}));

  const API_Coord3D r = _rot({1, 0, 3}, M_PI / 2);
  // The turn is counter-clockwise about the z axis. The cosine of a rounded quarter turn is not
  // exactly 0, hence the tolerance, while z passes through unchanged.
  EXPECT_NEAR(r.x, 0.0, 1e-12);
  EXPECT_NEAR(r.y, 1.0, 1e-12);
  EXPECT_EQ(r.z, 3.0);
  const API_Coord3D m = _move({1, 2, 3}, {10, 20, 30});
  EXPECT_EQ(m.x, 11.0);
  EXPECT_EQ(m.y, 22.0);
  EXPECT_EQ(m.z, 33.0);
  EXPECT_TRUE(EqD(1.0, 1.05, 0.1));
  // In double precision 1.1 - 1.0 comes out slightly above 0.1, so this does not settle whether a
  // difference equal to the tolerance would count.
  EXPECT_FALSE(EqD(1.0, 1.1, 0.1));
}

}  // namespace
