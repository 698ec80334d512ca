// The contour index of the terrain mesh creator. Every answer is the one of the
// walk over the whole contour: the grids only pass over points and segments
// that the walk's own tests cannot accept, and each candidate is put to those
// very tests.
#include "MeshCreatorContour.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double kPointTolerance = 0.01;  // IsOnEdge: on a contour point, or beside a segment
constexpr double kFlatTolerance = 0.00001;
// A point beside a sloping segment passes IsOnEdge's slope test only within
// 0.01 times the segment's run in x of its line; twice that bounds it here.
constexpr double kSlopeBand = 0.02;
constexpr double kMinSegmentCell = 0.1;
constexpr std::int64_t kMaxCellsPerSegment = 1 << 14;
constexpr std::size_t kInnerAnswers = 1 << 16;
constexpr double kPi = 3.14159265358979323846;
// A ray's line passes over a block of segments that it clearly misses: at
// least kRayGap from the block's box and well away from the directions of
// its segments (see RayMissesBlock); such blocks hold no sloping segment
// whose run in x is below kRaySteep of its length.
constexpr std::size_t kRayBlock = 16;
constexpr double kRayGap = 0.01;
constexpr double kRaySteep = 0.05;

bool WithinPlan(const API_Coord3D& a, const API_Coord3D& b, double d)
{
  return std::fabs(a.x - b.x) < d && std::fabs(a.y - b.y) < d;
}

std::uint64_t Bits(double v)
{
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

bool Finite(const API_Coord3D& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

ContourIndex::ContourIndex(const std::vector<API_Coord3D>& contour)
    : contour_(contour), points_(4.0 * kMaxNear), innerAnswers_(kInnerAnswers)
{
  // The rays' targets come from a generator that starts anew at every call,
  // so a few of them serve nearly every call; their answers are kept.
  onContour_ = [this](const API_Coord3D& t) {
    const std::uint64_t x = Bits(t.x);
    const std::uint64_t y = Bits(t.y);
    for (const InnerAnswer& target : targetAnswers_)
      if (target.valid == answersValid_ && target.x == x && target.y == y)
        return target.inner;
    const bool on = OnEdge(t);
    targetAnswers_[nextTarget_] = InnerAnswer{x, y, answersValid_, on};
    nextTarget_ = (nextTarget_ + 1) % targetAnswers_.size();
    return on;
  };
  walkRay_ = [this](const API_Coord& p, const API_Coord& t, double dx, double dy) { return WalkRay(p, t, dx, dy); };
  for (std::uint32_t i = 0; i < contour_.size(); ++i) {
    nodeAt_.push_back(i);
    positionOf_.push_back(i);
    points_.Add(contour_[i].x, contour_[i].y, i);
  }
  BuildSegments();
}

void ContourIndex::Inserted(std::size_t position)
{
  const auto node = static_cast<std::uint32_t>(positionOf_.size());
  nodeAt_.insert(nodeAt_.begin() + static_cast<std::ptrdiff_t>(position), node);
  positionOf_.push_back(static_cast<std::uint32_t>(position));
  for (std::size_t i = position + 1; i < nodeAt_.size(); ++i)
    positionOf_[nodeAt_[i]] = static_cast<std::uint32_t>(i);
  points_.Add(contour_[position].x, contour_[position].y, node);
  ++answersValid_;

  // The segment before the new point is shorter now and may lie a little
  // apart from where it ran; it is entered again beside the new one.
  if (contour_.size() >= 2 * segmentsBuiltFor_) {
    BuildSegments();
    return;
  }
  if (position > 0)
    AddSegment(nodeAt_[position - 1]);
  AddSegment(node);
}

bool ContourIndex::NearPoint(const API_Coord3D& v, double d) const
{
  return points_.VisitNear(v.x, v.y, d, [&](std::uint32_t node) {
    return WithinPlan(contour_[positionOf_[node]], v, d);
  });
}

bool ContourIndex::OnEdge(const API_Coord3D& v, int& index) const
{
  if (NearPoint(v, kPointTolerance)) {
    index = -1;
    return true;
  }
  // The first segment in contour order that the point lies on.
  std::size_t first = std::numeric_limits<std::size_t>::max();
  auto consider = [&](std::uint32_t node) {
    const std::size_t i = positionOf_[node];
    if (i < first && i + 1 < contour_.size() && OnContourSegment(v, contour_[i], contour_[i + 1]))
      first = i;
    return false;
  };
  segments_.VisitCell(segments_.Cell(v.x), segments_.Cell(v.y), consider);
  for (std::uint32_t node : everywhere_)
    consider(node);
  if (first == std::numeric_limits<std::size_t>::max())
    return false;
  index = static_cast<int>(first);
  return true;
}

bool ContourIndex::OnEdge(const API_Coord3D& v) const
{
  int index = 0;
  return OnEdge(v, index);
}

bool ContourIndex::Inner(const API_Coord& p) const
{
  const std::uint64_t x = Bits(p.x);
  const std::uint64_t y = Bits(p.y);
  std::uint64_t h = (x * 0x9E3779B97F4A7C15ull) ^ (y * 0xC2B2AE3D27D4EB4Full);
  h ^= h >> 31;
  InnerAnswer& slot = innerAnswers_[static_cast<std::size_t>(h) & (kInnerAnswers - 1)];
  if (slot.valid == answersValid_ && slot.x == x && slot.y == y)
    return slot.inner;
  if (raySegmentsValid_ != answersValid_)
    PrepareRay();
  const bool inner = InnerPointWith(p, contour_.size(), onContour_, walkRay_);
  slot = InnerAnswer{x, y, answersValid_, inner};
  return inner;
}

RayWalk ContourIndex::Ray(const API_Coord& point, const API_Coord& target) const
{
  if (raySegmentsValid_ != answersValid_)
    PrepareRay();
  return WalkRay(point, target, target.x - point.x, target.y - point.y);
}

void ContourIndex::PrepareRay() const
{
  raySegmentsValid_ = answersValid_;
  raySegments_.clear();
  for (std::size_t i = 0; i + 1 < contour_.size(); ++i) {
    const API_Coord3D& a = contour_[i];
    const API_Coord3D& b = contour_[i + 1];
    RaySegment s;
    s.a2 = a.y - b.y;
    s.b2 = b.x - a.x;
    s.c2 = s.a2 * a.x + s.b2 * a.y;
    s.upright = std::fabs(a.x - b.x) < kFlatTolerance;
    // The walk's tests of x against the segment's ends use 0.00001; twice
    // that and a relative margin cover the rounding of the comparison below.
    const double low = std::min(a.x, b.x);
    const double high = std::max(a.x, b.x);
    s.low = low - 2.0 * kFlatTolerance - 1e-12 * std::fabs(low);
    s.high = high + 2.0 * kFlatTolerance + 1e-12 * std::fabs(high);
    s.beside = !s.upright && std::isfinite(s.low) && std::isfinite(s.high);
    raySegments_.push_back(s);
  }
  // Blocks of consecutive segments with their box and the turn of their
  // directions about the first one's.
  rayBlocks_.clear();
  for (std::size_t first = 0; first < raySegments_.size(); first += kRayBlock) {
    RayBlock block;
    block.first = first;
    block.last = std::min(raySegments_.size(), first + kRayBlock);
    block.minX = block.minY = std::numeric_limits<double>::infinity();
    block.maxX = block.maxY = -std::numeric_limits<double>::infinity();
    block.clear = true;
    block.lowTurn = block.highTurn = 0.0;
    for (std::size_t i = block.first; i < block.last; ++i) {
      const API_Coord3D& a = contour_[i];
      const API_Coord3D& b = contour_[i + 1];
      if (!Finite(a) || !Finite(b)) {
        block.clear = false;
        break;
      }
      block.minX = std::min({block.minX, a.x, b.x});
      block.maxX = std::max({block.maxX, a.x, b.x});
      block.minY = std::min({block.minY, a.y, b.y});
      block.maxY = std::max({block.maxY, a.y, b.y});
      const double length = std::hypot(b.x - a.x, b.y - a.y);
      block.shortest = i == block.first ? length : std::min(block.shortest, length);
      if (!raySegments_[i].upright && std::fabs(b.x - a.x) < kRaySteep * length) {
        block.clear = false;
        break;
      }
      double direction = std::atan2(b.y - a.y, b.x - a.x);
      if (direction < 0.0)
        direction += kPi;
      if (i == block.first)
        block.direction = direction;
      double turn = direction - block.direction;
      while (turn > 0.5 * kPi)
        turn -= kPi;
      while (turn <= -0.5 * kPi)
        turn += kPi;
      block.lowTurn = std::min(block.lowTurn, turn);
      block.highTurn = std::max(block.highTurn, turn);
    }
    // Directions spread over more than an eighth of a turn are not told apart.
    if (block.highTurn - block.lowTurn > 0.25 * kPi)
      block.clear = false;
    block.size = std::fabs(block.minX) + std::fabs(block.maxX) + std::fabs(block.minY) + std::fabs(block.maxY);
    block.centreX = 0.5 * (block.minX + block.maxX);
    block.centreY = 0.5 * (block.minY + block.maxY);
    block.radius = 0.5 * std::hypot(block.maxX - block.minX, block.maxY - block.minY) * (1.0 + 1e-9);
    if (!std::isfinite(block.size) || !(block.shortest > 0.0))
      block.clear = false;
    rayBlocks_.push_back(block);
  }
}

// The walk of WalkRay, term for term. For a sloping segment the crossing
// point's x is the numerator over det; when the numerator lies clearly
// outside det times the segment's widened range of x, so does the quotient,
// and neither the end test nor the crossing test can hold. A whole block of
// segments is passed over when the ray's line clearly misses it (see
// RayMissesBlock).
RayWalk ContourIndex::WalkRay(const API_Coord& point, const API_Coord& target, double dx, double dy) const
{
  RayWalk ray;
  const double a1 = dy;
  const double b1 = point.x - target.x;
  const double c1 = a1 * point.x + b1 * point.y;
  const RayLine line = Line(point, target);
  for (const RayBlock& block : rayBlocks_) {
    if (RayMissesBlock(line, block))
      continue;
    for (std::size_t i = block.first; i < block.last; ++i) {
      const RaySegment& s = raySegments_[i];
      const double det = a1 * s.b2 - s.a2 * b1;
      if (std::fabs(det) < kFlatTolerance) {
        ray.failed = true;
        return ray;
      }
      const double nx = c1 * s.b2 - s.c2 * b1;
      if (s.beside) {
        const double lowBound = s.low * det;
        const double highBound = s.high * det;
        if (det > 0.0 ? (nx < lowBound || nx > highBound) : (nx > lowBound || nx < highBound))
          continue;
      }
      const API_Coord3D& a = contour_[i];
      const API_Coord3D& b = contour_[i + 1];
      const double xx = nx / det;
      const double xy = (a1 * s.c2 - s.a2 * c1) / det;
      if (RayMeetsEnd(xx, xy, a, b)) {
        ray.failed = true;
        return ray;
      }
      if (RayCrosses(xx, xy, a, b, point, dx, dy))
        ++ray.crossings;
    }
  }
  return ray;
}

ContourIndex::RayLine ContourIndex::Line(const API_Coord& point, const API_Coord& target)
{
  RayLine line;
  line.target = target;
  line.dx = target.x - point.x;
  line.dy = target.y - point.y;
  line.length = std::hypot(line.dx, line.dy);
  line.direction = std::atan2(line.dy, line.dx);
  if (line.direction < 0.0)
    line.direction += kPi;
  line.scale = std::fabs(point.x) + std::fabs(point.y) + std::fabs(target.x) + std::fabs(target.y);
  return line;
}

// The line through the point and the target clearly misses every segment of
// the block when the block's box lies at a distance h of at least kRayGap
// (widened with the coordinates' size) from it, the block
// holds no steep sloping segment, and the line runs away from each segment's
// direction by an angle whose sine keeps det well away from 0.00001 and the
// rounding of the crossing point far below h. Then for each segment the
// crossing point lies beyond the segment's ends by far more than that
// rounding and 0.00001: the walk would count nothing and fail nowhere there.
bool ContourIndex::RayMissesBlock(const RayLine& line, const RayBlock& block)
{
  if (!block.clear || !(line.length > 0.0) || !std::isfinite(line.scale))
    return false;
  const double scale = line.scale + block.size;
  // The distance of the box from the line: of its centre, less its half diagonal.
  const double side = line.dx * (block.centreY - line.target.y) - line.dy * (block.centreX - line.target.x);
  const double h = std::fabs(side) / line.length - block.radius;
  if (!(h >= kRayGap + 1e-9 * scale))
    return false;
  // Sines below which det could come near 0.00001, or the crossing point's
  // rounding near h times the run of a segment that is not steep; ten times
  // what the terms' rounding needs.
  const double needSine = std::max({1e-9, 2e-4 / (line.length * block.shortest),
                                    3e-14 * scale / (kRaySteep * h - 2.0 * kFlatTolerance)});
  if (!(needSine < 1.0))
    return false;
  const double needTurn = 0.5 * kPi * needSine;  // sin t >= 2 t / pi up to a right angle
  double off = line.direction - block.direction;
  while (off > 0.5 * kPi)
    off -= kPi;
  while (off <= -0.5 * kPi)
    off += kPi;
  for (double o : {off - kPi, off, off + kPi})
    if (o > block.lowTurn - needTurn && o < block.highTurn + needTurn)
      return false;
  return true;
}

// The segments' cell is the median length of a segment, so that a segment
// crosses few cells and a cell holds few segments.
void ContourIndex::BuildSegments()
{
  segmentsBuiltFor_ = contour_.size();
  everywhere_.clear();
  std::vector<double> lengths;
  for (std::size_t i = 0; i + 1 < contour_.size(); ++i) {
    const double length =
        std::max(std::fabs(contour_[i + 1].x - contour_[i].x), std::fabs(contour_[i + 1].y - contour_[i].y));
    if (std::isfinite(length))
      lengths.push_back(length);
  }
  double cell = 1.0;
  if (!lengths.empty()) {
    std::nth_element(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2),
                     lengths.end());
    cell = std::max(kMinSegmentCell, lengths[lengths.size() / 2]);
  }
  segments_.Reset(cell);
  for (std::size_t i = 0; i + 1 < contour_.size(); ++i)
    AddSegment(nodeAt_[i]);
}

// Enters the segment into every cell where IsOnEdge's test might accept a
// point: the cells along it, widened by the test's tolerances and a margin
// for rounding. A segment that cannot be entered so is tried everywhere.
void ContourIndex::AddSegment(std::uint32_t node)
{
  const std::size_t i = positionOf_[node];
  if (i + 1 >= contour_.size())
    return;
  const API_Coord3D& a = contour_[i];
  const API_Coord3D& b = contour_[i + 1];
  if (!Finite(a) || !Finite(b)) {
    everywhere_.push_back(node);
    return;
  }
  if (std::fabs(a.x - b.x) < kFlatTolerance && std::fabs(a.y - b.y) < kFlatTolerance)
    return;  // no point lies on a segment of no length

  const double margin = 1e-9 * (1.0 + std::fabs(a.x) + std::fabs(a.y) + std::fabs(b.x) + std::fabs(b.y));
  const double run = std::fabs(b.x - a.x);
  const double band = kPointTolerance + kSlopeBand * run + margin;
  const double minX = std::min(a.x, b.x);
  const double maxX = std::max(a.x, b.x);
  const double minY = std::min(a.y, b.y);
  const double maxY = std::max(a.y, b.y);
  const double cell = segments_.CellSize();
  const std::int64_t firstColumn = segments_.Cell(minX - kPointTolerance - margin);
  const std::int64_t lastColumn = segments_.Cell(maxX + kPointTolerance + margin);
  if (lastColumn - firstColumn > kMaxCellsPerSegment) {
    everywhere_.push_back(node);
    return;
  }
  const bool upright = run < kFlatTolerance;
  auto lineY = [&](double x) { return a.y + (x - a.x) * ((b.y - a.y) / (b.x - a.x)); };
  std::vector<std::pair<std::int64_t, std::int64_t>> cells;
  for (std::int64_t column = firstColumn; column <= lastColumn; ++column) {
    double low = minY;
    double high = maxY;
    if (!upright) {
      // The line's heights over the column, widened by half a cell each side.
      const double from = std::clamp((static_cast<double>(column) - 0.5) * cell, minX, maxX);
      const double to = std::clamp((static_cast<double>(column) + 1.5) * cell, minX, maxX);
      low = std::clamp(std::min(lineY(from), lineY(to)), minY, maxY);
      high = std::clamp(std::max(lineY(from), lineY(to)), minY, maxY);
    }
    const std::int64_t firstRow = segments_.Cell(low - band);
    const std::int64_t lastRow = segments_.Cell(high + band);
    if (lastRow - firstRow > kMaxCellsPerSegment ||
        static_cast<std::int64_t>(cells.size()) + (lastRow - firstRow) > kMaxCellsPerSegment) {
      everywhere_.push_back(node);
      return;
    }
    for (std::int64_t row = firstRow; row <= lastRow; ++row)
      cells.emplace_back(column, row);
  }
  for (const auto& c : cells)
    segments_.AddToCell(c.first, c.second, node);
}
