// The terrain mesh creator's collection: the contour refined with the scenes'
// vertices, its heights, the level lines of the roads and the water, and the
// level points of the terrain. Each search among the contour or among what is
// collected goes through a grid; a search whose outcome hangs on the order of
// the walk visits, in the walk's order, just the candidates that the walk's
// own test can accept from the current state, and looks again after each
// change. The answers are thus those of the walk over everything.
#include "MeshCreatorTerrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include "MeshCreatorContour.h"
#include "MeshCreatorGrid.h"

namespace {

constexpr double kStartRadius = 15.0;      // search radius of a contour point's height
constexpr double kTerrainCornerSkip = 0.2; // a terrain vertex this near a contour point is not inserted
constexpr double kOnEdgeMatch = 1.0;       // a contour point keeps the height of an inserted point this near
constexpr double kLowestTolerance = 0.00001;
constexpr double kSnap = 0.001;            // road line ends this near an earlier end take its place
constexpr double kShortEdge = 0.1;
constexpr double kLevelPointSkip = 0.1;    // a terrain vertex this near a contour point is no level point
constexpr double kLevelPointDuplicate = 0.01;
constexpr double kWaterNear = 1.0;         // water edges this near a line end or contour point

// Within d of each other in x and y (strict).
bool WithinPlan(const API_Coord3D& a, const API_Coord3D& b, double d)
{
  return std::fabs(a.x - b.x) < d && std::fabs(a.y - b.y) < d;
}

bool Within3D(const API_Coord3D& a, const API_Coord3D& b, double d)
{
  return WithinPlan(a, b, d) && std::fabs(a.z - b.z) < d;
}

bool IsFinite(const API_Coord3D& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

API_Coord PlanOf(const API_Coord3D& p)
{
  return API_Coord{p.x, p.y};
}

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
// A search over more cells than this walks the whole list instead.
constexpr std::int64_t kMaxSearchCells = 4096;
// The mark of a vertex not met before.
constexpr std::uint32_t kFreshMark = 0xFFFFFFFFu;

// The first position after `after` (kNone: from the start) of a point within r
// of `at` in x and y that `accept` takes, among the points of `grid` (their
// positions as numbers) or, for a search wider than the grid serves, among all
// `count` positions; kNone when there is none. `accept` is the caller's whole
// test, near-point comparison included.
template <typename Accept>
std::size_t NextInOrder(const PlanGrid& grid, std::size_t count, const API_Coord3D& at, double r, std::size_t after,
                        Accept accept)
{
  const std::size_t from = after == kNone ? 0 : after + 1;
  const double margin = 1e-9 * (r + std::fabs(at.x) + std::fabs(at.y));
  const std::int64_t x0 = grid.Cell(at.x - r - margin);
  const std::int64_t x1 = grid.Cell(at.x + r + margin);
  const std::int64_t y0 = grid.Cell(at.y - r - margin);
  const std::int64_t y1 = grid.Cell(at.y + r + margin);
  if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxSearchCells || !(r < grid.CellSize() * 64.0)) {
    for (std::size_t i = from; i < count; ++i)
      if (accept(i))
        return i;
    return kNone;
  }
  std::size_t first = kNone;
  for (std::int64_t cx = x0; cx <= x1; ++cx)
    for (std::int64_t cy = y0; cy <= y1; ++cy)
      grid.VisitCell(cx, cy, [&](std::uint32_t id) {
        if (id >= from && id < first && accept(id))
          first = id;
        return false;
      });
  return first;
}

// The scene vertices met lately in one pass, by their exact bits, each with a
// mark of the caller's. A terrain written without shared vertices holds each
// point about six times, its copies a row of faces apart at most; a copy met
// again under the same mark gets the answer of the first, and is not tested
// again. A vertex is kept until another takes its slot: one forgotten is just
// tested again.
class SeenVertices {
public:
  SeenVertices() : slots_(kSlots) {}

  // The mark of the vertex when it was met lately, and `fresh` otherwise; the
  // vertex has the mark `mark` from now on.
  std::uint32_t Swap(const API_Coord3D& v, std::uint32_t mark, std::uint32_t fresh)
  {
    Slot key;
    std::memcpy(&key.x, &v.x, sizeof key.x);
    std::memcpy(&key.y, &v.y, sizeof key.y);
    std::memcpy(&key.z, &v.z, sizeof key.z);
    Slot& slot = slots_[Hash(key) & (kSlots - 1)];
    const bool same = slot.used && slot.x == key.x && slot.y == key.y && slot.z == key.z;
    const std::uint32_t before = same ? slot.mark : fresh;
    key.mark = mark;
    key.used = true;
    slot = key;
    return before;
  }

private:
  static constexpr std::size_t kSlots = std::size_t{1} << 14;

  struct Slot {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::uint64_t z = 0;
    std::uint32_t mark = 0;
    bool used = false;
  };

  // Coordinates read as floats leave the low bits of a double's bits empty,
  // so each is mixed through all of its bits (splitmix64's finaliser).
  static std::uint64_t Mix(std::uint64_t h)
  {
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 31;
    return h;
  }

  static std::size_t Hash(const Slot& key)
  {
    return static_cast<std::size_t>(Mix(key.x ^ Mix(key.y ^ Mix(key.z))));
  }

  std::vector<Slot> slots_;
};

// Everything of one call: the contour in the making and what is collected.
class TerrainBuild {
public:
  explicit TerrainBuild(const MeshCreatorOptions& options)
      : options_(options), cos_(std::cos(options.angle)), sin_(std::sin(options.angle))
  {
  }

  // The placement of a point: rotation about (0, 0) as _rot makes it (with its
  // cosine and sine taken once), then the origin's x and y.
  API_Coord3D Place(API_Coord3D p) const
  {
    API_Coord3D placed{p.x * cos_ - p.y * sin_, p.x * sin_ + p.y * cos_, p.z};
    placed.x += options_.origin.x;
    placed.y += options_.origin.y;
    return placed;
  }

  // A placed scene vertex; false for one that is not finite, which takes no part.
  bool PlacedVertex(const Simple3dsMesh& mesh, std::size_t index, API_Coord3D& out) const
  {
    const Simple3dsVertex& v = mesh.vertices[index];
    out = Place(API_Coord3D{v.x, v.y, v.z});
    return IsFinite(out);
  }

  void StartContour()
  {
    for (const API_Coord& p : options_.outline)
      contour_.push_back(Place(API_Coord3D{p.x, p.y, 0.0}));
    // An outline that does not repeat its first point is closed here, so that
    // the closing segment takes part and the host gets a closed polygon.
    const API_Coord3D& first = contour_.front();
    const API_Coord3D& last = contour_.back();
    if (first.x != last.x || first.y != last.y)
      contour_.push_back(first);
    radii_.assign(contour_.size(), kStartRadius);
    index_ = std::make_unique<ContourIndex>(contour_);
  }

  void Refine(const Simple3dsScene& scene, bool terrain)
  {
    // A vertex met lately under the contour as it is now (its size is the
    // mark: it only grows, by insertions) was passed over then, and is again.
    SeenVertices seen;
    for (const Simple3dsMesh& mesh : scene.meshes) {
      for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        API_Coord3D v;
        if (!PlacedVertex(mesh, i, v))
          continue;
        if (!hasLowest_ || v.z < lowest_)
          lowest_ = v.z;
        hasLowest_ = true;
        const auto mark = static_cast<std::uint32_t>(contour_.size());
        if (seen.Swap(v, mark, kFreshMark) == mark)
          continue;

        int segment = -1;
        if (!index_->OnEdge(v, segment) || segment < 0)
          continue;
        if (terrain && index_->NearPoint(v, kTerrainCornerSkip))
          continue;
        const auto at = static_cast<std::size_t>(segment) + 1;
        contour_.insert(contour_.begin() + static_cast<std::ptrdiff_t>(at), v);
        radii_.insert(radii_.begin() + static_cast<std::ptrdiff_t>(at), kStartRadius);
        index_->Inserted(at);
        onEdge_.push_back(v);
      }
    }
  }

  bool HasLowest() const { return hasLowest_; }

  void FirstHeightPass()
  {
    PlanGrid inserted(4.0 * kOnEdgeMatch);
    for (std::size_t i = 0; i < onEdge_.size(); ++i)
      inserted.Add(onEdge_[i].x, onEdge_[i].y, static_cast<std::uint32_t>(i));
    for (API_Coord3D& c : contour_) {
      const bool matched = inserted.VisitNear(
          c.x, c.y, kOnEdgeMatch, [&](std::uint32_t i) { return Within3D(c, onEdge_[i], kOnEdgeMatch); });
      if (!matched)
        c.z = lowest_;
    }
  }

  // A contour point still at the lowest height takes the height of the nearest
  // other point within its search radius. Magnitudes are compared, so that a
  // point as far above zero as the lowest lies below it counts as lowest too.
  // The radius changes with each point taken (it may even grow, the test being
  // a square), so the next point is looked for anew after each.
  void SecondHeightPass()
  {
    const double m = std::fabs(lowest_);
    auto countsAsLowest = [m](const API_Coord3D& p) { return std::fabs(std::fabs(p.z) - m) <= kLowestTolerance; };
    PlanGrid grid(2.0 * kStartRadius);
    for (std::size_t j = 0; j < contour_.size(); ++j)
      grid.Add(contour_[j].x, contour_[j].y, static_cast<std::uint32_t>(j));
    for (std::size_t i = 0; i < contour_.size(); ++i) {
      if (!countsAsLowest(contour_[i]))
        continue;
      API_Coord3D& p = contour_[i];
      auto accept = [&](std::size_t j) {
        const API_Coord3D& q = contour_[j];
        return WithinPlan(q, p, radii_[i]) && !countsAsLowest(q);
      };
      for (std::size_t j = NextInOrder(grid, contour_.size(), p, radii_[i], kNone, accept); j != kNone;
           j = NextInOrder(grid, contour_.size(), p, radii_[i], j, accept)) {
        const API_Coord3D& q = contour_[j];
        radii_[i] = std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y));
        p.z = q.z;
      }
    }
  }

  void RoadLines(const Simple3dsScene& scene)
  {
    PlanGrid ends(4.0 * kSnap);
    AddEnds(ends, 0);
    ForEachEdge(scene, [&](API_Coord3D e1, API_Coord3D e2) {
      // Each end of the edge moves onto every earlier line end near it, in the
      // lines' order; the two ends are independent of each other.
      Snap(ends, e1);
      Snap(ends, e2);
      if (WithinPlan(e1, e2, kShortEdge))
        return;
      if (index_->OnEdge(e1) && index_->OnEdge(e2))
        return;
      if (index_->Inner(PlanOf(e1)) && index_->Inner(PlanOf(e2))) {
        lines_.emplace_back(e1, e2);
        AddEnds(ends, lines_.size() - 1);
      }
    });
  }

  // The tests of a level point are independent of each other and change
  // nothing, so the cheap ones go first. A vertex met lately is no level point:
  // it was one (and is now a duplicate), or it failed a test of the contour,
  // which stays as it is, or the duplicate test, whose points only grow.
  void LevelPoints(const Simple3dsScene& scene)
  {
    SeenVertices seen;
    PlanGrid collected(16.0 * kLevelPointDuplicate);
    std::vector<API_Coord3D> collectedPoints;
    for (const MeshEdge& line : lines_)
      for (const API_Coord3D& end : {line.first, line.second}) {
        collected.Add(end.x, end.y, static_cast<std::uint32_t>(collectedPoints.size()));
        collectedPoints.push_back(end);
      }
    for (const Simple3dsMesh& mesh : scene.meshes) {
      for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        API_Coord3D v;
        if (!PlacedVertex(mesh, i, v))
          continue;
        if (seen.Swap(v, 1, kFreshMark) == 1)
          continue;
        const bool duplicate = collected.VisitNear(v.x, v.y, kLevelPointDuplicate, [&](std::uint32_t k) {
          return Within3D(collectedPoints[k], v, kLevelPointDuplicate);
        });
        if (duplicate)
          continue;
        if (index_->NearPoint(v, kLevelPointSkip))
          continue;
        if (index_->OnEdge(v))
          continue;
        if (!index_->Inner(PlanOf(v)))
          continue;
        points_.push_back(v);
        collected.Add(v.x, v.y, static_cast<std::uint32_t>(collectedPoints.size()));
        collectedPoints.push_back(v);
      }
    }
  }

  void WaterLines(const Simple3dsScene& scene)
  {
    PlanGrid ends(4.0 * kWaterNear);
    AddEnds(ends, 0);
    PlanGrid contourPoints(4.0 * kWaterNear);
    for (std::size_t j = 0; j < contour_.size(); ++j)
      contourPoints.Add(contour_[j].x, contour_[j].y, static_cast<std::uint32_t>(j));

    ForEachEdge(scene, [&](API_Coord3D e1, API_Coord3D e2) {
      auto nearEnd = [&](const API_Coord3D& e) {
        return ends.VisitNear(e.x, e.y, kWaterNear,
                              [&](std::uint32_t id) { return WithinPlan(e, End(id), kWaterNear); });
      };
      if (nearEnd(e1) || nearEnd(e2))
        return;
      // A contour point near an end takes that end's height. An edge with just
      // one end at the contour is done; one with both there lies on it. The
      // ends move onto the points they meet, so the next point is looked for
      // anew after each.
      const double z1 = e1.z;
      const double z2 = e2.z;
      int matches = 0;
      auto meets = [&](std::size_t j) {
        return WithinPlan(contour_[j], e1, kWaterNear) || WithinPlan(contour_[j], e2, kWaterNear);
      };
      std::size_t j = kNone;
      for (;;) {
        const std::size_t n1 = NextInOrder(contourPoints, contour_.size(), e1, kWaterNear, j, meets);
        const std::size_t n2 = NextInOrder(contourPoints, contour_.size(), e2, kWaterNear, j, meets);
        j = std::min(n1, n2);
        if (j == kNone)
          break;
        API_Coord3D& k = contour_[j];
        if (WithinPlan(k, e1, kWaterNear)) {
          k.z = z1;
          ++matches;
          e1.x = k.x;
          e1.y = k.y;
        }
        if (WithinPlan(k, e2, kWaterNear)) {
          k.z = z2;
          ++matches;
          e2.x = k.x;
          e2.y = k.y;
        }
        if (matches == 1)
          return;
      }
      if (index_->OnEdge(e1) || index_->OnEdge(e2))
        return;
      if (index_->Inner(PlanOf(e1)) && index_->Inner(PlanOf(e2))) {
        lines_.emplace_back(e1, e2);
        AddEnds(ends, lines_.size() - 1);
      }
    });
  }

  void MakeRelative()
  {
    for (API_Coord3D& c : contour_)
      c.z -= lowest_;
    for (API_Coord3D& p : points_)
      p.z -= lowest_;
    for (MeshEdge& line : lines_) {
      line.first.z -= lowest_;
      line.second.z -= lowest_;
    }
  }

  TerrainCollection Result()
  {
    TerrainCollection result;
    result.contour = std::move(contour_);
    result.levelPoints = std::move(points_);
    result.levelLines = std::move(lines_);
    result.lowest = lowest_;
    result.hasLowest = hasLowest_;
    return result;
  }

private:
  // Calls f(e1, e2) for each edge a-b, b-c, c-a of every face, with both ends
  // placed; an edge with an index beyond its mesh's vertices, or an end that is
  // not finite, is passed over.
  template <typename F>
  void ForEachEdge(const Simple3dsScene& scene, F f) const
  {
    for (const Simple3dsMesh& mesh : scene.meshes) {
      const std::size_t count = mesh.vertices.size();
      for (const Simple3dsFace& face : mesh.faces) {
        const std::uint16_t ends[3][2] = {{face.a, face.b}, {face.b, face.c}, {face.c, face.a}};
        for (const auto& edge : ends) {
          if (edge[0] >= count || edge[1] >= count)
            continue;
          API_Coord3D e1;
          API_Coord3D e2;
          if (!PlacedVertex(mesh, edge[0], e1) || !PlacedVertex(mesh, edge[1], e2))
            continue;
          f(e1, e2);
        }
      }
    }
  }

  // The ends of the level lines are numbered in the lines' order: first end
  // 2 j, second end 2 j + 1 of line j.
  const API_Coord3D& End(std::size_t id) const
  {
    const MeshEdge& line = lines_[id / 2];
    return id % 2 == 0 ? line.first : line.second;
  }

  // Enters the ends of the lines from `from` on.
  void AddEnds(PlanGrid& grid, std::size_t from) const
  {
    for (std::size_t j = from; j < lines_.size(); ++j) {
      grid.Add(lines_[j].first.x, lines_[j].first.y, static_cast<std::uint32_t>(2 * j));
      grid.Add(lines_[j].second.x, lines_[j].second.y, static_cast<std::uint32_t>(2 * j + 1));
    }
  }

  void Snap(const PlanGrid& ends, API_Coord3D& e) const
  {
    auto near = [&](std::size_t id) { return WithinPlan(e, End(id), kSnap); };
    for (std::size_t id = NextInOrder(ends, 2 * lines_.size(), e, kSnap, kNone, near); id != kNone;
         id = NextInOrder(ends, 2 * lines_.size(), e, kSnap, id, near)) {
      e.x = End(id).x;
      e.y = End(id).y;
    }
  }

  const MeshCreatorOptions& options_;
  const double cos_;
  const double sin_;
  std::vector<API_Coord3D> contour_;
  std::vector<double> radii_;
  std::unique_ptr<ContourIndex> index_;
  std::vector<API_Coord3D> onEdge_;
  std::vector<API_Coord3D> points_;
  std::vector<MeshEdge> lines_;
  double lowest_ = 0.0;
  bool hasLowest_ = false;
};

}  // namespace

TerrainCollection CollectTerrain(const MeshCreatorOptions& options, const Simple3dsScene& terrain,
                                 const Simple3dsScene* roads, const Simple3dsScene* water)
{
  TerrainBuild build(options);
  build.StartContour();
  build.Refine(terrain, true);
  if (roads != nullptr)
    build.Refine(*roads, false);
  if (water != nullptr)
    build.Refine(*water, false);
  if (!build.HasLowest())
    return TerrainCollection{};
  build.FirstHeightPass();
  build.SecondHeightPass();
  if (roads != nullptr)
    build.RoadLines(*roads);
  build.LevelPoints(terrain);
  if (water != nullptr)
    build.WaterLines(*water);
  build.MakeRelative();
  return build.Result();
}
