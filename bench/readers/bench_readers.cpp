// Our 3DS and DXF readers against assimp and dxflib, each reading the same bytes
// from memory. The 3DS reader's trace goes to a file, as the host's standard
// output would; the figures and the ratios are printed on standard error.
//
//   bench_readers [--trace_file=PATH] [Google Benchmark options]
#include <benchmark/benchmark.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <cstring>
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <fstream>
#include <iostream>
#include <map>
#include <streambuf>
#include "BigInputs.h"
#include "simple3ds.h"
#include "simpleDxf.h"

namespace {

const std::vector<unsigned char>& Big3ds()
{
  static const std::vector<unsigned char> bytes = MakeBig3ds(32, nullptr);
  return bytes;
}

const std::vector<unsigned char>& BigDxf()
{
  static const std::vector<unsigned char> bytes = MakeBigDxf(200000, nullptr);
  return bytes;
}

void Ours3ds(benchmark::State& state)
{
  const auto& bytes = Big3ds();
  std::size_t faces = 0;
  for (auto _ : state) {
    Simple3dsScene scene;
    if (!Simple3ds::LoadSceneFromMemory(scene, bytes))
      state.SkipWithError("our 3DS reader failed");
    faces = 0;
    for (const Simple3dsMesh& mesh : scene.meshes)
      faces += mesh.faces.size();
    benchmark::DoNotOptimize(faces);
  }
  state.counters["faces"] = static_cast<double>(faces);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void Assimp3ds(benchmark::State& state)
{
  const auto& bytes = Big3ds();
  std::size_t faces = 0;
  for (auto _ : state) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), 0, "3ds");
    if (scene == nullptr) {
      state.SkipWithError(importer.GetErrorString());
      break;
    }
    faces = 0;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i)
      faces += scene->mMeshes[i]->mNumFaces;
    benchmark::DoNotOptimize(faces);
  }
  state.counters["faces"] = static_cast<double>(faces);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void OursDxf(benchmark::State& state)
{
  const auto& bytes = BigDxf();
  std::size_t entities = 0;
  for (auto _ : state) {
    SimpleDxf::SimpleDxf dxf;
    if (!dxf.LoadSceneFromMemory(bytes))
      state.SkipWithError("our DXF reader failed");
    entities = dxf.entities.size();
    benchmark::DoNotOptimize(entities);
  }
  state.counters["entities"] = static_cast<double>(entities);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// Keeps what dxflib hands over, as a drawing user would.
class DxfCollector : public DL_CreationAdapter {
public:
  void addLine(const DL_LineData& d) override { Keep(d.x1 + d.y2); }
  void addPolyline(const DL_PolylineData& d) override { Keep(d.number); }
  void addVertex(const DL_VertexData& d) override { points_ += d.x; }
  void addCircle(const DL_CircleData& d) override { Keep(d.radius); }
  void addArc(const DL_ArcData& d) override { Keep(d.angle2); }
  void addPoint(const DL_PointData& d) override { Keep(d.x); }
  void addText(const DL_TextData& d) override { Keep(static_cast<double>(d.text.size())); }
  void addInsert(const DL_InsertData& d) override { Keep(d.ipx); }
  void addLayer(const DL_LayerData& d) override { layers_[d.name] = static_cast<int>(layers_.size()); }
  std::size_t Entities() const { return entities_; }

private:
  void Keep(double v)
  {
    ++entities_;
    points_ += v;
  }
  std::size_t entities_ = 0;
  double points_ = 0;
  std::map<std::string, int> layers_;
};

// An input stream over bytes in memory, without a copy.
class MemoryBuffer : public std::streambuf {
public:
  explicit MemoryBuffer(const std::vector<unsigned char>& bytes)
  {
    char* begin = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
    setg(begin, begin, begin + bytes.size());
  }
};

void DxflibDxf(benchmark::State& state)
{
  const auto& bytes = BigDxf();
  std::size_t entities = 0;
  for (auto _ : state) {
    MemoryBuffer buffer(bytes);
    std::istream in(&buffer);
    DxfCollector collector;
    DL_Dxf dxf;
    if (!dxf.in(in, &collector))
      state.SkipWithError("dxflib failed");
    entities = collector.Entities();
    benchmark::DoNotOptimize(entities);
  }
  state.counters["entities"] = static_cast<double>(entities);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(Ours3ds)->Unit(benchmark::kMillisecond);
BENCHMARK(Assimp3ds)->Unit(benchmark::kMillisecond);
BENCHMARK(OursDxf)->Unit(benchmark::kMillisecond);
BENCHMARK(DxflibDxf)->Unit(benchmark::kMillisecond);

// Collects every run's bytes per second for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override
  {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto found = run.counters.find("bytes_per_second");
      if (found != run.counters.end() && run.run_type == Run::RT_Iteration)
        rates[run.benchmark_name()] = found->second.value;
    }
  }
  std::map<std::string, double> rates;
};

void PrintRatio(std::ostream& out, const RatioReporter& r, const char* ours, const char* peer)
{
  const auto a = r.rates.find(ours);
  const auto b = r.rates.find(peer);
  if (a == r.rates.end() || b == r.rates.end() || b->second <= 0)
    return;
  out << ours << ": " << a->second / 1e6 << " MB/s, " << peer << ": " << b->second / 1e6
      << " MB/s, ours / peer = " << a->second / b->second << "\n";
}

}  // namespace

int main(int argc, char** argv)
{
  std::string tracePath = "bench_readers_trace.txt";
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--trace_file=", 13) == 0)
      tracePath = argv[i] + 13;
    else
      args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());

  std::cerr << "3DS input: " << Big3ds().size() << " bytes; DXF input: " << BigDxf().size() << " bytes\n";
  std::filebuf trace;
  if (!trace.open(tracePath, std::ios::out | std::ios::trunc)) {
    std::cerr << "cannot write the trace file " << tracePath << "\n";
    return 1;
  }
  std::streambuf* console = std::cout.rdbuf(&trace);
  RatioReporter reporter;
  reporter.SetOutputStream(&std::cerr);
  reporter.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::cout.flush();
  std::cout.rdbuf(console);
  PrintRatio(std::cerr, reporter, "Ours3ds", "Assimp3ds");
  PrintRatio(std::cerr, reporter, "OursDxf", "DxflibDxf");
  benchmark::Shutdown();
  return 0;
}
