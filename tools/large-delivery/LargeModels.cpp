// The terrain tiles, the detailed houses and the lakes of the large delivery.
// Every face runs counter-clockwise seen from outside.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "LargeDelivery.h"
#include "ModelBuilder.h"

namespace large {
namespace {

// Builds the terrain, house and lake meshes as regular grids of vertices joined by 16-bit indexes.
// Each builder adds its vertices in a fixed order, and a small function, mostly named at, computes
// an index from that order, so the two must change together. Panel, ring and sector counts set the
// mesh sizes and must keep every index within 16 bits. Material numbers on the faces are positions
// in the scene's materials list.
constexpr double kPi = 3.14159265358979323846;
// 21,845 faces use 65,535 vertices, so the highest index, 65,534, still fits in 16 bits.
constexpr std::size_t kMaxFacesPerMesh = 65535 / 3;  // three vertices of its own each
constexpr int kBuildingMaterials = 50;
constexpr int kPanelsAlong = 15;  // per wall
constexpr int kPanelsUp = 20;
constexpr int kRoofPanelsA = 5;
constexpr int kRoofPanelsB = 10;
constexpr int kLakeRings = 10;
constexpr int kLakeSectors = 130;

struct Grid {
  const sample::Town& town;
  int columns;
  int rows;
  double X(int i) const { return town.xMin + i * town.gridStep; }
  double Y(int j) const { return town.yMin + j * town.gridStep; }
  double Z(int i, int j) const { return sample::GroundHeight(town, X(i), Y(j)); }
  // Chosen by the ground height at the cell's centre, so both triangles of a cell match. 0 and 1
  // follow the order of the materials in TerrainTiles.
  std::uint16_t Material(int i, int j) const
  {
    return sample::GroundHeight(town, X(i) + town.gridStep / 2, Y(j) + town.gridStep / 2) > 62.0 ? 1 : 0;
  }
};

// One tile's cells [i0, i1) x [j0, j1), its faces sharing its vertices.
Simple3dsMesh IndexedTile(const Grid& g, int i0, int i1, int j0, int j1)
{
  sample::MeshBuilder mesh;
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) {
      mesh.Vertex(g.X(i), g.Y(j), g.Z(i, j));
      // Divided by the whole grid's size, not the tile's, so a texture runs on across tile
      // borders.
      mesh.Uv(static_cast<double>(i) / g.columns, static_cast<double>(j) / g.rows);
    }
  // One more vertex than cells per row. In a tile 3 cells wide, the vertex one column and two rows
  // from its first corner is 2 * 4 + 1 = 9. The tile may hold at most 65,536 vertices, or the cast
  // would wrap.
  const int width = i1 - i0 + 1;
  auto at = [&](int i, int j) { return static_cast<std::uint16_t>((j - j0) * width + (i - i0)); };
  for (int j = j0; j < j1; ++j)
    for (int i = i0; i < i1; ++i) {
      const std::uint16_t material = g.Material(i, j);
      mesh.Triangle(at(i, j), at(i + 1, j), at(i + 1, j + 1), material);
      mesh.Triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1), material);
    }
  return mesh.Take();
}

// The same cells with three vertices per face, cut into meshes of at most
// kMaxFacesPerMesh faces.
void UnindexedTile(const Grid& g, int i0, int i1, int j0, int j1, std::vector<Simple3dsMesh>& meshes)
{
  sample::MeshBuilder mesh;
  std::size_t faces = 0;
  auto corner = [&](int i, int j) {
    mesh.Uv(static_cast<double>(i) / g.columns, static_cast<double>(j) / g.rows);
    return mesh.Vertex(g.X(i), g.Y(j), g.Z(i, j));
  };
  auto triangle = [&](int ia, int ja, int ib, int jb, int ic, int jc, std::uint16_t material) {
    // Checked before the corners are added, so a full mesh is stored only when another face
    // follows, and the new builder's indexes start at 0 again. 50,000 faces give meshes of 21,845,
    // 21,845 and 6,310; a cell's two triangles may land in different meshes.
    if (faces == kMaxFacesPerMesh) {
      meshes.push_back(mesh.Take());
      mesh = sample::MeshBuilder();
      faces = 0;
    }
    const std::uint16_t a = corner(ia, ja), b = corner(ib, jb), c = corner(ic, jc);
    mesh.Triangle(a, b, c, material);
    ++faces;
  };
  for (int j = j0; j < j1; ++j)
    for (int i = i0; i < i1; ++i) {
      const std::uint16_t material = g.Material(i, j);
      triangle(i, j, i + 1, j, i + 1, j + 1, material);
      triangle(i, j, i + 1, j + 1, i, j + 1, material);
    }
  // Stores the remainder; a tile without cells adds no mesh.
  if (faces > 0)
    meshes.push_back(mesh.Take());
}

// Cuts n cells into `parts` runs as even as they come.
int Cut(int n, int parts, int k) { return n * k / parts; }

}  // namespace

Simple3dsScene TerrainTiles(const LargeTown& layout, bool indexed)
{
  const sample::Town& t = layout.town;
  // Rounded, because the division may land just below a whole number and a cast would then lose a
  // row or column of cells.
  const Grid g{t, static_cast<int>(std::lround((t.xMax - t.xMin) / t.gridStep)),
               static_cast<int>(std::lround((t.yMax - t.yMin) / t.gridStep))};
  Simple3dsScene scene;
  scene.materials = {sample::Material("Gress", 0.36f, 0.55f, 0.25f), sample::Material("Fjell", 0.55f, 0.53f, 0.50f)};
  for (int r = 0; r < layout.tileRows; ++r)
    for (int c = 0; c < layout.tileColumns; ++c) {
      const int i0 = Cut(g.columns, layout.tileColumns, c), i1 = Cut(g.columns, layout.tileColumns, c + 1);
      const int j0 = Cut(g.rows, layout.tileRows, r), j1 = Cut(g.rows, layout.tileRows, r + 1);
      if (indexed)
        scene.meshes.push_back(IndexedTile(g, i0, i1, j0, j1));
      else
        UnindexedTile(g, i0, i1, j0, j1, scene.meshes);
    }
  return scene;
}

Simple3dsScene DetailedBuildings(const LargeTown& layout)
{
  const sample::Town& t = layout.town;
  Simple3dsScene scene;
  for (int m = 0; m < kBuildingMaterials; ++m) {
    char name[32];
    std::snprintf(name, sizeof name, "Fasade_%02d", m + 1);
    const float shade = static_cast<float>(m) / kBuildingMaterials;
    scene.materials.push_back(sample::Material(name, 0.3f + 0.6f * shade, 0.8f - 0.5f * shade, 0.4f + 0.2f * shade));
  }
  for (std::size_t k = 0; k < t.houses.size(); ++k) {
    const sample::House& h = t.houses[k];
    const auto wall = static_cast<std::uint16_t>(k % kBuildingMaterials);
    // The offsets 17 and 31 keep wall, window and roof different within a house: house 40 gets 40,
    // 7 and 21.
    const auto window = static_cast<std::uint16_t>((k + 17) % kBuildingMaterials);
    const auto roof = static_cast<std::uint16_t>((k + 31) % kBuildingMaterials);
    const double x0 = h.center.x - h.width / 2, x1 = h.center.x + h.width / 2;
    const double y0 = h.center.y - h.depth / 2, y1 = h.center.y + h.depth / 2;
    double base = 1e9;
    for (double x : {x0, x1})
      for (double y : {y0, y1})
        base = std::min(base, sample::TerrainHeight(t, x, y));
    // Starting from the lowest ground at the four corners, the walls go 0.3 below it, so no corner
    // hangs above sloping ground.
    base -= 0.3;
    const double top = base + h.wallHeight;

    sample::MeshBuilder mesh;
    // The footprint counter-clockwise seen from above: outside lies to the right of each wall.
    const sample::Plan corners[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int w = 0; w < 4; ++w) {
      const sample::Plan p = corners[w], q = corners[(w + 1) % 4];
      // Each wall has its own 16 * 21 = 336 vertices, repeating those at the corners; first is
      // where they begin. With the roof's 66, a house has 1,410.
      const std::uint16_t first = static_cast<std::uint16_t>(mesh.VertexCount());
      for (int r = 0; r <= kPanelsUp; ++r)
        for (int a = 0; a <= kPanelsAlong; ++a)
          mesh.Vertex(p.x + (q.x - p.x) * a / kPanelsAlong, p.y + (q.y - p.y) * a / kPanelsAlong,
                      base + h.wallHeight * r / kPanelsUp);
      auto at = [first](int a, int r) { return static_cast<std::uint16_t>(first + r * (kPanelsAlong + 1) + a); };
      for (int r = 0; r < kPanelsUp; ++r)
        for (int a = 0; a < kPanelsAlong; ++a)
          mesh.Quad(at(a, r), at(a + 1, r), at(a + 1, r + 1), at(a, r + 1), (r % 2 == 1 && a % 2 == 1) ? window : wall);
    }
    const std::uint16_t first = static_cast<std::uint16_t>(mesh.VertexCount());
    // The roof is a flat grid at the walls' top, with vertices of its own.
    for (int j = 0; j <= kRoofPanelsB; ++j)
      for (int i = 0; i <= kRoofPanelsA; ++i)
        mesh.Vertex(x0 + (x1 - x0) * i / kRoofPanelsA, y0 + (y1 - y0) * j / kRoofPanelsB, top);
    auto at = [first](int i, int j) { return static_cast<std::uint16_t>(first + j * (kRoofPanelsA + 1) + i); };
    for (int j = 0; j < kRoofPanelsB; ++j)
      for (int i = 0; i < kRoofPanelsA; ++i)
        mesh.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), roof);
    scene.meshes.push_back(mesh.Take());
  }
  return scene;
}

Simple3dsScene Lakes(const LargeTown& layout)
{
  Simple3dsScene scene;
  scene.materials = {sample::Material("Vann", 0.20f, 0.35f, 0.55f, 0.3f)};
  for (const Lake& lake : layout.lakes) {
    sample::MeshBuilder mesh;
    const double z = sample::TerrainHeight(layout.town, lake.center.x, lake.center.y) + 0.3;
    // Must be the first vertex: the rings' indexes below start at 1 because the centre takes 0.
    const std::uint16_t centre = mesh.Vertex(lake.center.x, lake.center.y, z);
    for (int ring = 1; ring <= kLakeRings; ++ring)
      for (int s = 0; s < kLakeSectors; ++s) {
        const double a = 2.0 * kPi * s / kLakeSectors, r = lake.radius * ring / kLakeRings;
        mesh.Vertex(lake.center.x + r * std::cos(a), lake.center.y + r * std::sin(a), z);
      }
    // s % kLakeSectors closes the ring: sector 130 of ring 1 is vertex 1 again, and ring 2 starts
    // at 131.
    auto at = [](int ring, int s) { return static_cast<std::uint16_t>(1 + (ring - 1) * kLakeSectors + s % kLakeSectors); };
    for (int s = 0; s < kLakeSectors; ++s)
      mesh.Triangle(centre, at(1, s), at(1, s + 1), 0);
    // The innermost ring is a fan of triangles around the centre; the other nine are quads between
    // neighbouring rings, hence the stop before kLakeRings.
    for (int ring = 1; ring < kLakeRings; ++ring)
      for (int s = 0; s < kLakeSectors; ++s)
        mesh.Quad(at(ring, s), at(ring + 1, s), at(ring + 1, s + 1), at(ring, s + 1), 0);
    scene.meshes.push_back(mesh.Take());
  }
  return scene;
}

}  // namespace large
