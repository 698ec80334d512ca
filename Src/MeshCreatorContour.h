// The terrain mesh's contour as the creator searches it: the answers of
// IsOnEdge and InnerPoint and the near-point tests, found through grids over
// the contour's points and segments instead of a walk over all of them.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>
#include "MeshCreator.h"
#include "MeshCreatorGrid.h"

// The segment test of IsOnEdge for the segment from a to b.
bool OnContourSegment(const API_Coord3D& point, const API_Coord3D& a, const API_Coord3D& b);

// InnerPoint's ray from a point towards a target, walked over the segments:
// the crossings counted, until the end or until the ray failed (parallel to a
// segment, or through one of its ends).
struct RayWalk {
  int crossings = 0;
  bool failed = false;
};
using RayWalker = std::function<RayWalk(const API_Coord& point, const API_Coord& target, double dx, double dy)>;

// InnerPoint on a polygon of polygonSize points, with the test of whether a
// ray's target lies on it and the walk of a ray over its segments given.
bool InnerPointWith(API_Coord point, std::size_t polygonSize, const std::function<bool(const API_Coord3D&)>& onPolygon,
                    const RayWalker& walk);
RayWalk WalkRay(const API_Coord& point, const API_Coord& target, double dx, double dy,
                const std::vector<API_Coord3D>& polygon);
// The two tests of the walk for one segment a-b, with the crossing point
// (xx, xy) of the ray's line and the segment's line.
bool RayMeetsEnd(double xx, double xy, const API_Coord3D& a, const API_Coord3D& b);
bool RayCrosses(double xx, double xy, const API_Coord3D& a, const API_Coord3D& b, const API_Coord& point, double dx,
                double dy);

class ContourIndex {
public:
  // Indexes the contour as it is; the contour must outlive the index, and every
  // change of a point's x or y must be an insertion reported with Inserted.
  explicit ContourIndex(const std::vector<API_Coord3D>& contour);

  // The point at `position` was inserted into the contour.
  void Inserted(std::size_t position);

  // A contour point lies within d (at most kMaxNear) of v in x and y.
  bool NearPoint(const API_Coord3D& v, double d) const;
  static constexpr double kMaxNear = 0.2;

  // The answers of IsOnEdge(v, contour, index) and InnerPoint(p, contour).
  bool OnEdge(const API_Coord3D& v, int& index) const;
  bool OnEdge(const API_Coord3D& v) const;
  bool Inner(const API_Coord& p) const;
  // The walk of one ray from the point towards the target; WalkRay's answer.
  RayWalk Ray(const API_Coord& point, const API_Coord& target) const;

private:
  void BuildSegments();
  void AddSegment(std::uint32_t node);

  const std::vector<API_Coord3D>& contour_;
  // Points keep a number of their own; the segment of a point runs from it to
  // the point after it, wherever insertions have moved it.
  std::vector<std::uint32_t> nodeAt_;
  std::vector<std::uint32_t> positionOf_;
  PlanGrid points_;
  PlanGrid segments_;
  std::vector<std::uint32_t> everywhere_;  // segments too large or odd for cells
  std::size_t segmentsBuiltFor_ = 0;

  // InnerPoint's answers for the last positions asked, by their exact bits;
  // an answer holds while its mark is the current one (an insertion changes it).
  struct InnerAnswer {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::uint32_t valid = 0;
    bool inner = false;
  };
  mutable std::vector<InnerAnswer> innerAnswers_;
  std::uint32_t answersValid_ = 1;
  // Whether the last rays' targets lie on the contour (the same mark).
  mutable std::array<InnerAnswer, 8> targetAnswers_{};
  mutable std::size_t nextTarget_ = 0;

  // The walk of a ray over the segments, with each segment's line taken
  // once; a ray whose crossing point lies clearly beside a sloping segment
  // meets neither the segment nor its ends, and no division is made for it.
  struct RaySegment {
    double a2, b2, c2;   // the segment's line a2 x + b2 y = c2, as the walk forms it
    double low, high;    // x beyond these is clearly beside the segment
    bool upright;        // tested by y, as the walk does
    bool beside;         // low and high can be used
  };
  struct RayBlock {
    std::size_t first, last;               // segments first to last - 1
    double minX, minY, maxX, maxY;         // the box of their points
    double centreX, centreY, radius;       // the circle around the box
    double direction;                      // of the first, radians from 0 to pi
    double lowTurn, highTurn;              // the others' directions about it
    double size;                           // the box's coordinates' magnitudes
    double shortest;                       // the shortest segment's length
    bool clear;                            // a ray's line may pass over the block
  };
  struct RayLine {
    API_Coord target;
    double dx, dy, length, direction, scale;
  };
  static RayLine Line(const API_Coord& point, const API_Coord& target);
  static bool RayMissesBlock(const RayLine& line, const RayBlock& block);
  RayWalk WalkRay(const API_Coord& point, const API_Coord& target, double dx, double dy) const;
  void PrepareRay() const;
  mutable std::vector<RaySegment> raySegments_;
  mutable std::vector<RayBlock> rayBlocks_;
  mutable std::uint32_t raySegmentsValid_ = 0;
  RayWalker walkRay_;
  std::function<bool(const API_Coord3D&)> onContour_;
};
