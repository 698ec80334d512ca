/*
 * Decides whether a polygon made of one or more closed rings is regular, meaning that its edges
 * meet nowhere but at the joints between neighbours. RingsFromEnds turns the table of end indexes
 * into ranges, and IsRegularPolygon rounds those coordinates to an integer grid with ToGrid. Each
 * ring is checked alone first, then the edges of all rings are compared in pairs. Working on
 * integers makes the comparisons exact.
 */
#include "Polygons.hpp"

#include <algorithm>
#include <cmath>

namespace hostsim {

namespace {

using Wide = __int128;

// Ring, index and ringSize exist so that AreNeighbours can recognise edges that share a joint,
// including the last and first of a ring.
struct Segment {
  GridPoint a;
  GridPoint b;
  std::size_t ring;
  std::size_t index;     // position in its ring
  std::size_t ringSize;  // segments of its ring
};

// Gives the sign of the cross product: for (0,0), (1,0), (0,1) it is 1, a left turn, and 0 means
// collinear. The products are taken in 128 bits so that large coordinates do not overflow.
int Orientation(const GridPoint& p, const GridPoint& q, const GridPoint& r)
{
  Wide v = static_cast<Wide>(q.x - p.x) * (r.y - p.y) - static_cast<Wide>(q.y - p.y) * (r.x - p.x);
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

bool OnSegment(const GridPoint& p, const GridPoint& q, const GridPoint& r)  // q on pr, collinear
{
  return std::min(p.x, r.x) <= q.x && q.x <= std::max(p.x, r.x) && std::min(p.y, r.y) <= q.y && q.y <= std::max(p.y, r.y);
}

// Touching counts as meeting. For (0,0)-(4,0) and (2,0)-(2,3) the orientations are 0, 1 and 1, -1,
// so both pairs differ and the result is true. The later tests catch collinear cases.
bool Intersect(const GridPoint& p1, const GridPoint& q1, const GridPoint& p2, const GridPoint& q2)
{
  int o1 = Orientation(p1, q1, p2), o2 = Orientation(p1, q1, q2);
  int o3 = Orientation(p2, q2, p1), o4 = Orientation(p2, q2, q1);
  if (o1 != o2 && o3 != o4) return true;
  if (o1 == 0 && OnSegment(p1, p2, q1)) return true;
  if (o2 == 0 && OnSegment(p1, q2, q1)) return true;
  if (o3 == 0 && OnSegment(p2, p1, q2)) return true;
  if (o4 == 0 && OnSegment(p2, q1, q2)) return true;
  return false;
}

// Neighbouring segments of one ring share exactly one point; they are regular
// unless they fold back onto each other.
bool NeighboursOverlap(const Segment& s, const Segment& t)
{
  // s.b == t.a (s before t): overlap when t runs back along s.
  const GridPoint& shared = s.b == t.a ? s.b : s.a;
  // The sweep orders edges by x, so s may be the later of the two; both arrangements have to be
  // handled.
  const GridPoint& sOther = s.b == t.a ? s.a : s.b;
  const GridPoint& tOther = s.b == t.a ? t.b : t.a;
  if (Orientation(sOther, shared, tOther) != 0) return false;
  // collinear: overlapping when both others lie on the same side of the shared point
  Wide dot = static_cast<Wide>(sOther.x - shared.x) * (tOther.x - shared.x) +
             static_cast<Wide>(sOther.y - shared.y) * (tOther.y - shared.y);
  // For (0,0)-(4,0) followed by (4,0)-(1,0) the product is 12, a fold back. Going on to (9,0)
  // gives -20, a straight continuation, which is allowed.
  return dot > 0;
}

bool AreNeighbours(const Segment& s, const Segment& t)
{
  if (s.ring != t.ring) return false;
  std::size_t n = s.ringSize;
  // The modulo joins the ends of the ring: with four edges, index 3 is followed by 0.
  return (s.index + 1) % n == t.index || (t.index + 1) % n == s.index;
}

}  // namespace

bool ToGrid(const API_Coord& c, GridPoint* p)
{
  // NaN needs its own test because it compares false with the limit. Rounding comes after the
  // range check, as llround has no defined result for values that do not fit.
  if (!std::isfinite(c.x) || !std::isfinite(c.y) || std::fabs(c.x) > kLargestCoordinate ||
      std::fabs(c.y) > kLargestCoordinate)
    return false;
  p->x = std::llround(c.x * kGridPerMetre);
  p->y = std::llround(c.y * kGridPerMetre);
  return true;
}

// Coordinates count from 1. Ends of 0, 5, 10 with two rings and 10 coordinates give the ranges 1
// to 5 and 6 to 10. After a false result the list may hold some rings already.
bool RingsFromEnds(const std::vector<Int32>& pends, Int32 nCoords, Int32 nSubPolys, std::vector<Ring>* rings)
{
  rings->clear();
  if (nSubPolys < 1 || pends.size() < static_cast<std::size_t>(nSubPolys) + 1 || pends[0] != 0) return false;
  for (Int32 k = 1; k <= nSubPolys; ++k) {
    Int32 first = pends[static_cast<std::size_t>(k - 1)] + 1;
    Int32 last = pends[static_cast<std::size_t>(k)];
    if (last < first || last > nCoords) return false;
    rings->push_back({first, last});
  }
  return rings->back().last == nCoords;
}

bool IsRegularPolygon(const std::vector<API_Coord>& coords, const std::vector<Ring>& rings)
{
  std::vector<Segment> segments;
  for (std::size_t r = 0; r < rings.size(); ++r) {
    const Ring& ring = rings[r];
    if (ring.last >= static_cast<Int32>(coords.size())) return false;
    std::vector<GridPoint> points;
    for (Int32 i = ring.first; i <= ring.last; ++i) {
      GridPoint p;
      if (!ToGrid(coords[static_cast<std::size_t>(i)], &p)) return false;
      points.push_back(p);
    }
    // A ring repeats its first point at the end, so a triangle needs four points. The repeat is
    // dropped next, and the modulo closes the ring instead.
    if (points.size() < 4 || !(points.front() == points.back())) return false;
    points.pop_back();
    std::vector<GridPoint> distinct;
    Wide area = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const GridPoint& a = points[i];
      const GridPoint& b = points[(i + 1) % points.size()];
      // Points that differ in metres can round to the same grid point, which would leave an edge
      // without length.
      if (a == b) return false;
      // Sums to twice the signed area. Just zero is refused, so either direction of travel is
      // accepted.
      area += static_cast<Wide>(a.x) * b.y - static_cast<Wide>(b.x) * a.y;
      if (std::find(distinct.begin(), distinct.end(), a) == distinct.end()) distinct.push_back(a);
    }
    if (distinct.size() < 3 || area == 0) return false;
    for (std::size_t i = 0; i < points.size(); ++i)
      segments.push_back({points[i], points[(i + 1) % points.size()], r, i, points.size()});
  }

  // Sweep along x: only segments whose x ranges overlap are compared.
  std::vector<std::size_t> order(segments.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto minX = [&](std::size_t i) { return std::min(segments[i].a.x, segments[i].b.x); };
  auto maxX = [&](std::size_t i) { return std::max(segments[i].a.x, segments[i].b.x); };
  std::sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) { return minX(i) < minX(j); });
  for (std::size_t oi = 0; oi < order.size(); ++oi) {
    const Segment& s = segments[order[oi]];
    const std::int64_t sMaxX = maxX(order[oi]);
    const std::int64_t sMinY = std::min(s.a.y, s.b.y), sMaxY = std::max(s.a.y, s.b.y);
    // The order is sorted by smallest x, so the first edge starting beyond sMaxX ends the search
    // for this one.
    for (std::size_t oj = oi + 1; oj < order.size() && minX(order[oj]) <= sMaxX; ++oj) {
      const Segment& t = segments[order[oj]];
      if (std::max(t.a.y, t.b.y) < sMinY || std::min(t.a.y, t.b.y) > sMaxY) continue;
      if (AreNeighbours(s, t)) {
        if (NeighboursOverlap(s, t)) return false;
        continue;
      }
      // These edges share no joint, so even a single common point, such as a hole touching the
      // outline, makes the polygon irregular.
      if (Intersect(s.a, s.b, t.a, t.b)) return false;
    }
  }
  return true;
}

}  // namespace hostsim
