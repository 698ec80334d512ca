// The terrain mesh creator at growing sizes, and side by side with the walk
// over everything that the tests keep as its oracle.
//
// A delivery of n terrain vertices: a height grid one metre apart in meshes of
// at most 65 535 vertices, an outline of 300 points (a circle inside the grid),
// roads (strips of triangles across the site, a tenth as many vertices as the
// terrain) and water (strips up and down it, a sixteenth). The un-indexed
// terrain is the same grid as an exporter writes it without shared vertices:
// each face with three of its own, so that each point stands about six times.
//
// The series: for n = 10k, 20k, 40k, ... 1M, the whole creator through the
// simulated host (the three files read, contour, heights, level lines and
// points, the mesh made in the host) and the collection alone (the same bytes,
// parsed before), each the median of several warm runs in processor time of
// the thread, with the time per doubling of n. Side by side: at 250k, the collection and the walk on the
// same scenes, round after round, with their ratio per round, its median, and
// a digest of what each collected.
//
//   bench_mesh [--sizes N,N,...] [--runs R] [--rounds R] [--side-by-side N]
//              [--no-unindexed] [--no-walk] [--unindexed-walk]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "BinFileHelper.h"
#include "MeshCreator.h"
#include "SceneWriter.h"
#include "hostsim/Host.hpp"
#if BENCH_MESH_SIDE_BY_SIDE
#include "MeshCreatorTerrain.h"
#include "TerrainWalk.h"
#endif

// The add-on record names the entry points; taking one's address links them in
// ahead of the kit's library, which holds the record.
API_AddonType (*benchLinkEntryPoints)(API_EnvirParams*) = &CheckEnvironment;

namespace fs = std::filesystem;

namespace {

constexpr int kOutlinePoints = 300;
constexpr std::size_t kMaxPerMesh = 65535;  // a 3DS mesh counts its vertices and faces in 16 bits

struct Settings {
  std::vector<int> sizes = {10000, 20000, 40000, 80000, 160000, 320000, 640000, 1000000};
  int runs = 3;
  int rounds = 3;
  int sideBySide = 250000;
  bool unindexed = true;
  bool walk = true;
  bool unindexedWalk = false;
};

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
  const std::size_t rowsPerMesh = std::min(kMaxPerMesh / width, kMaxPerMesh / (2 * (width - 1)) + 1);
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

// The same grid with three vertices of its own for each face.
Simple3dsScene UnindexedTerrain(int side)
{
  Simple3dsScene scene;
  std::vector<Simple3dsVertex> vertices;
  std::vector<std::vector<std::uint16_t>> faces;
  auto flush = [&]() {
    if (!vertices.empty())
      scene.meshes.push_back(mesh_test::Mesh(std::move(vertices), faces));
    vertices.clear();
    faces.clear();
  };
  const int corners[2][3][2] = {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}, {0, 1}}};
  for (int j = 0; j + 1 < side; ++j)
    for (int i = 0; i + 1 < side; ++i)
      for (const auto& face : corners) {
        if (vertices.size() + 3 > kMaxPerMesh)
          flush();
        const auto b = static_cast<std::uint16_t>(vertices.size());
        for (const auto& c : face) {
          const float x = float(i + c[0]);
          const float y = float(j + c[1]);
          vertices.push_back({x, y, Height(x, y)});
        }
        faces.push_back({b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2)});
      }
  flush();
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

std::size_t VertexCount(const Simple3dsScene& scene)
{
  std::size_t n = 0;
  for (const Simple3dsMesh& m : scene.meshes)
    n += m.vertices.size();
  return n;
}

// The files of one delivery, and the scenes parsed from their bytes.
struct Delivery {
  std::string terrainFile, roadsFile, waterFile;
  Simple3dsScene terrain, roads, water;
  GS::Array<API_Coord> outline;
};

bool ReadBack(const std::string& path, Simple3dsScene& scene)
{
  std::vector<unsigned char> bytes;
  const IO::Location location(path.c_str(), CC_UTF8);
  return ReadBinaryData(bytes, location) == 0 && Simple3ds::LoadSceneFromMemory(scene, bytes);
}

Delivery MakeDelivery(int vertices, bool unindexed)
{
  const int side = static_cast<int>(std::lround(std::sqrt(double(vertices))));
  const std::string folder =
      Host().root + "/delivery" + std::to_string(vertices) + (unindexed ? "-unindexed" : "");
  fs::create_directories(folder);
  Delivery d;
  d.terrainFile = folder + "/Terreng.3ds";
  d.roadsFile = folder + "/Veg.3ds";
  d.waterFile = folder + "/Vann.3ds";
  const std::size_t n = static_cast<std::size_t>(vertices);
  if (!mesh_test::WriteScene(d.terrainFile, unindexed ? UnindexedTerrain(side) : Terrain(side)) ||
      !mesh_test::WriteScene(d.roadsFile, Strips(side, n / 10, true, 0.2f)) ||
      !mesh_test::WriteScene(d.waterFile, Strips(side, n / 16, false, -0.5f))) {
    std::fprintf(stderr, "the delivery of %d vertices could not be written\n", vertices);
    std::exit(1);
  }
  // The trace of the reader goes to standard output; it is not part of the figures.
  std::ostringstream sink;
  std::streambuf* previous = std::cout.rdbuf(sink.rdbuf());
  const bool read = ReadBack(d.terrainFile, d.terrain) && ReadBack(d.roadsFile, d.roads) &&
                    ReadBack(d.waterFile, d.water);
  std::cout.rdbuf(previous);
  if (!read) {
    std::fprintf(stderr, "the delivery of %d vertices could not be read back\n", vertices);
    std::exit(1);
  }
  const double c = side / 2.0;
  const double r = side * 0.45;
  for (int k = 0; k <= kOutlinePoints; ++k) {
    const double a = 2.0 * M_PI * (k % kOutlinePoints) / kOutlinePoints;
    d.outline.Push(API_Coord{c + r * std::cos(a), c + r * std::sin(a)});
  }
  return d;
}

// --- Timing ----------------------------------------------------------------------

// The processor time of this thread: on a shared machine the work of others
// weighs less in it than in the time on the clock.
double ThreadSeconds()
{
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double Seconds(const std::function<void()>& f)
{
  const double start = ThreadSeconds();
  f();
  return ThreadSeconds() - start;
}

double Median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The growth per doubling of n between two sizes.
double PerDoubling(double t0, int n0, double t1, int n1)
{
  return std::pow(t1 / t0, 1.0 / std::log2(double(n1) / double(n0)));
}

struct MeshCounts {
  Int32 contour = 0, lines = 0, points = 0;
};

// The whole creator inside the undoable command, as the import runs it; the
// elements it made are dropped afterwards, outside the time.
double WholeCreator(const Delivery& d, MeshCounts& counts)
{
  hostsim::Host& host = *Host().host;
  IO::Location terrain(d.terrainFile.c_str(), CC_UTF8);
  IO::Location roads(d.roadsFile.c_str(), CC_UTF8);
  IO::Location water(d.waterFile.c_str(), CC_UTF8);
  MeshCreatorOptions options;
  options.terrainFile = &terrain;
  options.roadsFile = &roads;
  options.waterFile = &water;
  options.fixedAttribute = 61;
  options.layer = 1;
  options.outline = d.outline;

  std::ostringstream sink;
  std::streambuf* previous = std::cout.rdbuf(sink.rdbuf());
  int result = 0;
  const double s = Seconds([&]() {
    result = ACAPI_CallUndoableCommand("Placing TOLVANE mesh elements", [&]() -> GSErrCode {
      return CMeshCreator::GetInstance()->CreateMesh(options);
    });
  });
  std::cout.rdbuf(previous);
  if (result != 0) {
    std::fprintf(stderr, "the mesh was not made: %d\n", result);
    std::exit(1);
  }
  hostsim::Project& project = host.GetProject();
  const auto meshes = project.ElementsOfType(API_MeshID);
  const API_MeshType& mesh = meshes.back()->record.mesh;
  counts.contour = mesh.poly.nCoords;
  counts.lines = mesh.levelLines.nCoords - mesh.levelLines.nSubLines;
  counts.points = 2 * mesh.levelLines.nSubLines - mesh.levelLines.nCoords;
  project.elements.clear();
  project.undoSteps.clear();
  return s;
}

#if BENCH_MESH_SIDE_BY_SIDE

MeshCreatorOptions CollectOptions(const Delivery& d)
{
  MeshCreatorOptions options;
  options.outline = d.outline;
  return options;
}

// FNV-1a over the bits of everything collected, in order.
std::uint64_t Digest(const TerrainCollection& c)
{
  std::uint64_t h = 1469598103934665603ull;
  auto add = [&h](double v) {
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    for (unsigned char b : bytes) {
      h ^= b;
      h *= 1099511628211ull;
    }
  };
  auto addPoint = [&add](const API_Coord3D& p) {
    add(p.x);
    add(p.y);
    add(p.z);
  };
  add(c.lowest);
  for (const API_Coord3D& p : c.contour)
    addPoint(p);
  for (const API_Coord3D& p : c.levelPoints)
    addPoint(p);
  for (const MeshEdge& l : c.levelLines) {
    addPoint(l.first);
    addPoint(l.second);
  }
  return h;
}

double Collect(const Delivery& d, TerrainCollection* out = nullptr)
{
  const MeshCreatorOptions options = CollectOptions(d);
  TerrainCollection c;
  const double s = Seconds([&]() { c = CollectTerrain(options, d.terrain, &d.roads, &d.water); });
  if (out != nullptr)
    *out = std::move(c);
  return s;
}

double Walk(const Delivery& d, TerrainCollection* out = nullptr)
{
  const MeshCreatorOptions options = CollectOptions(d);
  TerrainCollection c;
  const double s = Seconds([&]() { c = WalkTerrain(options, d.terrain, &d.roads, &d.water); });
  if (out != nullptr)
    *out = std::move(c);
  return s;
}

#endif

void Series(const Settings& settings, bool unindexed)
{
  std::printf("\n%s terrain, roads a tenth and water a sixteenth of its points; medians of %d warm runs\n",
              unindexed ? "Un-indexed (each point about six times)" : "Indexed", settings.runs);
  std::printf("%9s %9s %7s %7s %7s %8s %8s %10s %8s", "points", "vertices", "roads", "water", "contour", "lines",
              "lvlpts", "whole ms", "x/doubl");
#if BENCH_MESH_SIDE_BY_SIDE
  std::printf(" %10s %8s", "collect ms", "x/doubl");
#endif
  std::printf("\n");
  double previousWhole = 0.0, previousCollect = 0.0;
  int previousN = 0;
  for (int n : settings.sizes) {
    const Delivery d = MakeDelivery(n, unindexed);
    MeshCounts counts;
    WholeCreator(d, counts);  // warm
    std::vector<double> whole;
    for (int r = 0; r < settings.runs; ++r)
      whole.push_back(WholeCreator(d, counts));
    const double w = Median(whole);
    std::printf("%9d %9zu %7zu %7zu %7d %8d %8d %10.1f", n, VertexCount(d.terrain), VertexCount(d.roads),
                VertexCount(d.water), counts.contour, counts.lines, counts.points, 1000.0 * w);
    if (previousN > 0)
      std::printf(" %8.2f", PerDoubling(previousWhole, previousN, w, n));
    else
      std::printf(" %8s", "");
#if BENCH_MESH_SIDE_BY_SIDE
    Collect(d);  // warm
    std::vector<double> collect;
    for (int r = 0; r < settings.runs; ++r)
      collect.push_back(Collect(d));
    const double c = Median(collect);
    std::printf(" %10.1f", 1000.0 * c);
    if (previousN > 0)
      std::printf(" %8.2f", PerDoubling(previousCollect, previousN, c, n));
    previousCollect = c;
#endif
    std::printf("\n");
    std::fflush(stdout);
    previousWhole = w;
    previousN = n;
  }
}

#if BENCH_MESH_SIDE_BY_SIDE
void SideBySide(const Settings& settings, bool unindexed)
{
  const int n = settings.sideBySide;
  std::printf("\nSide by side at %d %s terrain points: the collection and the walk on the same scenes\n", n,
              unindexed ? "un-indexed" : "indexed");
  const Delivery d = MakeDelivery(n, unindexed);
  TerrainCollection ours, walk;
  Collect(d, &ours);  // warm, and what it collects
  std::vector<double> ratios;
  for (int r = 0; r < settings.rounds; ++r) {
    const double c = Collect(d);
    const double w = Walk(d, r == 0 ? &walk : nullptr);
    ratios.push_back(w / c);
    std::printf("  round %d: collection %9.1f ms, walk %10.1f ms, ratio %7.1f\n", r + 1, 1000.0 * c, 1000.0 * w,
                w / c);
    std::fflush(stdout);
  }
  std::printf("  median ratio %.1f\n", Median(ratios));
  std::printf("  digest of the collection %016llx, of the walk %016llx: %s\n",
              static_cast<unsigned long long>(Digest(ours)), static_cast<unsigned long long>(Digest(walk)),
              Digest(ours) == Digest(walk) ? "the same" : "DIFFERENT");
}
#endif

std::vector<int> ParseSizes(const char* text)
{
  std::vector<int> sizes;
  std::stringstream s(text);
  std::string item;
  while (std::getline(s, item, ','))
    sizes.push_back(std::atoi(item.c_str()));
  return sizes;
}

}  // namespace

int main(int argc, char** argv)
{
  Settings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool value = i + 1 < argc;
    if (a == "--sizes" && value)
      settings.sizes = ParseSizes(argv[++i]);
    else if (a == "--runs" && value)
      settings.runs = std::max(1, std::atoi(argv[++i]));
    else if (a == "--rounds" && value)
      settings.rounds = std::max(1, std::atoi(argv[++i]));
    else if (a == "--side-by-side" && value)
      settings.sideBySide = std::atoi(argv[++i]);
    else if (a == "--no-unindexed")
      settings.unindexed = false;
    else if (a == "--no-walk")
      settings.walk = false;
    else if (a == "--unindexed-walk")
      settings.unindexedWalk = true;
    else {
      std::fprintf(stderr,
                   "usage: bench_mesh [--sizes N,N,...] [--runs R] [--rounds R] [--side-by-side N] "
                   "[--no-unindexed] [--no-walk] [--unindexed-walk]\n");
      return 2;
    }
  }
  Series(settings, false);
  if (settings.unindexed)
    Series(settings, true);
#if BENCH_MESH_SIDE_BY_SIDE
  if (settings.walk)
    SideBySide(settings, false);
  if (settings.walk && settings.unindexedWalk)
    SideBySide(settings, true);
#endif
  return 0;
}
