// The outline of a scene seen from above: edges of exactly one upward triangle.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <unordered_map>
#include "MeshCreator.h"

namespace {

// The hundredths of a coordinate, truncated toward zero, as a 32-bit number; a
// value beyond that range (or not a number) is held at the range's end.
std::int32_t Hundredths(double v)
{
  const double scaled = v * 100.0;
  if (std::isnan(scaled))
    return 0;
  if (scaled >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (scaled <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(scaled);
}

std::uint64_t CoordinateHash(double v)
{
  const std::int32_t t = Hundredths(v);
  if (t == 0)
    return 0;
  const double back = static_cast<double>(t);
  std::uint64_t bits = 0;
  std::memcpy(&bits, &back, sizeof bits);
  return bits;
}

struct TolerantEqual {
  bool operator()(const API_Coord3D& a, const API_Coord3D& b) const { return a == b; }
};

using EdgeCounts = std::unordered_map<API_Coord3D, int, hash_fn, TolerantEqual>;
using EdgeMap = std::unordered_map<API_Coord3D, EdgeCounts, hash_fn, TolerantEqual>;

API_Coord3D Widen(const Simple3dsVertex& v)
{
  return API_Coord3D{v.x, v.y, v.z};
}

void CountEdge(EdgeMap& edges, const API_Coord3D& e1, const API_Coord3D& e2)
{
  // An edge is counted under the first of its ends that is already a key; one
  // counted before under its other end is thus counted again apart.
  auto first = edges.find(e1);
  if (first != edges.end()) {
    ++first->second[e2];
    return;
  }
  auto second = edges.find(e2);
  if (second != edges.end()) {
    ++second->second[e1];
    return;
  }
  EdgeCounts counts;
  counts.max_load_factor(1.0f);
  counts[e2] = 1;
  edges.emplace(e1, std::move(counts));
}

}  // namespace

std::size_t hash_fn::operator()(const API_Coord3D& point) const
{
  const std::uint64_t h =
      CoordinateHash(point.x) ^ (CoordinateHash(point.y) << 1) ^ (CoordinateHash(point.z) << 2);
  return static_cast<std::size_t>(h);
}

std::vector<MeshEdge> CollectBoundingEdges(Simple3dsScene scene)
{
  std::vector<MeshEdge> outline;
  if (scene.meshes.empty())
    return outline;

  EdgeMap edges;
  edges.max_load_factor(1.0f);
  // Faces by their sorted vertex indices, over all meshes of the scene.
  std::set<std::array<std::uint16_t, 3>> taken;
  for (const Simple3dsMesh& mesh : scene.meshes) {
    const std::size_t count = mesh.vertices.size();
    for (const Simple3dsFace& face : mesh.faces) {
      if (face.a >= count || face.b >= count || face.c >= count)
        continue;
      const API_Coord3D a = Widen(mesh.vertices[face.a]);
      const API_Coord3D b = Widen(mesh.vertices[face.b]);
      const API_Coord3D c = Widen(mesh.vertices[face.c]);
      API_Coord3D normal;
      CalcNormal2(normal, a, b, c);
      const bool noDirection = normal.x == 0.0 && normal.y == 0.0 && normal.z == 0.0;
      // A face of zero area counts as facing up.
      if (!noDirection && !(normal.z > 0.0))
        continue;

      std::array<std::uint16_t, 3> key = {face.a, face.b, face.c};
      std::sort(key.begin(), key.end());
      if (!taken.insert(key).second)
        continue;

      CountEdge(edges, a, b);
      CountEdge(edges, b, c);
      CountEdge(edges, c, a);
    }
  }

  for (const auto& outer : edges)
    for (const auto& inner : outer.second)
      if (inner.second == 1)
        outline.emplace_back(outer.first, inner.first);
  return outline;
}
