// The terrain mesh creator's collection against the walk over everything
// (TerrainWalk.cpp): generated scenes built both ways must give the same
// contour, heights, level points and level lines, in order, bit for bit; and
// the whole creator must store the mesh that the walk's collection makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#include "BinFileHelper.h"
#include "MeshHostFixture.h"
#include "TerrainWalk.h"

using namespace mesh_test;

namespace {

// --- Generated scenes ---------------------------------------------------------

// A small generator of our own, so that the scenes are the same everywhere.
class Random {
public:
  explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint32_t Next()
  {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<std::uint32_t>(state_ >> 16);
  }
  double Uniform(double low, double high) { return low + (high - low) * (Next() / 4294967296.0); }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

private:
  std::uint64_t state_;
};

struct Generated {
  std::vector<API_Coord> outline;
  Simple3dsScene terrain;
  std::optional<Simple3dsScene> roads;
  std::optional<Simple3dsScene> water;
  double angle = 0.0;
  API_Coord3D origin = {0.0, 0.0, 0.0};
};

using Faces = std::vector<std::vector<std::uint16_t>>;

float H(double x, double y) { return static_cast<float>(20.0 + 3.0 * std::sin(x / 7.0) + 2.0 * std::cos(y / 5.0)); }

// A star-shaped outline of n points around (cx, cy), closed.
std::vector<API_Coord> StarOutline(Random& r, int n, double cx, double cy, double radius)
{
  std::vector<API_Coord> outline;
  for (int k = 0; k < n; ++k) {
    const double a = 2.0 * M_PI * k / n;
    const double rr = radius * r.Uniform(0.7, 1.0);
    outline.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
  }
  outline.push_back(outline.front());
  return outline;
}

// Random triangles over the vertices, some of them sharing ends.
Faces RandomFaces(Random& r, std::size_t vertices, std::size_t count)
{
  Faces faces;
  for (std::size_t f = 0; f < count; ++f) {
    const auto a = static_cast<std::uint16_t>(r.Below(static_cast<int>(vertices)));
    const auto b = static_cast<std::uint16_t>((a + 1 + r.Below(3)) % vertices);
    const auto c = static_cast<std::uint16_t>((b + 1 + r.Below(3)) % vertices);
    faces.push_back({a, b, c});
  }
  return faces;
}

// Vertices inside and around the outline's box, some on its segments and at
// its points, some repeated.
std::vector<Simple3dsVertex> RandomVertices(Random& r, const std::vector<API_Coord>& outline, std::size_t n,
                                            double low, double high, float raise)
{
  std::vector<Simple3dsVertex> v;
  for (std::size_t i = 0; i < n; ++i) {
    const int kind = r.Below(10);
    double x = r.Uniform(low, high);
    double y = r.Uniform(low, high);
    if (kind == 0 || kind == 1) {  // on a segment, or beside it
      const std::size_t s = static_cast<std::size_t>(r.Below(static_cast<int>(outline.size() - 1)));
      const double t = r.Uniform(0.0, 1.0);
      x = outline[s].x + t * (outline[s + 1].x - outline[s].x) + (kind == 1 ? r.Uniform(-0.03, 0.03) : 0.0);
      y = outline[s].y + t * (outline[s + 1].y - outline[s].y) + (kind == 1 ? r.Uniform(-0.03, 0.03) : 0.0);
    } else if (kind == 2) {  // near a point
      const API_Coord& p = outline[static_cast<std::size_t>(r.Below(static_cast<int>(outline.size())))];
      x = p.x + r.Uniform(-1.2, 1.2);
      y = p.y + r.Uniform(-1.2, 1.2);
    } else if (kind == 3 && !v.empty()) {  // a repeat, or nearly
      const Simple3dsVertex& q = v[static_cast<std::size_t>(r.Below(static_cast<int>(v.size())))];
      v.push_back({q.x + static_cast<float>(r.Below(3) - 1) * 0.004f, q.y, q.z});
      continue;
    }
    v.push_back({static_cast<float>(x), static_cast<float>(y), H(x, y) + raise});
  }
  return v;
}

Generated RandomScene(std::uint64_t seed, int outlinePoints, std::size_t vertices)
{
  Random r(seed);
  Generated g;
  g.outline = StarOutline(r, outlinePoints, 50.0, 50.0, 40.0);
  for (int m = 0; m < 2; ++m) {
    auto v = RandomVertices(r, g.outline, vertices, 5.0, 95.0, 0.0f);
    const std::size_t n = v.size();
    g.terrain.meshes.push_back(Mesh(std::move(v), RandomFaces(r, n, n)));
  }
  auto rv = RandomVertices(r, g.outline, vertices / 4, 10.0, 90.0, 0.3f);
  const std::size_t nr = rv.size();
  g.roads = Scene({Mesh(std::move(rv), RandomFaces(r, nr, nr))});
  auto wv = RandomVertices(r, g.outline, vertices / 6, 10.0, 90.0, -0.7f);
  const std::size_t nw = wv.size();
  g.water = Scene({Mesh(std::move(wv), RandomFaces(r, nw, nw))});
  return g;
}

// A double just beside d: steps ulps of a double away.
double Beside(double d, int steps)
{
  while (steps > 0) {
    d = std::nextafter(d, 1e300);
    --steps;
  }
  while (steps < 0) {
    d = std::nextafter(d, -1e300);
    ++steps;
  }
  return d;
}

// Vertices exactly at each tolerance from the outline's points in x and y, and
// one step of a double inside and outside it: the outline's bottom points lie
// at a vertex's x minus the offset, so that the difference is the offset to
// the last bit. Road ends follow one another 0.0009 apart (chains of snaps),
// water ends lie at the tolerance from corners and from road ends.
Generated AtTolerances()
{
  const double tolerances[] = {0.001, 0.01, 0.1, 0.2, 1.0};
  Generated g;
  std::vector<Simple3dsVertex> terrain;
  std::vector<API_Coord> bottom;
  int k = 0;
  for (double d : tolerances) {
    for (int step = -1; step <= 1; ++step) {
      const float vx = static_cast<float>(4.0 * (k + 1));
      const double offset = Beside(d, step);
      bottom.push_back({static_cast<double>(vx) - offset, 0.0});
      for (float vy : {0.0f, 0.005f, 0.01f, 0.1f, 0.2f, 1.0f})
        terrain.push_back({vx, vy, 20.0f + vy});
      ++k;
    }
  }
  const double right = 4.0 * (k + 1);
  g.outline.push_back({0.0, 0.0});
  for (const API_Coord& p : bottom)
    g.outline.push_back(p);
  g.outline.push_back({right, 0.0});
  g.outline.push_back({right, 30.0});
  g.outline.push_back({0.0, 30.0});
  g.outline.push_back({0.0, 0.0});
  // Inner level points and their near-duplicates in 3D.
  for (int i = 1; i < 8; ++i)
    for (float dz : {0.0f, 0.0099f, 0.01f, 0.0101f}) {
      terrain.push_back({static_cast<float>(3 * i), 15.0f, 21.0f + dz});
      terrain.push_back({static_cast<float>(3 * i) + 0.0099f, 15.0f + dz, 21.0f});
    }
  g.terrain = Scene({Mesh(terrain, {{0, 1, 2}})});

  // Road edges that snap one after another: each triangle's first end lies
  // 0.0009 from the last one's.
  std::vector<Simple3dsVertex> road;
  Faces roadFaces;
  for (int i = 0; i < 12; ++i) {
    const float x = 10.0f + 0.0009f * static_cast<float>(i);
    const auto b = static_cast<std::uint16_t>(road.size());
    road.push_back({x, 10.0f, 20.5f});
    road.push_back({x + 2.0f, 10.0f + 0.0009f * static_cast<float>(i % 3), 20.5f});
    road.push_back({x + 1.0f, 12.0f, 20.6f});
    roadFaces.push_back({b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2)});
  }
  g.roads = Scene({Mesh(road, roadFaces)});

  // Water edges with ends at the tolerance from corners and from road ends.
  std::vector<Simple3dsVertex> water;
  Faces waterFaces;
  const API_Coord corners[] = {{right, 30.0}, {0.0, 30.0}, {right, 0.0}};
  for (const API_Coord& c : corners)
    for (float off : {0.5f, 0.99f, 1.0f, 1.01f}) {
      const auto b = static_cast<std::uint16_t>(water.size());
      const float sx = c.x > 1.0 ? -1.0f : 1.0f;
      const float sy = c.y > 1.0 ? -1.0f : 1.0f;
      water.push_back({static_cast<float>(c.x) + sx * off, static_cast<float>(c.y) + sy * off, 19.0f});
      water.push_back({static_cast<float>(c.x) + sx * 5.0f, static_cast<float>(c.y) + sy * 4.0f, 19.2f});
      water.push_back({static_cast<float>(c.x) + sx * off, static_cast<float>(c.y) + sy * (off + 0.2f), 19.1f});
      waterFaces.push_back({b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2)});
    }
  for (float off : {0.999f, 1.0f, 1.001f}) {
    const auto b = static_cast<std::uint16_t>(water.size());
    water.push_back({12.0f + off, 12.0f, 19.0f});
    water.push_back({14.0f + off, 16.0f, 19.0f});
    water.push_back({16.0f + off, 14.0f, 19.0f});
    waterFaces.push_back({b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2)});
  }
  g.water = Scene({Mesh(water, waterFaces)});
  return g;
}

// A terrain grid stored as an exporter of un-indexed meshes does: each face
// with three vertices of its own, so that a point stands six times.
Generated Duplicates()
{
  Generated g;
  g.outline = {{2.5, 2.5}, {37.5, 2.0}, {38.0, 38.0}, {2.0, 37.0}, {2.5, 2.5}};
  std::vector<Simple3dsVertex> v;
  Faces faces;
  for (int j = 0; j < 40; ++j)
    for (int i = 0; i < 40; ++i)
      for (int t = 0; t < 2; ++t) {
        const int corners[2][3][2] = {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}, {0, 1}}};
        const auto b = static_cast<std::uint16_t>(v.size());
        for (const auto& c : corners[t]) {
          const float x = static_cast<float>(i + c[0]);
          const float y = static_cast<float>(j + c[1]);
          v.push_back({x, y, H(x, y)});
        }
        faces.push_back({b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2)});
        if (v.size() > 60000) {
          g.terrain.meshes.push_back(Mesh(std::move(v), faces));
          v.clear();
          faces.clear();
        }
      }
  g.terrain.meshes.push_back(Mesh(std::move(v), faces));
  // Roads along a row of the grid, un-indexed as well.
  std::vector<Simple3dsVertex> road;
  Faces roadFaces;
  for (int i = 3; i < 36; ++i) {
    const auto b = static_cast<std::uint16_t>(road.size());
    for (const auto& p : {std::pair<float, float>{float(i), 20.0f}, {float(i + 1), 20.0f}, {float(i + 1), 24.0f},
                          {float(i), 20.0f}, {float(i + 1), 24.0f}, {float(i), 24.0f}})
      road.push_back({p.first, p.second, H(p.first, p.second) + 0.2f});
    roadFaces.push_back({b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2)});
    roadFaces.push_back({static_cast<std::uint16_t>(b + 3), static_cast<std::uint16_t>(b + 4),
                         static_cast<std::uint16_t>(b + 5)});
  }
  g.roads = Scene({Mesh(road, roadFaces)});
  return g;
}

Generated NotFinite()
{
  Generated g = RandomScene(7, 12, 300);
  const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity()};
  int k = 0;
  for (Simple3dsScene* s : {&g.terrain, &*g.roads, &*g.water})
    for (Simple3dsMesh& m : s->meshes)
      for (std::size_t i = 0; i < m.vertices.size(); i += 7) {
        float* c[] = {&m.vertices[i].x, &m.vertices[i].y, &m.vertices[i].z};
        *c[k % 3] = odd[k % 3];
        ++k;
      }
  return g;
}

Generated Placed()
{
  Generated g = RandomScene(11, 40, 800);
  g.angle = 0.7;
  g.origin = API_Coord3D{596997.3, 6642825.71, 55.0};
  return g;
}

// A terrain grid under an outline of many points on its rows and columns, so
// that the contour grows to thousands of points while vertices are inserted.
Generated ManyOutlinePoints()
{
  Generated g;
  for (int i = 0; i <= 600; ++i)
    g.outline.push_back({10.0 + 0.1 * i, 10.0});
  for (int i = 1; i <= 600; ++i)
    g.outline.push_back({70.0, 10.0 + 0.1 * i});
  for (int i = 1; i <= 600; ++i)
    g.outline.push_back({70.0 - 0.1 * i, 70.0 + 0.05 * std::sin(i * 0.3)});
  for (int i = 1; i <= 600; ++i)
    g.outline.push_back({10.0 + 0.02 * std::cos(i * 0.2), 70.0 - 0.1 * i});
  g.outline.back() = g.outline.front();
  std::vector<Simple3dsVertex> v;
  for (int j = 0; j <= 160; ++j)
    for (int i = 0; i <= 160; ++i) {
      const float x = 5.0f + 0.4375f * static_cast<float>(i);
      const float y = 5.0f + 0.4375f * static_cast<float>(j);
      v.push_back({x, y, H(x, y)});
      if (v.size() == 65000) {
        g.terrain.meshes.push_back(Mesh(std::move(v)));
        v.clear();
      }
    }
  g.terrain.meshes.push_back(Mesh(std::move(v)));
  Random r(3);
  auto rv = RandomVertices(r, g.outline, 2000, 8.0, 72.0, 0.2f);
  const std::size_t nr = rv.size();
  g.roads = Scene({Mesh(std::move(rv), RandomFaces(r, nr, nr))});
  auto wv = RandomVertices(r, g.outline, 1500, 8.0, 72.0, -0.4f);
  const std::size_t nw = wv.size();
  g.water = Scene({Mesh(std::move(wv), RandomFaces(r, nw, nw))});
  return g;
}

// Each mesh of every scene stands a second time with its vertices in reverse,
// so that the copies come after the insertions that their first stand caused
// (and before those of the copies that follow them).
Generated RepeatedAfterInsertions()
{
  Generated g = ManyOutlinePoints();
  g.angle = 0.3;
  for (Simple3dsScene* s : {&g.terrain, &*g.roads, &*g.water}) {
    const std::size_t meshes = s->meshes.size();
    for (std::size_t m = 0; m < meshes; ++m) {
      Simple3dsMesh copy = s->meshes[m];
      const std::size_t n = copy.vertices.size();
      std::reverse(copy.vertices.begin(), copy.vertices.end());
      for (Simple3dsFace& f : copy.faces) {
        f.a = static_cast<std::uint16_t>(n - 1 - f.a);
        f.b = static_cast<std::uint16_t>(n - 1 - f.b);
        f.c = static_cast<std::uint16_t>(n - 1 - f.c);
      }
      s->meshes.push_back(std::move(copy));
    }
  }
  return g;
}

struct OracleCase {
  const char* name;
  Generated (*make)();
};

void PrintTo(const OracleCase& c, std::ostream* out) { *out << c.name; }

const OracleCase kCases[] = {
    {"RandomSmall", [] { return RandomScene(1, 8, 200); }},
    {"RandomMedium", [] { return RandomScene(2, 60, 3000); }},
    {"RandomDense", [] { return RandomScene(3, 400, 6000); }},
    {"RandomWithoutRoads",
     [] {
       Generated g = RandomScene(4, 30, 1500);
       g.roads.reset();
       return g;
     }},
    {"RandomWithoutWater",
     [] {
       Generated g = RandomScene(5, 30, 1500);
       g.water.reset();
       return g;
     }},
    {"AtTolerances", AtTolerances},
    {"Duplicates", Duplicates},
    {"NotFinite", NotFinite},
    {"Placed", Placed},
    {"ManyOutlinePoints", ManyOutlinePoints},
    {"RepeatedAfterInsertions", RepeatedAfterInsertions},
};

// --- Comparison ---------------------------------------------------------------

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string Text(const API_Coord3D& p)
{
  std::ostringstream s;
  s.precision(17);
  s << "(" << p.x << ", " << p.y << ", " << p.z << ")";
  return s.str();
}

void ExpectSamePoints(const std::vector<API_Coord3D>& ours, const std::vector<API_Coord3D>& walk, const char* what)
{
  ASSERT_EQ(ours.size(), walk.size()) << what;
  for (std::size_t i = 0; i < ours.size(); ++i)
    ASSERT_TRUE(SameBits(ours[i].x, walk[i].x) && SameBits(ours[i].y, walk[i].y) && SameBits(ours[i].z, walk[i].z))
        << what << " " << i << ": " << Text(ours[i]) << " against " << Text(walk[i]);
}

void ExpectSameCollection(const TerrainCollection& ours, const TerrainCollection& walk)
{
  ASSERT_EQ(ours.hasLowest, walk.hasLowest);
  EXPECT_TRUE(SameBits(ours.lowest, walk.lowest));
  ExpectSamePoints(ours.contour, walk.contour, "contour point");
  ExpectSamePoints(ours.levelPoints, walk.levelPoints, "level point");
  std::vector<API_Coord3D> oursEnds, walkEnds;
  for (const MeshEdge& l : ours.levelLines) {
    oursEnds.push_back(l.first);
    oursEnds.push_back(l.second);
  }
  for (const MeshEdge& l : walk.levelLines) {
    walkEnds.push_back(l.first);
    walkEnds.push_back(l.second);
  }
  ExpectSamePoints(oursEnds, walkEnds, "level line end");
}

MeshCreatorOptions OptionsOf(const Generated& g)
{
  MeshCreatorOptions o;
  for (const API_Coord& p : g.outline)
    o.outline.Push(p);
  o.angle = g.angle;
  o.origin = g.origin;
  return o;
}

class TerrainOracle : public ::testing::TestWithParam<OracleCase> {};

TEST_P(TerrainOracle, CollectsWhatTheWalkCollects)
{
  const Generated g = GetParam().make();
  const MeshCreatorOptions options = OptionsOf(g);
  const Simple3dsScene* roads = g.roads ? &*g.roads : nullptr;
  const Simple3dsScene* water = g.water ? &*g.water : nullptr;
  const TerrainCollection walk = WalkTerrain(options, g.terrain, roads, water);
  const TerrainCollection ours = CollectTerrain(options, g.terrain, roads, water);
  ExpectSameCollection(ours, walk);
  // Scenes that test nothing would agree trivially.
  EXPECT_GT(walk.contour.size(), g.outline.size()) << "no vertex was inserted";
  EXPECT_FALSE(walk.levelPoints.empty());
  if (roads != nullptr || water != nullptr) {
    EXPECT_FALSE(walk.levelLines.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, TerrainOracle, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OracleCase>& info) { return info.param.name; });

// --- The whole creator --------------------------------------------------------

class TerrainOracleInHost : public MeshHostTest {};

void ExpectSameStored(const hostsim::StoredElement& a, const hostsim::StoredElement& b)
{
  // Everything after the header, which holds the element's own identity.
  const std::size_t from = offsetof(API_MeshType, sectType);
  EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(&a.record.mesh) + from,
                        reinterpret_cast<const char*>(&b.record.mesh) + from, sizeof(API_MeshType) - from),
            0);
  ASSERT_TRUE(a.memo.coords && b.memo.coords && a.memo.meshPolyZ && b.memo.meshPolyZ);
  ASSERT_TRUE(a.memo.meshLevelCoords && b.memo.meshLevelCoords && a.memo.meshLevelEnds && b.memo.meshLevelEnds);
  ASSERT_EQ(a.memo.coords->size(), b.memo.coords->size());
  EXPECT_EQ(std::memcmp(a.memo.coords->data(), b.memo.coords->data(), a.memo.coords->size() * sizeof(API_Coord)), 0);
  ASSERT_EQ(a.memo.meshPolyZ->size(), b.memo.meshPolyZ->size());
  EXPECT_EQ(std::memcmp(a.memo.meshPolyZ->data(), b.memo.meshPolyZ->data(), a.memo.meshPolyZ->size() * sizeof(double)),
            0);
  ASSERT_EQ(a.memo.meshLevelCoords->size(), b.memo.meshLevelCoords->size());
  for (std::size_t i = 0; i < a.memo.meshLevelCoords->size(); ++i) {
    const API_MeshLevelCoord& p = (*a.memo.meshLevelCoords)[i];
    const API_MeshLevelCoord& q = (*b.memo.meshLevelCoords)[i];
    ASSERT_TRUE(SameBits(p.c.x, q.c.x) && SameBits(p.c.y, q.c.y) && SameBits(p.c.z, q.c.z) && p.vertexID == q.vertexID)
        << "level coordinate " << i;
  }
  EXPECT_EQ(*a.memo.meshLevelEnds, *b.memo.meshLevelEnds);
  EXPECT_EQ(a.memo.pends, b.memo.pends);
}

// The scenes go through files into the creator; the walk's collection of the
// same scenes, read back, goes straight to the element step.
TEST_F(TerrainOracleInHost, StoresTheMeshOfTheWalksCollection)
{
  for (const char* name : {"RandomMedium", "AtTolerances", "Placed"}) {
    SCOPED_TRACE(name);
    Generated g;
    for (const OracleCase& c : kCases) {
      if (std::string(c.name) == name)
        g = c.make();
    }
    MeshCreatorOptions options = OptionsOf(g);
    options.fixedAttribute = 61;
    options.layer = 1;
    options.terrainFile = SceneFile(std::string(name) + "-terrain.3ds", g.terrain);
    options.roadsFile = SceneFile(std::string(name) + "-roads.3ds", *g.roads);
    options.waterFile = SceneFile(std::string(name) + "-water.3ds", *g.water);

    const std::size_t before = Meshes().size();
    ASSERT_EQ(CreateFromScenes(options), 0);
    const std::size_t ours = Meshes().size();

    Simple3dsScene terrain, roads, water;
    for (auto file : {std::make_pair(options.terrainFile, &terrain), std::make_pair(options.roadsFile, &roads),
                      std::make_pair(options.waterFile, &water)}) {
      std::vector<unsigned char> bytes;
      ASSERT_EQ(ReadBinaryData(bytes, *file.first), 0);
      ASSERT_TRUE(Simple3ds::LoadSceneFromMemory(*file.second, bytes));
    }
    const TerrainCollection walk = WalkTerrain(options, terrain, &roads, &water);
    ASSERT_EQ(CreateElement(walk.contour, walk.levelPoints, walk.levelLines, walk.lowest, &options), 0);

    const auto meshes = Meshes();
    ASSERT_EQ(ours - before, meshes.size() - ours);
    ASSERT_GT(ours, before);
    for (std::size_t i = 0; i < ours - before; ++i)
      ExpectSameStored(*meshes[before + i], *meshes[ours + i]);
  }
}

}  // namespace
