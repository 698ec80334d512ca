// The terrain mesh through the simulated host, for generated terrains of about
// 10 000, 40 000 and 160 000 vertices: a height grid in meshes of at most 65 535
// vertices, an outline of 300 points (a circle inside the grid), roads (strips
// of triangles across the site, an eighth as many vertices as the terrain) and
// water (strips up and down it, a sixteenth).
//
//   BM_TerrainMesh/N        the whole creator: the three files read, contour,
//                           heights, level lines of roads and water, level
//                           points, and the mesh made in the host
//   BM_TerrainOnlyMesh/N    the same terrain without roads and water
//
// Each size runs once (a run of the largest takes long); the complexity line
// that follows each group is Google Benchmark's fit of the time to N.
// Counters: contour points, level points and level lines of the mesh made.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "MeshCreator.h"
#include "SceneWriter.h"
#include "hostsim/Host.hpp"

// The add-on record names the entry points; taking one's address links them in
// ahead of the kit's library, which holds the record.
API_AddonType (*benchLinkEntryPoints)(API_EnvirParams*) = &CheckEnvironment;

namespace fs = std::filesystem;

namespace {

constexpr int kOutlinePoints = 300;
constexpr std::size_t kMaxPerMesh = 65535;  // a 3DS mesh counts its vertices and faces in 16 bits

// --- The host ----------------------------------------------------------------

struct BenchHost {
  std::string root;
  std::unique_ptr<hostsim::Host> host;

  ~BenchHost()
  {
    if (host) {
      std::string ignored;
      host->Stop(&ignored);
      host.reset();
    }
    std::error_code ec;
    if (!root.empty())
      fs::remove_all(root, ec);
  }
};

BenchHost& Host()
{
  static BenchHost h;
  if (h.host)
    return h;
  char pattern[] = "/tmp/bench-mesh-XXXXXX";
  h.root = ::mkdtemp(pattern);
  const std::string addon = h.root + "/addon/Tolvane";
  fs::create_directories(addon);
  fs::copy(std::string(TOLVANE_SOURCE_DIR) + "/resources", addon + "/Tolvane.rsrc", fs::copy_options::recursive);
  hostsim::HostOptions options;
  options.machineDir = h.root + "/machine";
  options.projectDir = h.root + "/project";
  options.echo = false;
  h.host = std::make_unique<hostsim::Host>(options);
  std::string error;
  if (!h.host->Start(&error) ||
      h.host->AttachInProcess(DevKitAddOnRecord, addon, "Tolvane", &error) != hostsim::LoadResult::Loaded) {
    std::fprintf(stderr, "the simulated host did not start: %s\n", error.c_str());
    std::exit(1);
  }
  return h;
}

// --- The delivery ------------------------------------------------------------

float Height(float x, float y)
{
  return 100.0f + 10.0f * std::sin(x / 17.0f) + 5.0f * std::cos(y / 23.0f);
}

// A grid of side x side vertices one metre apart, cut into meshes of whole rows.
Simple3dsScene Terrain(int side)
{
  const std::size_t width = static_cast<std::size_t>(side);
  const std::size_t rowsPerMesh =
      std::min(kMaxPerMesh / width, kMaxPerMesh / (2 * (width - 1)) + 1);
  Simple3dsScene scene;
  for (int first = 0; first < side - 1; first += static_cast<int>(rowsPerMesh) - 1) {
    const int last = std::min(side - 1, first + static_cast<int>(rowsPerMesh) - 1);
    std::vector<Simple3dsVertex> vertices;
    std::vector<std::vector<std::uint16_t>> faces;
    for (int j = first; j <= last; ++j)
      for (int i = 0; i < side; ++i)
        vertices.push_back({float(i), float(j), Height(float(i), float(j))});
    for (int j = 0; j < last - first; ++j)
      for (int i = 0; i + 1 < side; ++i) {
        const auto v = static_cast<std::uint16_t>(j * side + i);
        const auto up = static_cast<std::uint16_t>(v + side);
        faces.push_back({v, static_cast<std::uint16_t>(v + 1), static_cast<std::uint16_t>(up + 1)});
        faces.push_back({v, static_cast<std::uint16_t>(up + 1), up});
      }
    scene.meshes.push_back(mesh_test::Mesh(std::move(vertices), faces));
  }
  return scene;
}

// Strips of triangles, 4 m wide, with a pair of vertices every metre; across
// the site (along x) or up and down it (along y), until `vertices` are made.
Simple3dsScene Strips(int side, std::size_t vertices, bool alongX, float raise)
{
  Simple3dsScene scene;
  const int length = side * 8 / 10;
  const std::size_t perStrip = 2 * static_cast<std::size_t>(length);
  const std::size_t strips = std::max<std::size_t>(1, vertices / perStrip);
  for (std::size_t s = 0; s < strips; ++s) {
    const float across = float(side) * (0.1f + 0.8f * (float(s) + 0.5f) / float(strips)) + 0.37f;
    std::vector<Simple3dsVertex> v;
    std::vector<std::vector<std::uint16_t>> faces;
    for (int k = 0; k < length; ++k) {
      const float along = float(side) * 0.1f + float(k) + 0.21f;
      for (float side2 : {0.0f, 4.0f}) {
        const float x = alongX ? along : across + side2;
        const float y = alongX ? across + side2 : along;
        v.push_back({x, y, Height(x, y) + raise});
      }
      if (k > 0) {
        const auto a = static_cast<std::uint16_t>(2 * k - 2);
        faces.push_back({a, static_cast<std::uint16_t>(a + 2), static_cast<std::uint16_t>(a + 1)});
        faces.push_back({static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 2),
                         static_cast<std::uint16_t>(a + 3)});
      }
    }
    scene.meshes.push_back(mesh_test::Mesh(std::move(v), faces));
  }
  return scene;
}

struct Delivery {
  std::string terrain, roads, water;
  GS::Array<API_Coord> outline;
};

const Delivery& DeliveryOf(int vertices)
{
  static std::map<int, Delivery> made;
  auto it = made.find(vertices);
  if (it != made.end())
    return it->second;
  const int side = static_cast<int>(std::lround(std::sqrt(double(vertices))));
  const std::string folder = Host().root + "/delivery" + std::to_string(vertices);
  fs::create_directories(folder);
  Delivery d;
  d.terrain = folder + "/Terreng.3ds";
  d.roads = folder + "/Veg.3ds";
  d.water = folder + "/Vann.3ds";
  mesh_test::WriteScene(d.terrain, Terrain(side));
  mesh_test::WriteScene(d.roads, Strips(side, static_cast<std::size_t>(vertices) / 8, true, 0.2f));
  mesh_test::WriteScene(d.water, Strips(side, static_cast<std::size_t>(vertices) / 16, false, -0.5f));
  const double c = side / 2.0;
  const double r = side * 0.45;
  for (int k = 0; k <= kOutlinePoints; ++k) {
    const double a = 2.0 * M_PI * (k % kOutlinePoints) / kOutlinePoints;
    d.outline.Push(API_Coord{c + r * std::cos(a), c + r * std::sin(a)});
  }
  return made.emplace(vertices, std::move(d)).first->second;
}

// --- The runs ----------------------------------------------------------------

void Run(benchmark::State& state, bool withRoadsAndWater)
{
  const int vertices = static_cast<int>(state.range(0));
  const Delivery& d = DeliveryOf(vertices);
  hostsim::Host& host = *Host().host;
  IO::Location terrain(d.terrain.c_str(), CC_UTF8);
  IO::Location roads(d.roads.c_str(), CC_UTF8);
  IO::Location water(d.water.c_str(), CC_UTF8);
  IO::Location none;
  MeshCreatorOptions options;
  options.terrainFile = &terrain;
  options.roadsFile = withRoadsAndWater ? &roads : &none;
  options.waterFile = withRoadsAndWater ? &water : &none;
  options.fixedAttribute = 61;
  options.layer = 1;
  options.outline = d.outline;

  // The reader's trace goes to standard output; it is not part of the figures.
  std::ostringstream sink;
  int result = 0;
  for (auto _ : state) {
    std::streambuf* previous = std::cout.rdbuf(sink.rdbuf());
    result = ACAPI_CallUndoableCommand("Placing TOLVANE mesh elements", [&]() -> GSErrCode {
      return CMeshCreator::GetInstance()->CreateMesh(options);
    });
    std::cout.rdbuf(previous);
    state.PauseTiming();
    sink.str(std::string());
    state.ResumeTiming();
  }
  if (result != 0) {
    state.SkipWithError("the mesh was not made");
    return;
  }
  const auto meshes = host.GetProject().ElementsOfType(API_MeshID);
  const API_MeshType& mesh = meshes.back()->record.mesh;
  state.counters["contour"] = mesh.poly.nCoords;
  state.counters["levelLines"] = mesh.levelLines.nCoords - mesh.levelLines.nSubLines;
  state.counters["levelPoints"] = 2 * mesh.levelLines.nSubLines - mesh.levelLines.nCoords;
  state.SetComplexityN(vertices);
}

void BM_TerrainMesh(benchmark::State& state) { Run(state, true); }
void BM_TerrainOnlyMesh(benchmark::State& state) { Run(state, false); }

BENCHMARK(BM_TerrainMesh)
    ->Arg(10000)->Arg(40000)->Arg(160000)
    ->Iterations(1)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oAuto);
BENCHMARK(BM_TerrainOnlyMesh)
    ->Arg(10000)->Arg(40000)->Arg(160000)
    ->Iterations(1)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oAuto);

}  // namespace

BENCHMARK_MAIN();
