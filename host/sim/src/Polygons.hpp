// Polygon checks and the integer grid shared with the regularisation.
#pragma once
#include <cstdint>
#include <vector>
#include "ACAPinc.h"

namespace hostsim {

// Coordinates are compared on a grid of one micrometre.
constexpr double kGridPerMetre = 1.0e6;
constexpr double kLargestCoordinate = 1.0e9;   // metres

struct GridPoint {
  std::int64_t x;
  std::int64_t y;
  bool operator==(const GridPoint& o) const { return x == o.x && y == o.y; }
};

bool ToGrid(const API_Coord& c, GridPoint* p);   // false for a coordinate out of range or not finite

// A sub-polygon of a host polygon: coordinates `first` to `last` (inclusive) of
// the coordinate list (entry 0 unused), the last repeating the first.
struct Ring {
  Int32 first;
  Int32 last;
};

// The rings of a polygon from its ends list; false when the ends do not fit the counts.
bool RingsFromEnds(const std::vector<Int32>& pends, Int32 nCoords, Int32 nSubPolys, std::vector<Ring>* rings);

// A regular polygon: every ring closed (last point equal to the first), at
// least three distinct points, no repeated consecutive points, an area, and no
// two segments that cross or touch other than neighbours at their common point.
bool IsRegularPolygon(const std::vector<API_Coord>& coords, const std::vector<Ring>& rings);

}  // namespace hostsim
