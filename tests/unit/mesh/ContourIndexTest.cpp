// The contour index against the walks over the whole contour: IsOnEdge's
// answer and segment, the near-point tests, and each ray of InnerPoint (its
// crossings and whether it failed), for generated points, many of them at the
// tolerances, on lines through the contour's points and parallel to its
// segments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>
#include "MeshCreatorContour.h"

namespace {

class Random {
public:
  explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 7) {}
  double Uniform(double low, double high)
  {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return low + (high - low) * (static_cast<double>(state_ >> 11) / 9007199254740992.0);
  }
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Uniform(0.0, static_cast<double>(n))); }

private:
  std::uint64_t state_;
};

// A closed star of n points, with runs of upright, level, steep and short
// segments, around (cx, cy).
std::vector<API_Coord3D> Contour(Random& r, int n, double cx, double cy, double radius)
{
  std::vector<API_Coord3D> c;
  for (int k = 0; k < n; ++k) {
    const double a = 2.0 * M_PI * k / n;
    const double rr = radius * r.Uniform(0.8, 1.0);
    API_Coord3D p{cx + rr * std::cos(a), cy + rr * std::sin(a), 0.0};
    if (k % 37 == 5 && !c.empty())
      p.x = c.back().x;  // upright
    if (k % 41 == 7 && !c.empty())
      p.y = c.back().y;  // level
    if (k % 43 == 9 && !c.empty())
      p = {c.back().x + 0.001, c.back().y + 0.5, 0.0};  // steep
    if (k % 47 == 11 && !c.empty())
      p = {c.back().x + 0.002, c.back().y + 0.001, 0.0};  // short
    c.push_back(p);
  }
  c.push_back(c.front());
  return c;
}

// Points near the contour: on its segments and beside them, at its points and
// at the tolerances from them, and anywhere.
API_Coord3D Near(Random& r, const std::vector<API_Coord3D>& c, const API_Coord3D& origin)
{
  const std::size_t i = r.Below(c.size() - 1);
  const API_Coord3D& a = c[i];
  const API_Coord3D& b = c[i + 1];
  const double offsets[] = {0.0, 0.005, 0.01, 0.0099999, 0.0100001, 0.1, 0.2};
  const double o = offsets[r.Below(7)] * (r.Uniform(0, 1) < 0.5 ? -1.0 : 1.0);
  switch (r.Below(4)) {
    case 0: {
      const double t = r.Uniform(0.0, 1.0);
      return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y) + o, 0.0};
    }
    case 1:
      return {a.x + o, a.y + offsets[r.Below(7)], 0.0};
    case 2: {
      const double t = r.Uniform(0.0, 1.0);
      return {a.x + t * (b.x - a.x) + o, a.y + t * (b.y - a.y), 0.0};
    }
    default:
      return {origin.x + r.Uniform(-20.0, 120.0), origin.y + r.Uniform(-20.0, 120.0), 0.0};
  }
}

class ContourIndexTest : public ::testing::TestWithParam<API_Coord3D> {};

TEST_P(ContourIndexTest, AnswersAsTheWalksOverTheWholeContour)
{
  const API_Coord3D origin = GetParam();
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    Random r(seed);
    std::vector<API_Coord3D> contour = Contour(r, 60 + 150 * static_cast<int>(seed), origin.x + 50.0, origin.y + 50.0,
                                               40.0);
    const ContourIndex index(contour);
    for (int k = 0; k < 3000; ++k) {
      const API_Coord3D v = Near(r, contour, origin);
      int walkIndex = -7, ourIndex = -7;
      const bool walk = IsOnEdge(v, contour, walkIndex);
      ASSERT_EQ(index.OnEdge(v, ourIndex), walk) << k;
      ASSERT_EQ(ourIndex, walkIndex) << k;
      for (double d : {0.01, 0.1, 0.2}) {
        bool near = false;
        for (const API_Coord3D& c : contour)
          near = near || (std::fabs(c.x - v.x) < d && std::fabs(c.y - v.y) < d);
        ASSERT_EQ(index.NearPoint(v, d), near) << k << " " << d;
      }
      ASSERT_EQ(index.Inner({v.x, v.y}), InnerPoint({v.x, v.y}, contour)) << k;

      // Rays towards targets where InnerPoint casts them, through the
      // contour's points, and along its segments.
      const API_Coord3D& a = contour[r.Below(contour.size() - 1)];
      const API_Coord3D& b = contour[r.Below(contour.size() - 1) + 1];
      const API_Coord targets[] = {{r.Uniform(0.0, 10.0), r.Uniform(0.0, 10.0)},
                                   {a.x + 2.0 * (a.x - v.x), a.y + 2.0 * (a.y - v.y)},
                                   {a.x + 2.0 * (a.x - v.x) + 6e-6, a.y + 2.0 * (a.y - v.y) - 6e-6},
                                   {a.x + 2.0 * (a.x - v.x) - 6e-6, a.y + 2.0 * (a.y - v.y) + 6e-6},
                                   {v.x + 3.0 * (b.x - a.x), v.y + 3.0 * (b.y - a.y)},
                                   {v.x + (b.x - a.x) * 1.0000001, v.y + (b.y - a.y)}};
      for (const API_Coord& t : targets) {
        const double dx = t.x - v.x;
        const double dy = t.y - v.y;
        if (std::fabs(dx) < 1.0 && std::fabs(dy) < 1.0)
          continue;
        const RayWalk ours = index.Ray({v.x, v.y}, t);
        const RayWalk plain = WalkRay({v.x, v.y}, t, dx, dy, contour);
        ASSERT_EQ(ours.failed, plain.failed) << k;
        ASSERT_EQ(ours.crossings, plain.crossings) << k;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Places, ContourIndexTest,
                         ::testing::Values(API_Coord3D{0.0, 0.0, 0.0}, API_Coord3D{596997.3, 6642825.71, 0.0}));

}  // namespace
