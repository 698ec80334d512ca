// Plan geometry of the terrain mesh: where a point lies against the contour,
// and small point and vector helpers.
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include "MeshCreator.h"
#include "MeshCreatorContour.h"

namespace {

constexpr double kPointTolerance = 0.01;   // a point on a contour point or segment
constexpr double kFlatTolerance = 0.00001; // an upright or level segment, a parallel pair
constexpr double kSlopeTolerance = 0.01;

// The generator of InnerPoint's targets starts from this seed at every call.
constexpr std::uint_fast32_t kRaySeed = 1;
// From this many attempts on, a target on the contour is used, and a failed
// attempt gives the parity counted so far.
constexpr int kRayAttempts = 4;

bool StrictlyBetween(double v, double a, double b)
{
  return (a < v && v < b) || (b < v && v < a);
}

bool Near(double a, double b, double tolerance)
{
  return std::fabs(a - b) < tolerance;
}

// The vector's length rounded to float precision (kept as it is beyond float's range).
double FloatLength(const API_Coord3D& v)
{
  const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (!(length <= static_cast<double>(std::numeric_limits<float>::max())))
    return length;
  return static_cast<float>(length);
}

}  // namespace

bool OnContourSegment(const API_Coord3D& point, const API_Coord3D& a, const API_Coord3D& b)
{
  if (Near(a.x, b.x, kFlatTolerance)) {
    // A segment of no length is passed over.
    if (Near(a.y, b.y, kFlatTolerance))
      return false;
    return StrictlyBetween(point.y, a.y, b.y) && Near(a.x, point.x, kPointTolerance);
  }
  if (Near(a.y, b.y, kFlatTolerance))
    return StrictlyBetween(point.x, a.x, b.x) && Near(a.y, point.y, kPointTolerance);
  if (!StrictlyBetween(point.x, a.x, b.x))
    return false;
  // Slopes, not distances: near a the point may lie further off the segment.
  const double segmentSlope = (b.y - a.y) / (b.x - a.x);
  const double pointSlope = (b.y - point.y) / (b.x - point.x);
  return Near(segmentSlope, pointSlope, kSlopeTolerance);
}

bool IsOnEdge(API_Coord3D point, const std::vector<API_Coord3D>& polygon, int& index)
{
  for (const API_Coord3D& v : polygon) {
    if (Near(v.x, point.x, kPointTolerance) && Near(v.y, point.y, kPointTolerance)) {
      index = -1;
      return true;
    }
  }
  for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
    if (OnContourSegment(point, polygon[i], polygon[i + 1])) {
      index = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

bool IsOnEdge(API_Coord3D point, const std::vector<API_Coord3D>& polygon)
{
  int index = 0;
  return IsOnEdge(point, polygon, index);
}

bool InnerPoint(API_Coord point, const std::vector<API_Coord3D>& polygon)
{
  return InnerPointWith(
      point, polygon.size(), [&polygon](const API_Coord3D& t) { return IsOnEdge(t, polygon); },
      [&polygon](const API_Coord& p, const API_Coord& t, double dx, double dy) {
        return WalkRay(p, t, dx, dy, polygon);
      });
}

bool InnerPointWith(API_Coord point, std::size_t polygonSize, const std::function<bool(const API_Coord3D&)>& onPolygon,
                    const RayWalker& walk)
{
  if (polygonSize < 2)
    return false;

  // minstd_rand is fixed by the language standard, so that the targets are the
  // same with every library.
  std::minstd_rand generator(kRaySeed);
  int attempts = 0;
  for (;;) {
    const unsigned long r1 = generator();
    const unsigned long r2 = generator();
    const API_Coord target = {static_cast<double>(r1 % 10000) / 1000.0, static_cast<double>(r2 % 10000) / 1000.0};
    const double dx = target.x - point.x;
    const double dy = target.y - point.y;
    if (std::fabs(dx) < kFlatTolerance || std::fabs(dy) < kFlatTolerance ||
        (std::fabs(dx) < 1.0 && std::fabs(dy) < 1.0)) {
      ++attempts;
      continue;
    }
    if (attempts < kRayAttempts && onPolygon(API_Coord3D{target.x, target.y, 0.0})) {
      ++attempts;
      continue;
    }
    const RayWalk ray = walk(point, target, dx, dy);
    if (ray.failed && attempts < kRayAttempts) {
      ++attempts;
      continue;
    }
    return ray.crossings % 2 == 1;
  }
}

RayWalk WalkRay(const API_Coord& point, const API_Coord& target, double dx, double dy,
                const std::vector<API_Coord3D>& polygon)
{
  RayWalk ray;
  for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
    const API_Coord3D& a = polygon[i];
    const API_Coord3D& b = polygon[i + 1];
    // The ray's line a1 x + b1 y = c1 and the segment's line a2 x + b2 y = c2.
    const double a1 = dy;
    const double b1 = point.x - target.x;
    const double c1 = a1 * point.x + b1 * point.y;
    const double a2 = a.y - b.y;
    const double b2 = b.x - a.x;
    const double c2 = a2 * a.x + b2 * a.y;
    const double det = a1 * b2 - a2 * b1;
    if (std::fabs(det) < kFlatTolerance) {
      ray.failed = true;
      return ray;
    }
    const double xx = (c1 * b2 - c2 * b1) / det;
    const double xy = (a1 * c2 - a2 * c1) / det;
    if (RayMeetsEnd(xx, xy, a, b)) {
      ray.failed = true;
      return ray;
    }
    if (RayCrosses(xx, xy, a, b, point, dx, dy))
      ++ray.crossings;
  }
  return ray;
}

bool RayMeetsEnd(double xx, double xy, const API_Coord3D& a, const API_Coord3D& b)
{
  return (Near(xx, a.x, kFlatTolerance) && Near(xy, a.y, kFlatTolerance)) ||
         (Near(xx, b.x, kFlatTolerance) && Near(xy, b.y, kFlatTolerance));
}

bool RayCrosses(double xx, double xy, const API_Coord3D& a, const API_Coord3D& b, const API_Coord& point, double dx,
                double dy)
{
  if (Near(a.x, b.x, kFlatTolerance))
    return StrictlyBetween(xy, a.y, b.y) && (xy - point.y) / dy > 0;
  return StrictlyBetween(xx, a.x, b.x) && (xx - point.x) / dx > 0;
}

API_Coord3D _rot(API_Coord3D point, double angle)
{
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return API_Coord3D{point.x * c - point.y * s, point.x * s + point.y * c, point.z};
}

API_Coord3D _move(API_Coord3D point, API_Coord3D offset)
{
  return API_Coord3D{point.x + offset.x, point.y + offset.y, point.z + offset.z};
}

bool EqD(double a, double b, double tolerance)
{
  return std::fabs(a - b) < tolerance;
}

bool IsParallel(API_Coord a, API_Coord b, API_Coord c, API_Coord d)
{
  return std::fabs((b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x)) < kFlatTolerance;
}

API_Coord CP_2Lines(API_Coord a, API_Coord b, API_Coord c, API_Coord d)
{
  if (IsParallel(a, b, c, d))
    return a;
  // a1 x + b1 y = c1 through a and b, a2 x + b2 y = c2 through c and d.
  const double a1 = b.y - a.y;
  const double b1 = a.x - b.x;
  const double c1 = a1 * a.x + b1 * a.y;
  const double a2 = d.y - c.y;
  const double b2 = c.x - d.x;
  const double c2 = a2 * c.x + b2 * c.y;
  const double det = a1 * b2 - a2 * b1;
  return API_Coord{(c1 * b2 - c2 * b1) / det, (a1 * c2 - a2 * c1) / det};
}

bool IsOnTheLeftSide(const API_Coord& point, const API_Coord& a, const API_Coord& b)
{
  const double cross = (point.x - a.x) * (b.y - a.y) - (point.y - a.y) * (b.x - a.x);
  return cross < -kFlatTolerance;
}

bool operator==(const API_Coord3D& a, const API_Coord3D& b)
{
  return std::fabs(a.x - b.x) < 1.0 && std::fabs(a.y - b.y) < 1.0 && std::fabs(a.z - b.z) < 1.0;
}

void Normalize2(API_Coord3D& vector)
{
  const double length = FloatLength(vector);
  if (!(length > 0.0))
    return;
  vector.x /= length;
  vector.y /= length;
  vector.z /= length;
}

void CrossVect2(API_Coord3D& out, const API_Coord3D& a, const API_Coord3D& b)
{
  const API_Coord3D r = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  out = r;
}

void SubstractVect2(API_Coord3D& out, const API_Coord3D& a, const API_Coord3D& b)
{
  out = API_Coord3D{a.x - b.x, a.y - b.y, a.z - b.z};
}

void CalcNormal2(API_Coord3D& out, const API_Coord3D& a, const API_Coord3D& b, const API_Coord3D& c)
{
  API_Coord3D cb;
  API_Coord3D ab;
  SubstractVect2(cb, c, b);
  SubstractVect2(ab, a, b);
  CrossVect2(out, cb, ab);
  if (!(FloatLength(out) > 0.0)) {
    out = API_Coord3D{0.0, 0.0, 0.0};
    return;
  }
  Normalize2(out);
}
