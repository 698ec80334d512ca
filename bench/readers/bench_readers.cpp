// Our 3DS and DXF readers against the peers assimp and dxflib, each reading the
// same bytes from memory in one process: one untimed warm-up read each, then
// ROUNDS rounds in which every reader reads every input once. Each round prints
// the times and the ratio peer / ours (above 1: ours is faster); the end prints
// the medians. The inputs: a generated 3DS terrain of about a million faces, the
// same scene written by assimp's own 3DS exporter (as a user's file would come),
// and a generated DXF base map of 200,000 entities. Our 3DS reader's trace goes
// to a file, as the host's standard output would; the figures go to standard error.
//
//   bench_readers [--rounds=N] [--trace_file=PATH] [--keep=DIR]
//
// --keep writes the inputs into DIR (for `assimp info` and the like).
#include <algorithm>
#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <map>
#include <streambuf>
#include <string>
#include <vector>
#include "BigInputs.h"
#include "simple3ds.h"
#include "simpleDxf.h"

namespace {

using Bytes = std::vector<unsigned char>;

// One read of one input; returns what it counts (faces or entities), or -1 when
// the reader failed.
using ReadOnce = std::function<long long(const Bytes&)>;

long long Ours3ds(const Bytes& bytes)
{
  Simple3dsScene scene;
  if (!Simple3ds::LoadSceneFromMemory(scene, bytes))
    return -1;
  long long faces = 0;
  for (const Simple3dsMesh& mesh : scene.meshes)
    faces += static_cast<long long>(mesh.faces.size());
  return faces;
}

long long AssimpFaces(const Bytes& bytes, const char* hint)
{
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), 0, hint);
  if (scene == nullptr)
    return -1;
  long long faces = 0;
  for (unsigned i = 0; i < scene->mNumMeshes; ++i)
    faces += scene->mMeshes[i]->mNumFaces;
  return faces;
}

long long OursDxf(const Bytes& bytes)
{
  SimpleDxf::SimpleDxf dxf;
  if (!dxf.LoadSceneFromMemory(bytes))
    return -1;
  return static_cast<long long>(dxf.entities.size());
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
  long long Entities() const { return entities_; }

private:
  void Keep(double v)
  {
    ++entities_;
    points_ += v;
  }
  long long entities_ = 0;
  double points_ = 0;
  std::map<std::string, int> layers_;
};

// An input stream over bytes in memory, without a copy.
class MemoryBuffer : public std::streambuf {
public:
  explicit MemoryBuffer(const Bytes& bytes)
  {
    char* begin = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
    setg(begin, begin, begin + bytes.size());
  }
};

long long DxflibDxf(const Bytes& bytes)
{
  MemoryBuffer buffer(bytes);
  std::istream in(&buffer);
  DxfCollector collector;
  DL_Dxf dxf;
  if (!dxf.in(in, &collector))
    return -1;
  return collector.Entities();
}

// The generated scene as assimp's 3DS exporter writes it. Given flat normals, as
// a model of facets comes from a modeller, the exporter cannot share a corner
// between faces: every face gets three vertices of its own, a file of about
// 70 MB.
Bytes WrittenByAssimp(const Bytes& generated)
{
  Assimp::Importer importer;
  importer.SetPropertyInteger(AI_CONFIG_PP_RVC_FLAGS, aiComponent_NORMALS);
  const aiScene* scene = importer.ReadFileFromMemory(generated.data(), generated.size(),
                                                     aiProcess_RemoveComponent | aiProcess_GenNormals, "3ds");
  if (scene == nullptr) {
    std::cerr << "assimp cannot read the generated 3DS file: " << importer.GetErrorString() << "\n";
    std::exit(1);
  }
  Assimp::Exporter exporter;
  const aiExportDataBlob* blob = exporter.ExportToBlob(scene, "3ds");
  if (blob == nullptr) {
    std::cerr << "assimp cannot write 3DS: " << exporter.GetErrorString() << "\n";
    std::exit(1);
  }
  const auto* data = static_cast<const unsigned char*>(blob->data);
  return Bytes(data, data + blob->size);
}

struct Reader {
  std::string name;
  ReadOnce read;
};

struct Contest {
  std::string input;
  const Bytes* bytes;
  Reader ours;
  std::vector<Reader> peers;
};

double Seconds(const ReadOnce& read, const Bytes& bytes, long long& counted)
{
  const auto start = std::chrono::steady_clock::now();
  counted = read(bytes);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool Option(const char* arg, const char* name, std::string& value)
{
  const std::size_t n = std::strlen(name);
  if (std::strncmp(arg, name, n) != 0)
    return false;
  value = arg + n;
  return true;
}

void Keep(const std::string& folder, const std::string& name, const Bytes& bytes)
{
  std::ofstream out(folder + "/" + name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out)
    std::cerr << "cannot write " << folder << "/" << name << "\n";
}

}  // namespace

int main(int argc, char** argv)
{
  std::string tracePath = "bench_readers_trace.txt";
  std::string keep;
  int rounds = 7;
  for (int i = 1; i < argc; ++i) {
    std::string value;
    if (Option(argv[i], "--trace_file=", value))
      tracePath = value;
    else if (Option(argv[i], "--keep=", value))
      keep = value;
    else if (Option(argv[i], "--rounds=", value) && std::atoi(value.c_str()) > 0)
      rounds = std::atoi(value.c_str());
    else {
      std::cerr << "usage: bench_readers [--rounds=N] [--trace_file=PATH] [--keep=DIR]\n";
      return 2;
    }
  }

  const Bytes generated3ds = MakeBig3ds(32, nullptr);
  const Bytes assimp3ds = WrittenByAssimp(generated3ds);
  const Bytes dxf = MakeBigDxf(200000, nullptr);
  if (!keep.empty()) {
    Keep(keep, "generated.3ds", generated3ds);
    Keep(keep, "assimp.3ds", assimp3ds);
    Keep(keep, "generated.dxf", dxf);
  }

  const Reader ours3ds{"ours", Ours3ds};
  const Reader assimp3dsReader{"assimp", [](const Bytes& b) { return AssimpFaces(b, "3ds"); }};
  const std::vector<Contest> contests = {
      {"3DS written by assimp", &assimp3ds, ours3ds, {assimp3dsReader}},
      {"3DS generated", &generated3ds, ours3ds, {assimp3dsReader}},
      {"DXF generated", &dxf, {"ours", OursDxf},
       {{"dxflib", DxflibDxf}, {"assimp", [](const Bytes& b) { return AssimpFaces(b, "dxf"); }}}},
  };

  std::filebuf trace;
  if (!trace.open(tracePath, std::ios::out | std::ios::trunc)) {
    std::cerr << "cannot write the trace file " << tracePath << "\n";
    return 1;
  }
  std::streambuf* console = std::cout.rdbuf(&trace);
  std::cerr << std::fixed;

  // times[contest][reader] over the rounds; reader 0 is ours.
  std::vector<std::vector<std::vector<double>>> times(contests.size());
  bool failed = false;
  for (std::size_t c = 0; c < contests.size(); ++c) {
    const Contest& contest = contests[c];
    std::cerr << contest.input << ": " << contest.bytes->size() << " bytes;";
    times[c].resize(1 + contest.peers.size());
    for (std::size_t r = 0; r <= contest.peers.size(); ++r) {
      const Reader& reader = r == 0 ? contest.ours : contest.peers[r - 1];
      long long counted = 0;
      Seconds(reader.read, *contest.bytes, counted);  // warm-up
      std::cerr << " " << reader.name << " counts " << counted;
      failed = failed || (r == 0 && counted < 0);
    }
    std::cerr << " (faces or entities; -1: failed)\n";
  }

  for (int round = 1; round <= rounds; ++round) {
    std::cerr << "round " << round << ":";
    for (std::size_t c = 0; c < contests.size(); ++c) {
      const Contest& contest = contests[c];
      long long counted = 0;
      const double mine = Seconds(contest.ours.read, *contest.bytes, counted);
      times[c][0].push_back(mine);
      std::cerr << "  " << contest.input << ": ours " << std::setprecision(4) << mine << " s";
      for (std::size_t p = 0; p < contest.peers.size(); ++p) {
        const double theirs = Seconds(contest.peers[p].read, *contest.bytes, counted);
        times[c][p + 1].push_back(theirs);
        std::cerr << ", " << contest.peers[p].name << " " << theirs << " s (x" << std::setprecision(2)
                  << theirs / mine << ")" << std::setprecision(4);
      }
      std::cerr << ";";
    }
    std::cerr << "\n";
  }

  std::cerr << "medians over " << rounds << " rounds:\n";
  for (std::size_t c = 0; c < contests.size(); ++c) {
    const Contest& contest = contests[c];
    const double mine = Median(times[c][0]);
    const double megabytes = contest.bytes->size() / 1e6;
    std::cerr << "  " << contest.input << ": ours " << std::setprecision(4) << mine << " s ("
              << std::setprecision(0) << megabytes / mine << " MB/s)";
    for (std::size_t p = 0; p < contest.peers.size(); ++p) {
      std::vector<double> ratios;
      for (int i = 0; i < rounds; ++i)
        ratios.push_back(times[c][p + 1][i] / times[c][0][i]);
      const double theirs = Median(times[c][p + 1]);
      std::cerr << ", " << contest.peers[p].name << " " << std::setprecision(4) << theirs << " s ("
                << std::setprecision(0) << megabytes / theirs << " MB/s), peer / ours median x"
                << std::setprecision(2) << Median(ratios);
    }
    std::cerr << "\n";
  }
  std::cout.flush();
  std::cout.rdbuf(console);
  return failed ? 1 : 0;
}
