// The terrain mesh creator's collection done the straightforward way: every
// test a walk over the whole contour or over everything collected so far. The
// tests and the benchmark compare the creator with it; the add-on does not
// hold it.
#include "TerrainWalk.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

// Everything of one call: the contour in the making and what is collected.
class TerrainBuild {
public:
  explicit TerrainBuild(const MeshCreatorOptions& options) : options_(options) {}

  // The placement of a point: rotation about (0, 0), then the origin's x and y.
  API_Coord3D Place(API_Coord3D p) const
  {
    API_Coord3D placed = _rot(p, options_.angle);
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
  }

  void Refine(const Simple3dsScene& scene, bool terrain)
  {
    for (const Simple3dsMesh& mesh : scene.meshes) {
      for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        API_Coord3D v;
        if (!PlacedVertex(mesh, i, v))
          continue;
        if (!hasLowest_ || v.z < lowest_)
          lowest_ = v.z;
        hasLowest_ = true;

        int segment = -1;
        if (!IsOnEdge(v, contour_, segment) || segment < 0)
          continue;
        if (terrain && NearContourPoint(v, kTerrainCornerSkip))
          continue;
        contour_.insert(contour_.begin() + segment + 1, v);
        radii_.insert(radii_.begin() + segment + 1, kStartRadius);
        onEdge_.push_back(v);
      }
    }
  }

  bool HasLowest() const { return hasLowest_; }

  void FirstHeightPass()
  {
    for (API_Coord3D& c : contour_) {
      const bool matched = std::any_of(onEdge_.begin(), onEdge_.end(),
                                       [&](const API_Coord3D& q) { return Within3D(c, q, kOnEdgeMatch); });
      if (!matched)
        c.z = lowest_;
    }
  }

  // A contour point still at the lowest height takes the height of the nearest
  // other point within its search radius. Magnitudes are compared, so that a
  // point as far above zero as the lowest lies below it counts as lowest too.
  void SecondHeightPass()
  {
    const double m = std::fabs(lowest_);
    auto countsAsLowest = [m](const API_Coord3D& p) { return std::fabs(std::fabs(p.z) - m) <= kLowestTolerance; };
    for (std::size_t i = 0; i < contour_.size(); ++i) {
      if (!countsAsLowest(contour_[i]))
        continue;
      for (std::size_t j = 0; j < contour_.size(); ++j) {
        API_Coord3D& p = contour_[i];
        const API_Coord3D& q = contour_[j];
        if (WithinPlan(q, p, radii_[i]) && !countsAsLowest(q)) {
          radii_[i] = std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y));
          p.z = q.z;
        }
      }
    }
  }

  void RoadLines(const Simple3dsScene& scene)
  {
    ForEachEdge(scene, [this](API_Coord3D e1, API_Coord3D e2) {
      for (const MeshEdge& line : lines_) {
        for (const API_Coord3D* end : {&line.first, &line.second}) {
          if (WithinPlan(e1, *end, kSnap)) {
            e1.x = end->x;
            e1.y = end->y;
          }
          if (WithinPlan(e2, *end, kSnap)) {
            e2.x = end->x;
            e2.y = end->y;
          }
        }
      }
      if (WithinPlan(e1, e2, kShortEdge))
        return;
      if (IsOnEdge(e1, contour_) && IsOnEdge(e2, contour_))
        return;
      if (InnerPoint(PlanOf(e1), contour_) && InnerPoint(PlanOf(e2), contour_))
        lines_.emplace_back(e1, e2);
    });
  }

  void LevelPoints(const Simple3dsScene& scene)
  {
    for (const Simple3dsMesh& mesh : scene.meshes) {
      for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        API_Coord3D v;
        if (!PlacedVertex(mesh, i, v))
          continue;
        if (NearContourPoint(v, kLevelPointSkip))
          continue;
        if (IsOnEdge(v, contour_))
          continue;
        if (!InnerPoint(PlanOf(v), contour_))
          continue;
        if (NearCollected(v))
          continue;
        points_.push_back(v);
      }
    }
  }

  void WaterLines(const Simple3dsScene& scene)
  {
    ForEachEdge(scene, [this](API_Coord3D e1, API_Coord3D e2) {
      for (const MeshEdge& line : lines_) {
        if (WithinPlan(e1, line.first, kWaterNear) || WithinPlan(e1, line.second, kWaterNear) ||
            WithinPlan(e2, line.first, kWaterNear) || WithinPlan(e2, line.second, kWaterNear))
          return;
      }
      // A contour point near an end takes that end's height. An edge with just
      // one end at the contour is done; one with both there lies on it.
      const double z1 = e1.z;
      const double z2 = e2.z;
      int matches = 0;
      for (API_Coord3D& k : contour_) {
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
      if (IsOnEdge(e1, contour_) || IsOnEdge(e2, contour_))
        return;
      if (InnerPoint(PlanOf(e1), contour_) && InnerPoint(PlanOf(e2), contour_))
        lines_.emplace_back(e1, e2);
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

  TerrainCollection Result() const
  {
    TerrainCollection result;
    result.contour = contour_;
    result.levelPoints = points_;
    result.levelLines = lines_;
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

  bool NearContourPoint(const API_Coord3D& v, double d) const
  {
    return std::any_of(contour_.begin(), contour_.end(), [&](const API_Coord3D& c) { return WithinPlan(c, v, d); });
  }

  bool NearCollected(const API_Coord3D& v) const
  {
    for (const MeshEdge& line : lines_)
      if (Within3D(line.first, v, kLevelPointDuplicate) || Within3D(line.second, v, kLevelPointDuplicate))
        return true;
    return std::any_of(points_.begin(), points_.end(),
                       [&](const API_Coord3D& p) { return Within3D(p, v, kLevelPointDuplicate); });
  }

  const MeshCreatorOptions& options_;
  std::vector<API_Coord3D> contour_;
  std::vector<double> radii_;
  std::vector<API_Coord3D> onEdge_;
  std::vector<API_Coord3D> points_;
  std::vector<MeshEdge> lines_;
  double lowest_ = 0.0;
  bool hasLowest_ = false;
};

}  // namespace

TerrainCollection WalkTerrain(const MeshCreatorOptions& options, const Simple3dsScene& terrain,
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
