// The 3DS reader, which copies each list in one read, against the per-item oracle
// (PerItemReader) on generated files, whole and damaged: the same result, the same
// trace and the same scene, field by field and in order.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include "PerItemReader.h"
#include "ReaderTestSupport.h"
#include "Scene3dsWriter.h"
#include "simple3ds.h"

using namespace readers_test;

namespace {

// Reads the same bytes through Simple3ds::LoadSceneFromMemory and through PerItemReader::Load and
// requires both to agree on the result, the text printed on stdout and the scene. An Outcome
// carries these three from Bulk and PerItem to ExpectSameAsOracle, which hands the two scenes to
// ExpectSameScene. The input is a scene written by Write3ds, then read whole, changed by Damage or
// cut at each length. Each random test draws from one engine with a fixed seed, so an added or
// removed draw changes the files made after it.
struct Outcome {
  bool ok = false;
  std::string trace;
  Simple3dsScene scene;
};

Outcome Bulk(const Bytes& bytes)
{
  // The scene is returned even when the load fails, so what was read up to a fault is compared as
  // well.
  Outcome o;
  CaptureStdout capture;
  o.ok = Simple3ds::LoadSceneFromMemory(o.scene, bytes);
  // The text is fetched while the capture still exists, after the load has printed its trace.
  o.trace = capture.Text();
  return o;
}

Outcome PerItem(const Bytes& bytes)
{
  Outcome o;
  CaptureStdout capture;
  o.ok = PerItemReader::Load(o.scene, bytes);
  o.trace = capture.Text();
  return o;
}

// Floats compare by their bits, so that NaNs read from damaged bytes compare too.
bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The ASSERT macros return from this helper only, not from the test that called it. Sizes are
// asserted before the elements, because the loops index both lists with the bounds of got.
void ExpectSameScene(const Simple3dsScene& got, const Simple3dsScene& want, const std::string& what)
{
  ASSERT_EQ(got.materials.size(), want.materials.size()) << what;
  for (std::size_t i = 0; i < got.materials.size(); ++i) {
    const Simple3dsMaterial& g = got.materials[i];
    const Simple3dsMaterial& w = want.materials[i];
    // gf and wf must name the same fields in the same order, and a new float field is compared
    // only once it stands in both. The number in the failure text is the index here: 9 is
    // shininess, 12 is texture.percent.
    const float gf[] = {g.ambient.r, g.ambient.g, g.ambient.b, g.diffuse.r, g.diffuse.g, g.diffuse.b,
                        g.specular.r, g.specular.g, g.specular.b, g.shininess, g.transparency, g.xpfall,
                        g.texture.percent, g.texture.uScale, g.texture.vScale, g.texture.angle};
    const float wf[] = {w.ambient.r, w.ambient.g, w.ambient.b, w.diffuse.r, w.diffuse.g, w.diffuse.b,
                        w.specular.r, w.specular.g, w.specular.b, w.shininess, w.transparency, w.xpfall,
                        w.texture.percent, w.texture.uScale, w.texture.vScale, w.texture.angle};
    for (std::size_t k = 0; k < std::size(gf); ++k)
      ASSERT_TRUE(Same(gf[k], wf[k])) << what << ": material " << i << " number " << k;
    ASSERT_EQ(g.name, w.name) << what;
    ASSERT_EQ(g.texture.name, w.texture.name) << what;
    ASSERT_EQ(g.selfIllum, w.selfIllum) << what;
  }
  ASSERT_EQ(got.meshes.size(), want.meshes.size()) << what;
  for (std::size_t m = 0; m < got.meshes.size(); ++m) {
    const Simple3dsMesh& g = got.meshes[m];
    const Simple3dsMesh& w = want.meshes[m];
    ASSERT_EQ(g.vertices.size(), w.vertices.size()) << what << ": mesh " << m;
    for (std::size_t i = 0; i < g.vertices.size(); ++i)
      ASSERT_TRUE(Same(g.vertices[i].x, w.vertices[i].x) && Same(g.vertices[i].y, w.vertices[i].y) &&
                  Same(g.vertices[i].z, w.vertices[i].z))
          << what << ": mesh " << m << " vertex " << i;
    ASSERT_EQ(g.uvs.size(), w.uvs.size()) << what << ": mesh " << m;
    for (std::size_t i = 0; i < g.uvs.size(); ++i)
      ASSERT_TRUE(Same(g.uvs[i].u, w.uvs[i].u) && Same(g.uvs[i].v, w.uvs[i].v)) << what << ": uv " << i;
    ASSERT_EQ(g.faces.size(), w.faces.size()) << what << ": mesh " << m;
    for (std::size_t i = 0; i < g.faces.size(); ++i) {
      const Simple3dsFace& a = g.faces[i];
      const Simple3dsFace& b = w.faces[i];
      ASSERT_TRUE(a.a == b.a && a.b == b.b && a.c == b.c && a.flags == b.flags && a.material == b.material)
          << what << ": mesh " << m << " face " << i;
    }
  }
}

void ExpectSameAsOracle(const Bytes& bytes, const std::string& what)
{
  const Outcome bulk = Bulk(bytes);
  const Outcome oracle = PerItem(bytes);
  // EXPECT rather than ASSERT, so a differing result or trace still lets the scenes be compared
  // and all differences show in one run.
  EXPECT_EQ(bulk.ok, oracle.ok) << what;
  EXPECT_EQ(bulk.trace, oracle.trace) << what;
  ExpectSameScene(bulk.scene, oracle.scene, what);
}

// Makes a scene of zero to three materials and zero to three meshes, empty lists included. Each
// vertex index and each drawn material index stays in range, so faults in a file come from Damage
// or a cut, not from here.
Simple3dsScene RandomScene(std::mt19937& rng)
{
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto real = [&] { return std::uniform_real_distribution<float>(-1000.0f, 1000.0f)(rng); };
  Simple3dsScene scene;
  scene.materials.resize(static_cast<std::size_t>(pick(0, 3)));
  for (std::size_t i = 0; i < scene.materials.size(); ++i) {
    Simple3dsMaterial& m = scene.materials[i];
    m.name = "M" + std::to_string(pick(0, 2));  // names may repeat
    // The values in braces are evaluated from left to right, so the draws reach r, g and b in a
    // fixed order; as function arguments their order would be open.
    m.diffuse = {real(), real(), real()};
    m.shininess = pick(0, 100) / 100.0f;
    m.selfIllum = pick(0, 1) == 1;
    if (pick(0, 1))
      m.texture.name = "orto" + std::to_string(i) + ".jpg";
  }
  scene.meshes.resize(static_cast<std::size_t>(pick(0, 3)));
  for (Simple3dsMesh& mesh : scene.meshes) {
    const int vertices = pick(0, 60);
    for (int i = 0; i < vertices; ++i)
      mesh.vertices.push_back({real(), real(), real()});
    // A mesh has either no UVs or exactly one for each vertex.
    if (pick(0, 1))
      for (int i = 0; i < vertices; ++i)
        mesh.uvs.push_back({real(), real()});
    // Without vertices the range below would be 0 to -1, which the distribution does not allow, so
    // such a mesh gets no faces.
    const int faces = vertices == 0 ? 0 : pick(0, 80);
    for (int i = 0; i < faces; ++i) {
      Simple3dsFace f;
      f.a = static_cast<std::uint16_t>(pick(0, vertices - 1));
      f.b = static_cast<std::uint16_t>(pick(0, vertices - 1));
      f.c = static_cast<std::uint16_t>(pick(0, vertices - 1));
      f.flags = static_cast<std::uint16_t>(pick(0, 7));
      // Three draws in four give the face a material; otherwise it keeps the default of
      // Simple3dsFace.
      if (!scene.materials.empty() && pick(0, 3))
        f.material = static_cast<std::uint16_t>(pick(0, static_cast<int>(scene.materials.size()) - 1));
      mesh.faces.push_back(f);
    }
  }
  return scene;
}

// Damage as a hostile or broken writer would: cut the file, overwrite bytes, set a
// length or count to a small or a large value, or repeat a stretch of it.
Bytes Damage(Bytes bytes, std::mt19937& rng)
{
  auto pick = [&](std::size_t lo, std::size_t hi) { return std::uniform_int_distribution<std::size_t>(lo, hi)(rng); };
  if (bytes.size() < 8)
    return bytes;
  const int edits = static_cast<int>(pick(1, 4));
  // The size is checked again before each edit, since a cut can leave fewer than the four bytes an
  // edit may write.
  for (int e = 0; e < edits && bytes.size() >= 8; ++e) {
    // The four-byte write below ends at at + 3, which is inside the data: with 8 bytes, at is 4 at
    // most and the last byte written is 7.
    const std::size_t at = pick(0, bytes.size() - 4);
    switch (pick(0, 4)) {
    case 0:
      bytes.resize(pick(0, bytes.size()));
      break;
    case 1:
      bytes[at] = static_cast<unsigned char>(pick(0, 255));
      break;
    case 2: {
      // Half the values are at most 64 and so likely to pass for a real length; the others come
      // from the whole 32-bit range. The low byte is written first, so 0x0102 becomes 02 01 00 00.
      const std::uint32_t v = static_cast<std::uint32_t>(pick(0, 1) ? pick(0, 64) : pick(0, 0xFFFFFFFFu));
      for (int k = 0; k < 4; ++k)
        bytes[at + k] = static_cast<unsigned char>(v >> (8 * k));
      break;
    }
    case 3:
      bytes[at] = 0xFF, bytes[at + 1] = 0xFF;  // a count of 65535
      break;
    default: {
      const std::size_t n = pick(1, std::min<std::size_t>(200, bytes.size() - at));
      // The stretch is copied out first, because a vector must not be given a range of its own
      // elements to insert.
      const Bytes stretch(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                          bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
      bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(pick(0, bytes.size())), stretch.begin(), stretch.end());
    }
    }
  }
  return bytes;
}

TEST(BulkListsTest, GeneratedFilesReadAsTheOracleReadsThem)
{
  std::mt19937 rng(20261219);
  for (int i = 0; i < 300; ++i) {
    const Bytes bytes = scene3ds::Write3ds(RandomScene(rng), "Obj");
    ExpectSameAsOracle(bytes, "whole file " + std::to_string(i));
    const Outcome whole = Bulk(bytes);
    // Agreement alone would also hold if both readers refused the file, so success is required
    // separately.
    EXPECT_TRUE(whole.ok) << i;
  }
}

TEST(BulkListsTest, DamagedFilesReadAsTheOracleReadsThem)
{
  std::mt19937 rng(7);
  int failed = 0;
  for (int i = 0; i < 3000; ++i) {
    const Bytes bytes = Damage(scene3ds::Write3ds(RandomScene(rng), "Obj"), rng);
    ExpectSameAsOracle(bytes, "damaged file " + std::to_string(i));
    // Stops at the first file that differs; otherwise one fault could be reported for thousands of
    // files.
    if (HasFatalFailure() || HasNonfatalFailure())
      return;
    failed += Bulk(bytes).ok ? 0 : 1;
  }
  // The damage reaches the faults, not only bytes that nothing reads.
  EXPECT_GT(failed, 300);
}

TEST(BulkListsTest, ListsAtEveryCutReadAsTheOracleReadsThem)
{
  // One small mesh with UVs and two groups, cut at every length: every list and
  // group ends short at some cut.
  Simple3dsScene scene;
  scene.materials.resize(2);
  scene.materials[0].name = "A";
  scene.materials[1].name = "B";
  scene.meshes.resize(1);
  Simple3dsMesh& mesh = scene.meshes[0];
  for (int i = 0; i < 25; ++i) {
    mesh.vertices.push_back({float(i), float(i) * 0.5f, -float(i)});
    mesh.uvs.push_back({float(i) / 25, 1.0f});
  }
  // The last face uses vertices 22, 23 and 24, the end of the 25. Faces 0, 3, 6 and so on have no
  // material, while 1, 2, 4, 5 use materials 1, 0, 0, 1, so neither group's faces are one unbroken
  // run.
  for (int i = 0; i < 23; ++i)
    mesh.faces.push_back({std::uint16_t(i), std::uint16_t(i + 1), std::uint16_t(i + 2), 7,
                          std::uint16_t(i % 3 == 0 ? Simple3dsNoMaterial : i % 2)});
  const Bytes bytes = scene3ds::Write3ds(scene, "Obj");
  // Both ends are included: cut 0 is an empty file and the last cut is the whole one.
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut)
    ExpectSameAsOracle(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)),
                       "cut at " + std::to_string(cut));
}

}  // namespace
