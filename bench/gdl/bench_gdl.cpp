// The 3D script of a large model: a terrain-like scene of 16 meshes of 64 082
// triangles each (1 025 312 faces) whose faces carry 50 materials in patches.
//
// The generator writes through a host table of our own whose section sink
// either only counts the bytes (the generator's own cost) or keeps them as the
// host does. The heap is measured by counting operator new; "peak_heap_MB" is
// the highest heap during one script above the heap before it (the scene
// itself not included).
//
//   BM_Script3D/50/0    50 materials, bytes counted
//   BM_Script3D/50/1    50 materials, bytes kept as by the host
//   BM_Script3D/1/0     the same faces all of one material: the difference to
//                       /50/0 is what the body per material costs
//   BM_MaterialWalk/50  choosing each body's faces by a walk over all faces of
//                       the mesh once per body, alone: the writer groups the
//                       faces by body in one pass instead; this shows what the
//                       walk would cost
//   BM_Create3DFromFile the whole 3D step from a 3DS file: load, parse, write
//   BM_SharedEdge/k     16 000 faces on one edge (a 128 KB model), timed
//                       against the plain writer of the tests, which looks at
//                       every record of an edge for every face; each round
//                       prints both times and their ratio, the counters hold
//                       the median ratio:
//                       /0 copies of one triangle, one winding
//                       /1 copies of one triangle, windings alternating
//                       /2 a fan of triangles whose corners all differ,
//                          windings alternating: every normal differs, and
//                          one vertex has 16 001 edges
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>
#include "ACAPinc.h"
#include "GDLCreator.h"
#include "PlainScript3D.h"
#include "Scene3dsWriter.h"
#include "simple3ds.h"

// --- Heap counting -----------------------------------------------------------

namespace {
std::atomic<std::int64_t> gHeap{0};
std::atomic<std::int64_t> gPeak{0};

void* Counted(std::size_t size)
{
  void* block = std::malloc(size + 16);
  if (block == nullptr)
    throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  const std::int64_t now = gHeap += static_cast<std::int64_t>(size);
  std::int64_t peak = gPeak.load();
  while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
  }
  return static_cast<char*>(block) + 16;
}

void Uncounted(void* ptr)
{
  if (ptr == nullptr)
    return;
  void* block = static_cast<char*>(ptr) - 16;
  gHeap -= static_cast<std::int64_t>(*static_cast<std::size_t*>(block));
  std::free(block);
}
}  // namespace

void* operator new(std::size_t size) { return Counted(size); }
void* operator new[](std::size_t size) { return Counted(size); }
void operator delete(void* ptr) noexcept { Uncounted(ptr); }
void operator delete[](void* ptr) noexcept { Uncounted(ptr); }
void operator delete(void* ptr, std::size_t) noexcept { Uncounted(ptr); }
void operator delete[](void* ptr, std::size_t) noexcept { Uncounted(ptr); }

// The add-on record names the entry points; taking one's address links them in
// ahead of the kit's library, which holds the record.
API_AddonType (*benchLinkEntryPoints)(API_EnvirParams*) = &CheckEnvironment;

namespace {

// --- The host's side ---------------------------------------------------------

std::uint64_t gBytes = 0;
std::uint64_t gRows = 0;
bool gKeep = false;
std::string gKept;

GSErrCode Report(const char* text, bool) { std::fprintf(stderr, "report: %s\n", text); return NoError; }
GSErrCode NewSection(const API_LibPartSection*) { return NoError; }
GSErrCode EndSection() { return NoError; }
GSErrCode WriteSection(Int32 n, GSConstPtr data)
{
  gBytes += static_cast<std::uint64_t>(n);
  ++gRows;
  if (gKeep)
    gKept.append(data, static_cast<std::size_t>(n));
  return NoError;
}

void AttachHost()
{
  static HostTable table = {};
  static IO::Location own("/tmp/Tolvane.so");
  table.size = sizeof(HostTable);
  table.generation = AC_GENERATION;
  table.writeReport = &Report;
  table.libPartNewSection = &NewSection;
  table.libPartWriteSection = &WriteSection;
  table.libPartEndSection = &EndSection;
  DevKitAddOnRecord.attach(&table, InvalidResModule, &own);
}

// --- The model -----------------------------------------------------------------

constexpr int kGrid = 180;     // vertices per side of a mesh
constexpr int kMeshes = 16;

Simple3dsScene MakeScene(int materialCount)
{
  Simple3dsScene scene;
  for (int m = 0; m < materialCount; ++m) {
    Simple3dsMaterial material;
    material.name = "Material_" + std::to_string(m);
    material.ambient = {0.2f, 0.3f, 0.4f};
    material.diffuse = {0.5f, 0.5f, 0.5f};
    if (m % 5 == 0)
      material.texture.name = "tex" + std::to_string(m) + ".jpg";
    scene.materials.push_back(material);
  }
  for (int k = 0; k < kMeshes; ++k) {
    Simple3dsMesh mesh;
    const float ox = float(k % 4) * (kGrid - 1), oy = float(k / 4) * (kGrid - 1);
    for (int j = 0; j < kGrid; ++j)
      for (int i = 0; i < kGrid; ++i) {
        const float x = ox + float(i), y = oy + float(j);
        mesh.vertices.push_back({x, y, 3.0f * std::sin(x * 0.05f) * std::cos(y * 0.07f) + 0.4f * std::sin(x * 1.3f)});
        mesh.uvs.push_back({x / 720.0f, y / 720.0f});
      }
    for (int j = 0; j + 1 < kGrid; ++j)
      for (int i = 0; i + 1 < kGrid; ++i) {
        const auto v = static_cast<std::uint16_t>(j * kGrid + i);
        // Patches of 12 x 12 cells share a material.
        const auto material = static_cast<std::uint16_t>(((j / 12) * 15 + (i / 12)) % materialCount);
        Simple3dsFace a, b;
        a.a = v, a.b = static_cast<std::uint16_t>(v + 1), a.c = static_cast<std::uint16_t>(v + kGrid + 1);
        b.a = v, b.b = static_cast<std::uint16_t>(v + kGrid + 1), b.c = static_cast<std::uint16_t>(v + kGrid);
        a.material = b.material = material;
        mesh.faces.push_back(a);
        mesh.faces.push_back(b);
      }
    scene.meshes.push_back(std::move(mesh));
  }
  return scene;
}

std::size_t FaceCount(const Simple3dsScene& scene)
{
  std::size_t n = 0;
  for (const Simple3dsMesh& mesh : scene.meshes)
    n += mesh.faces.size();
  return n;
}

long MaxRssMB()
{
  rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

void Script3D(benchmark::State& state)
{
  AttachHost();
  const Simple3dsScene scene = MakeScene(static_cast<int>(state.range(0)));
  gKeep = state.range(1) != 0;
  CGDLCreator* creator = CGDLCreator::GetInstance();
  creator->SetSmoothingAngle(45);
  creator->SetRemoveDuplicateFaces(false);
  std::int64_t peak = 0;
  for (auto _ : state) {
    gBytes = gRows = 0;
    gKept.clear();
    gKept.shrink_to_fit();
    const std::int64_t before = gHeap.load();
    gPeak = before;
    int materials = 0;
    creator->Create3DFromScene(scene, 0, materials);
    peak = gPeak.load() - before;
    benchmark::DoNotOptimize(materials);
  }
  state.counters["faces"] = static_cast<double>(FaceCount(scene));
  state.counters["rows"] = static_cast<double>(gRows);
  state.counters["script_MB"] = static_cast<double>(gBytes) / 1e6;
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["max_rss_MB"] = static_cast<double>(MaxRssMB());
  state.counters["faces_per_s"] =
      benchmark::Counter(static_cast<double>(FaceCount(scene)), benchmark::Counter::kIsIterationInvariantRate);
  gKept.clear();
  gKept.shrink_to_fit();
}
BENCHMARK(Script3D)->Args({50, 0})->Args({50, 1})->Args({1, 0})->Unit(benchmark::kMillisecond)->Iterations(3);

// Every face of the mesh looked at once per body (the faces without material,
// then each material).
void MaterialWalk(benchmark::State& state)
{
  const Simple3dsScene scene = MakeScene(static_cast<int>(state.range(0)));
  std::vector<std::int32_t> taken;
  for (auto _ : state) {
    std::size_t total = 0;
    for (const Simple3dsMesh& mesh : scene.meshes) {
      std::vector<unsigned char> flags(mesh.faces.size(), 0);
      for (long k = -1; k < static_cast<long>(scene.materials.size()); ++k) {
        taken.clear();
        for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
          if (flags[f] != 0)
            continue;
          const std::uint16_t material = mesh.faces[f].material;
          if (k < 0 ? material == Simple3dsNoMaterial : material != Simple3dsNoMaterial && material == k)
            taken.push_back(static_cast<std::int32_t>(f));
        }
        total += taken.size();
      }
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(MaterialWalk)->Arg(50)->Arg(1)->Unit(benchmark::kMillisecond);

// --- The whole 3D step from a file ----------------------------------------------

void Create3DFromFile(benchmark::State& state)
{
  AttachHost();
  gKeep = false;
  const std::string path = "/tmp/bench_gdl_" + std::to_string(::getpid()) + ".3ds";
  scene3ds::Write3dsFile(path, MakeScene(50), "Mesh");
  CGDLCreator* creator = CGDLCreator::GetInstance();
  creator->Set3dsLocation(IO::Location(path.c_str()));
  std::int64_t peak = 0;
  // The reader's trace goes to the standard output, which is set aside here.
  std::fflush(stdout);
  const int savedOut = ::dup(1);
  std::FILE* sink = std::fopen("/dev/null", "w");
  ::dup2(::fileno(sink), 1);
  for (auto _ : state) {
    gBytes = gRows = 0;
    const std::int64_t before = gHeap.load();
    gPeak = before;
    int materials = 0;
    creator->Create3D(0, materials);
    peak = gPeak.load() - before;
  }
  std::fflush(stdout);
  ::dup2(savedOut, 1);
  ::close(savedOut);
  std::fclose(sink);
  std::remove(path.c_str());
  state.counters["rows"] = static_cast<double>(gRows);
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
}
BENCHMARK(Create3DFromFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- Many faces on one edge ------------------------------------------------------

Simple3dsScene SharedEdgeScene(int kind)
{
  constexpr int kFaces = 16000;
  Simple3dsScene scene;
  Simple3dsMesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}};
  if (kind == 2) {
    mesh.vertices.pop_back();
    for (int k = 0; k < kFaces; ++k) {
      const double r = 2.0 * 3.141592653589793 * k / kFaces;
      mesh.vertices.push_back({0.5f, float(std::cos(r)), float(std::sin(r))});
    }
  }
  for (int f = 0; f < kFaces; ++f) {
    Simple3dsFace face;
    const bool turned = kind != 0 && f % 2 == 1;
    face.a = turned ? 1 : 0;
    face.b = turned ? 0 : 1;
    face.c = static_cast<std::uint16_t>(kind == 2 ? 2 + f : 2);
    mesh.faces.push_back(face);
  }
  scene.meshes.push_back(std::move(mesh));
  return scene;
}

double Seconds(const std::chrono::steady_clock::time_point& start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SharedEdge(benchmark::State& state)
{
  AttachHost();
  gKeep = false;
  const Simple3dsScene scene = SharedEdgeScene(static_cast<int>(state.range(0)));
  CGDLCreator* creator = CGDLCreator::GetInstance();
  creator->SetSmoothingAngle(45);
  creator->SetRemoveDuplicateFaces(false);
  int materials = 0;
  // Warm runs of both before the rounds.
  creator->Create3DFromScene(scene, 0, materials);
  benchmark::DoNotOptimize(gdl_plain::PlainWriter(45, false).Write(scene).size());
  std::vector<double> ratios;
  std::uint64_t rows = 0;
  int round = 0;
  for (auto _ : state) {
    gBytes = gRows = 0;
    auto start = std::chrono::steady_clock::now();
    creator->Create3DFromScene(scene, 0, materials);
    const double ours = Seconds(start);
    rows = gRows;
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(gdl_plain::PlainWriter(45, false).Write(scene).size());
    const double plain = Seconds(start);
    ratios.push_back(plain / ours);
    std::fprintf(stderr, "shared edge %d, round %d: ours %.4f s, plain %.4f s, plain/ours %.1f\n",
                 static_cast<int>(state.range(0)), ++round, ours, plain, plain / ours);
  }
  std::sort(ratios.begin(), ratios.end());
  const double median = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
  std::fprintf(stderr, "shared edge %d: median plain/ours %.1f\n", static_cast<int>(state.range(0)), median);
  state.counters["median_plain_over_ours"] = median;
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(SharedEdge)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
