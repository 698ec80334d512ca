// The seven category models of the sample delivery. Every face runs
// counter-clockwise seen from outside, so that terrain and roofs face up.
#include <cmath>
#include <cstdint>
#include "ModelBuilder.h"
#include "SampleDelivery.h"

namespace sample {
namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

Simple3dsScene TerrainScene(const Town& town)
{
  Simple3dsScene scene;
  scene.materials = {Material("Gress", 0.36f, 0.55f, 0.25f), Material("Fjell", 0.55f, 0.53f, 0.50f)};
  // The extent should be a whole number of grid steps, since the counts are rounded: 200 m and 150
  // m at 5 m give 40 columns and 30 rows, hence 41 by 31 = 1271 vertices.
  const double s = town.gridStep;
  const int columns = static_cast<int>(std::lround((town.xMax - town.xMin) / s));
  const int rows = static_cast<int>(std::lround((town.yMax - town.yMin) / s));
  MeshBuilder mesh;
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= columns; ++i) {
      const double x = town.xMin + i * s, y = town.yMin + j * s;
      // Vertices go in row by row from the south-west corner, each with its own texture
      // coordinate; at() below depends on this order. The texture runs from 0 to 1 across the
      // whole area, west to east and south to north.
      mesh.Vertex(x, y, GroundHeight(town, x, y));
      mesh.Uv(static_cast<double>(i) / columns, static_cast<double>(j) / rows);
    }
  // A row holds columns + 1 vertices, so with 40 columns at(0, 1) is 41. Indices are 16 bits wide:
  // a finer grid must stay within 65536 vertices, or the cast wraps and faces join the wrong
  // points.
  auto at = [columns](int i, int j) { return static_cast<std::uint16_t>(j * (columns + 1) + i); };
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) {
      // One material for the whole cell, chosen from the height at its centre, so both triangles
      // of a cell match.
      const double cx = town.xMin + (i + 0.5) * s, cy = town.yMin + (j + 0.5) * s;
      const std::uint16_t material = GroundHeight(town, cx, cy) > 26.0 ? 1 : 0;  // the bare hilltop
      // Split along the diagonal from the lower left corner, as TerrainHeight assumes.
      mesh.Triangle(at(i, j), at(i + 1, j), at(i + 1, j + 1), material);
      mesh.Triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1), material);
    }
  scene.meshes.push_back(mesh.Take());
  return scene;
}

Simple3dsScene BuildingScene(const Town& town)
{
  Simple3dsScene scene;
  scene.materials = {Material("Vegg", 0.85f, 0.80f, 0.70f), Material("Tak", 0.45f, 0.15f, 0.12f)};
  const std::uint16_t wall = 0, roof = 1;
  for (const House& h : town.houses) {
    // Built in a frame whose a axis runs along the ridge, the longer side; a
    // quarter turn takes it to the plan when the house is deeper than wide.
    const bool alongX = h.width >= h.depth;
    const double halfA = (alongX ? h.width : h.depth) / 2, halfB = (alongX ? h.depth : h.width) / 2;
    // The second form is a rotation, (a, b) to (-b, a), not a mere swap of the two. A swap would
    // mirror the house and turn its faces inside out.
    auto plan = [&](double a, double b) {
      return alongX ? Plan{h.center.x + a, h.center.y + b} : Plan{h.center.x - b, h.center.y + a};
    };
    // Starts above any ground height, so that the first corner replaces it. The lowest of the four
    // corners sets the base, which keeps the floor from hanging above the ground at a corner on a
    // slope.
    double base = 1e9;
    for (double a : {-halfA, halfA})
      for (double b : {-halfB, halfB}) {
        const Plan p = plan(a, b);
        base = std::fmin(base, TerrainHeight(town, p.x, p.y));
      }
    base -= 0.3;  // the plinth reaches into the ground on every side
    // The wall height counts from the sunken base, so less than wallHeight shows above the ground.
    const double eave = base + h.wallHeight;
    // The roof rises at 35 degrees from the eaves to the ridge over half the shorter side: a house
    // 9 m deep has halfB = 4.5 and a ridge about 3.15 m above its eaves.
    const double ridge = eave + halfB * std::tan(35.0 * kPi / 180.0);

    MeshBuilder mesh;
    auto vertex = [&](double a, double b, double z) {
      const Plan p = plan(a, b);
      return mesh.Vertex(p.x, p.y, z);
    };
    // The corners run counter-clockwise seen from above, and e0 to e3 stand directly over b0 to
    // b3. The face lists below depend on this numbering to point outwards.
    const std::uint16_t b0 = vertex(-halfA, -halfB, base), b1 = vertex(halfA, -halfB, base),
                        b2 = vertex(halfA, halfB, base), b3 = vertex(-halfA, halfB, base);
    const std::uint16_t e0 = vertex(-halfA, -halfB, eave), e1 = vertex(halfA, -halfB, eave),
                        e2 = vertex(halfA, halfB, eave), e3 = vertex(-halfA, halfB, eave);
    const std::uint16_t r0 = vertex(-halfA, 0.0, ridge), r1 = vertex(halfA, 0.0, ridge);
    mesh.Quad(b0, b3, b2, b1, wall);  // floor, facing down
    mesh.Quad(b0, b1, e1, e0, wall);
    mesh.Quad(b1, b2, e2, e1, wall);
    mesh.Quad(b2, b3, e3, e2, wall);
    mesh.Quad(b3, b0, e0, e3, wall);
    mesh.Triangle(e1, e2, r1, wall);  // gables
    mesh.Triangle(e3, e0, r0, wall);
    mesh.Quad(e0, e1, r1, r0, roof);
    mesh.Quad(e2, e3, r0, r1, roof);
    scene.meshes.push_back(mesh.Take());
  }
  return scene;
}

// Each road is a strip of three vertices across (both edges and the centre
// line), at stations on the terrain's grid lines and at both ends.
Simple3dsScene RoadScene(const Town& town)
{
  Simple3dsScene scene;
  scene.materials = {Material("Asfalt", 0.30f, 0.30f, 0.32f)};
  for (const Road& road : town.roads) {
    // The two ends must differ, since the direction is divided by the length.
    const double dx = road.to.x - road.from.x, dy = road.to.y - road.from.y;
    const double length = std::hypot(dx, dy);
    const double ux = dx / length, uy = dy / length;  // along the road
    const double nx = -uy, ny = ux;                    // to its left
    std::vector<double> stations = {0.0};
    // The road's start measured along its own direction from the zero point. Grid lines are found
    // as multiples of gridStep from there, which fits the terrain only while roads follow an axis
    // and the area's edges are themselves multiples of the step.
    const double start = road.from.x * ux + road.from.y * uy;
    // The first station is the first grid line at or after the start. A road starting at y = -16
    // has its first at t = 1, where y = -15, and then one every 5 m. The 0.01 test drops a station
    // that would repeat t = 0, as for a road starting on a grid line at x = -100.
    for (double t = std::ceil(start / town.gridStep) * town.gridStep - start; t < length; t += town.gridStep)
      if (t > 0.01)
        stations.push_back(t);
    stations.push_back(length);

    MeshBuilder mesh;
    // Each station adds its right edge, centre and left edge in that order, so lane 0 to 2 at
    // station k is vertex 3 * k + lane.
    for (double t : stations)
      for (double side : {-0.5, 0.0, 0.5}) {
        const double x = road.from.x + ux * t + nx * side * road.width;
        const double y = road.from.y + uy * t + ny * side * road.width;
        mesh.Vertex(x, y, TerrainHeight(town, x, y));
      }
    for (std::size_t k = 0; k + 1 < stations.size(); ++k) {
      const auto at = [k](std::size_t next, int lane) { return static_cast<std::uint16_t>((k + next) * 3 + lane); };
      // Right edge forward, then back along the centre: counter-clockwise from above, so the
      // surface faces up.
      mesh.Quad(at(0, 0), at(1, 0), at(1, 1), at(0, 1), 0);
      mesh.Quad(at(0, 1), at(1, 1), at(1, 2), at(0, 2), 0);
    }
    scene.meshes.push_back(mesh.Take());
  }
  return scene;
}

// A board fence of 1.2 m, both faces, following the ground in steps of 2.5 m.
Simple3dsScene FenceScene(const Town& town)
{
  Simple3dsScene scene;
  scene.materials = {Material("Gjerde", 0.55f, 0.40f, 0.25f)};
  std::vector<Plan> points;
  for (std::size_t k = 0; k + 1 < town.fence.size(); ++k) {
    const Plan a = town.fence[k], b = town.fence[k + 1];
    // Rounding up keeps each step at 2.5 m or less: the 11.5 m side becomes 5 steps of 2.3 m. At
    // least one step also keeps the division below valid.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / 2.5)));
    for (int i = 0; i < steps; ++i)
      points.push_back({a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps});
  }
  // The loop adds only the start of each segment, so that a shared corner is not doubled, and the
  // last point is added here. The fence must hold at least one point, as back() needs a non-empty
  // vector.
  points.push_back(town.fence.back());

  MeshBuilder mesh;
  for (const Plan& p : points) {
    const double z = TerrainHeight(town, p.x, p.y);
    mesh.Vertex(p.x, p.y, z);
    mesh.Vertex(p.x, p.y, z + 1.2);
  }
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    // Point k owns vertices 2k at the ground and 2k + 1 at the top.
    const auto b0 = static_cast<std::uint16_t>(2 * k), t0 = static_cast<std::uint16_t>(2 * k + 1);
    const auto b1 = static_cast<std::uint16_t>(2 * k + 2), t1 = static_cast<std::uint16_t>(2 * k + 3);
    mesh.Quad(b0, b1, t1, t0, 0);
    // The same four vertices in the opposite order, so the fence is also seen from behind where
    // back faces are culled.
    mesh.Quad(b1, b0, t0, t1, 0);
  }
  scene.meshes.push_back(mesh.Take());
  return scene;
}

Simple3dsScene ObjectScene(const Town& town)
{
  Simple3dsScene scene;
  scene.materials = {Material("Metall", 0.40f, 0.42f, 0.45f), Material("Treverk", 0.50f, 0.35f, 0.20f)};
  const std::uint16_t metal = 0, wood = 1;
  for (const Plan& p : town.lamps) {
    MeshBuilder mesh;
    const double z = TerrainHeight(town, p.x, p.y);
    mesh.Box(p.x, p.y, z, 0.15, 0.15, 5.0, metal);
    mesh.Box(p.x, p.y + 0.5, z + 5.0, 0.3, 1.2, 0.15, metal);  // the arm over the road
    scene.meshes.push_back(mesh.Take());
  }
  for (const Plan& p : town.benches) {
    MeshBuilder mesh;
    const double z = TerrainHeight(town, p.x, p.y);
    mesh.Box(p.x - 0.7, p.y, z, 0.1, 0.4, 0.4, metal);
    mesh.Box(p.x + 0.7, p.y, z, 0.1, 0.4, 0.4, metal);
    // The seat starts at z + 0.4, the height given to the legs.
    mesh.Box(p.x, p.y, z + 0.4, 1.8, 0.5, 0.06, wood);
    scene.meshes.push_back(mesh.Take());
  }
  // The position is written here rather than in the town layout. It lies between the houses
  // centred at x = 15 and x = 45, whose walls end at x = 24 and begin at x = 39, so moving those
  // houses means checking it too.
  MeshBuilder container;
  container.Box(28.0, -40.0, TerrainHeight(town, 28.0, -40.0), 1.2, 1.0, 1.3, metal);
  scene.meshes.push_back(container.Take());
  return scene;
}

Simple3dsScene WaterScene(const Town& town)
{
  Simple3dsScene scene;
  scene.materials = {Material("Vann", 0.20f, 0.35f, 0.55f, 0.3f)};
  MeshBuilder mesh;
  const double z = PondLevel(town);
  const std::uint16_t centre = mesh.Vertex(town.pond.x, town.pond.y, z);
  constexpr int kSides = 24;
  for (int k = 0; k < kSides; ++k) {
    const double a = 2.0 * kPi * k / kSides;
    mesh.Vertex(town.pond.x + town.pondRadius * std::cos(a), town.pond.y + town.pondRadius * std::sin(a), z);
  }
  // The fan counts on the centre being vertex 0 and the rim 1 to 24. The remainder closes the
  // circle: k = 23 joins vertex 24 to vertex 1.
  for (int k = 0; k < kSides; ++k)
    mesh.Triangle(centre, static_cast<std::uint16_t>(1 + k), static_cast<std::uint16_t>(1 + (k + 1) % kSides), 0);
  scene.meshes.push_back(mesh.Take());
  return scene;
}

// A trunk and a crown of two eight-sided cones.
Simple3dsScene VegetationScene(const Town& town)
{
  Simple3dsScene scene;
  scene.materials = {Material("Stamme", 0.35f, 0.25f, 0.15f), Material("Krone", 0.15f, 0.40f, 0.15f)};
  for (const Tree& t : town.trees) {
    MeshBuilder mesh;
    const double z = TerrainHeight(town, t.at.x, t.at.y);
    // The trunk starts 0.2 m below the ground, and the same 0.2 is added to its height to make up
    // for it. For an 8 m tree it ends 2.8 m up, inside the crown, whose lowest point is at 2.4 m.
    mesh.Box(t.at.x, t.at.y, z - 0.2, 0.4, 0.4, 0.35 * t.height + 0.2, 0);
    const std::uint16_t bottom = mesh.Vertex(t.at.x, t.at.y, z + 0.3 * t.height);
    const std::uint16_t top = mesh.Vertex(t.at.x, t.at.y, z + t.height);
    constexpr int kSides = 8;
    // The rim vertices must be added straight after top, because their indices are counted from
    // it. The trunk has already used the lower ones.
    const auto first = static_cast<std::uint16_t>(top + 1);
    for (int k = 0; k < kSides; ++k) {
      const double a = 2.0 * kPi * k / kSides;
      mesh.Vertex(t.at.x + t.crownRadius * std::cos(a), t.at.y + t.crownRadius * std::sin(a), z + 0.55 * t.height);
    }
    for (int k = 0; k < kSides; ++k) {
      const auto r0 = static_cast<std::uint16_t>(first + k), r1 = static_cast<std::uint16_t>(first + (k + 1) % kSides);
      // The upper cone runs counter-clockwise from above and the lower one takes the rim
      // backwards, so both face outwards.
      mesh.Triangle(r0, r1, top, 1);
      mesh.Triangle(r1, r0, bottom, 1);
    }
    scene.meshes.push_back(mesh.Take());
  }
  return scene;
}

}  // namespace sample
