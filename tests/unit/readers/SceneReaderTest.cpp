// The 3DS scene reader: chunk walk, materials, meshes, material groups, trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include "ReaderTestSupport.h"
#include "simple3ds.h"

using namespace readers_test;

namespace {

// Builds 3DS data in memory chunk by chunk, gives it to the scene reader, and checks the returned
// bool, the scene and the text written to standard output. The builders nest: Material and Object
// give entries that File wraps in a data chunk and a top chunk, while tests that need exact
// offsets or a fault at the end of the data lay out a bare 0x3D3D chunk instead. Load swaps the
// buffer of std::cout for the length of one call, so the trace is copied out before its guard
// ends.
bool Load(Simple3dsScene& scene, const Bytes& bytes, std::string* trace = nullptr)
{
  CaptureStdout capture;
  const bool ok = Simple3ds::LoadSceneFromMemory(scene, bytes);
  if (trace)
    *trace = capture.Text();
  return ok;
}

// The name goes first as a 0xA000 sub-chunk and the extra chunks follow it unchanged.
// Material("M") is 14 bytes: 6 for the outer header, 6 for the name's header, 2 for the text with
// its zero byte.
Bytes Material(const std::string& name, std::initializer_list<Bytes> more = {})
{
  Bytes body = Chunk(0xA000, {Str(name)});
  for (const Bytes& b : more)
    body.insert(body.end(), b.begin(), b.end());
  return Chunk(0xAFFF, {body});
}

// The name is bare text right after the 0x4000 header, not a chunk of its own. With no parts the
// 0x4100 chunk is still written, as a header of length 6.
Bytes Object(const std::string& name, std::initializer_list<Bytes> meshParts)
{
  return Chunk(0x4000, {Str(name), Chunk(0x4100, {Cat(meshParts)})});
}

Bytes File(std::initializer_list<Bytes> mdata)
{
  return Chunk(0x4D4D, {Chunk(0x0002, {U32(3)}), Chunk(0x3D3D, {Cat(mdata)})});
}

const Bytes kTriangle = Chunk(0x4110, {Vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 2.5f}})});

TEST(SceneReaderTest, DataThatIsNoSceneGivesAnEmptySceneAndTrue)
{
  // In order: no bytes, too few for a 6-byte header, an unknown top id, and a top chunk whose
  // length of 5 is smaller than its own header.
  for (const Bytes& bytes : {Bytes{}, Bytes{0x4D}, Chunk(0x1234, {U32(0)}), Cat({U16(0x4D4D), U32(5)})}) {
    Simple3dsScene scene;
    EXPECT_TRUE(Load(scene, bytes));
    EXPECT_TRUE(scene.meshes.empty());
    EXPECT_TRUE(scene.materials.empty());
  }
}

TEST(SceneReaderTest, OnlyTheDataChunkOfTheTopChunkIsWalkedAndEveryHeaderTraced)
{
  const Bytes mesh = Object("skipped", {kTriangle});
  const Bytes bytes = Chunk(0x4D4D, {Chunk(0x0002, {U32(3)}), Chunk(0x3D3D, {Chunk(0x3D3E, {U32(3)})}),
                                     Chunk(0xB000, {mesh})});
  Simple3dsScene scene;
  std::string trace;
  ASSERT_TRUE(Load(scene, bytes, &trace));
  EXPECT_TRUE(scene.meshes.empty());  // the mesh inside the key frames is never read
  // Sizes are traced in decimal and then in hex, header included: the version chunk is 6 + 4 = 10
  // (a), the data chunk 6 + 10 = 16 (10). Comparing the full text also shows that the object
  // inside 0xB000 leaves no line.
  const std::string expected = "Chunk ID: 4d4d (CHUNK_M3DMAGIC)\nChunk size: " + std::to_string(bytes.size()) + "(" +
                               [&] {
                                 std::ostringstream hex;
                                 hex << std::hex << bytes.size();
                                 return hex.str();
                               }() +
                               ")\n"
                               "Chunk ID: 2 (CHUNK_M3D_VERSION)\nChunk size: 10(a)\n"
                               "Chunk ID: 3d3d (CHUNK_MDATA)\nChunk size: 16(10)\n"
                               "Chunk ID: 3d3e (CHUNK_MESH_VERSION)\nChunk size: 10(a)\n"
                               "Chunk ID: b000 (CHUNK_KFDATA)\nChunk size: " +
                               std::to_string(mesh.size() + 6) + "(" + [&] {
                                 std::ostringstream hex;
                                 hex << std::hex << mesh.size() + 6;
                                 return hex.str();
                               }() + ")\n";
  EXPECT_EQ(trace, expected);
}

TEST(SceneReaderTest, AFileMayStartWithTheDataChunkItself)
{
  const Bytes mdata = Cat({Material("M"), Object("o", {kTriangle})});
  Simple3dsScene wrapped, bare;
  ASSERT_TRUE(Load(wrapped, File({mdata})));
  ASSERT_TRUE(Load(bare, Chunk(0x3D3D, {mdata})));
  ASSERT_EQ(bare.meshes.size(), 1u);
  ASSERT_EQ(bare.materials.size(), 1u);
  EXPECT_EQ(bare.materials[0].name, wrapped.materials[0].name);
  EXPECT_EQ(bare.meshes[0].vertices.size(), wrapped.meshes[0].vertices.size());
}

TEST(SceneReaderTest, MaterialFieldsAndTheirRules)
{
  const Bytes red24 = Chunk(0x0011, {U8(255), U8(0), U8(0)});
  const Bytes blueLinear24 = Chunk(0x0012, {U8(0), U8(0), U8(255)});
  const Bytes texmap = Chunk(0xA200, {Chunk(0x0030, {U16(40)}), Chunk(0xA300, {Str("orto.jpg")}),
                                      Chunk(0xA354, {F32(2.0f)}), Chunk(0xA356, {F32(3.0f)}),
                                      Chunk(0xA35C, {F32(0.5f)})});
  // The byte colours come in both orders, so that a rule of rank (linear before plain) can be told
  // from a rule of order (the later of two plain ones).
  const Bytes bytes = File({Material(
      "Stone", {Chunk(0xA010, {red24, blueLinear24}),                                     // linear wins, later
                Chunk(0xA020, {blueLinear24, red24}),                                     // linear wins, earlier
                Chunk(0xA030, {Chunk(0x0010, {F32(0.1f), F32(0.2f), F32(0.3f)}),          // float, then
                               Chunk(0x0010, {F32(0.4f), F32(0.5f), F32(0.6f)})}),        // the later plain one
                Chunk(0xA041, {Chunk(0x0030, {U16(50)})}), Chunk(0xA050, {Chunk(0x0031, {F32(0.25f)})}),
                Chunk(0xA052, {Chunk(0x0031, {F32(0.9f)}), Chunk(0x0030, {U16(10)})}),  // the last wins
                Chunk(0xA040, {Chunk(0x0030, {U16(77)})}),  // plain shininess is not read
                Chunk(0xA080, {}), texmap})});
  Simple3dsScene scene;
  std::string trace;
  ASSERT_TRUE(Load(scene, bytes, &trace));
  ASSERT_EQ(scene.materials.size(), 1u);
  const Simple3dsMaterial& m = scene.materials[0];
  EXPECT_EQ(m.name, "Stone");
  EXPECT_EQ(m.ambient.r, 0.0f);
  EXPECT_EQ(m.ambient.b, 1.0f);
  EXPECT_EQ(m.diffuse.r, 0.0f);
  EXPECT_EQ(m.diffuse.b, 1.0f);
  EXPECT_EQ(m.specular.r, 0.4f);
  EXPECT_EQ(m.specular.b, 0.6f);
  // A 0x0030 percentage is a whole number divided by 100, so 50 gives 0.5, while a 0x0031 value is
  // already a fraction and is kept as it is.
  EXPECT_EQ(m.shininess, 0.5f);
  EXPECT_EQ(m.transparency, 0.25f);
  EXPECT_EQ(m.xpfall, 0.1f);
  // The 0xA080 chunk has no data; being there is what sets the flag.
  EXPECT_TRUE(m.selfIllum);
  EXPECT_EQ(m.texture.name, "orto.jpg");
  EXPECT_EQ(m.texture.percent, 0.4f);
  EXPECT_EQ(m.texture.uScale, 2.0f);
  EXPECT_EQ(m.texture.vScale, 3.0f);
  EXPECT_EQ(m.texture.angle, 0.5f);
  EXPECT_NE(trace.find("\nMaterial name:  Stone\n"), std::string::npos);
  EXPECT_NE(trace.find("\nAmbient color: 0, 0, 1\n"), std::string::npos);
  EXPECT_NE(trace.find("\nSpecular color: 0.4, 0.5, 0.6\n"), std::string::npos);
}

TEST(SceneReaderTest, AnEmptyMaterialEntryStillAddsAMaterialWithStartValues)
{
  Simple3dsScene scene;
  ASSERT_TRUE(Load(scene, File({Chunk(0xAFFF, {}), Chunk(0xAFFF, {Chunk(0xA010, {})})})));
  ASSERT_EQ(scene.materials.size(), 2u);
  EXPECT_EQ(scene.materials[0].name, "");
  EXPECT_EQ(scene.materials[1].ambient.r, 0.0f);
  EXPECT_FALSE(scene.materials[1].selfIllum);
}

TEST(SceneReaderTest, MeshListsAndMaterialGroups)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // With Roof at index 0, Wall at 1 and Roof again at 2, face 0 must get 2 and face 1 gets 1,
  // while face 2 is named by no group and keeps the no-material value. The smoothing chunk checks
  // that a skipped sibling does not end the walk before the second group.
  const Bytes bytes = File({
      Material("Roof"), Material("Wall"), Material("Roof"),  // a group names the last of two
      Object("house", {Chunk(0x4110, {Vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {nan, 0, 1}})}),
                       Chunk(0x4140, {U16(2), F32(0.5f), F32(0.25f), F32(1), F32(1)}),
                       Chunk(0x4120, {Faces({{0, 1, 2, 7}, {0, 2, 3, 0}, {9, 9, 9, 1}}),
                                      Chunk(0x4130, {Str("Roof"), U16List({0})}),
                                      Chunk(0x4150, {U32(0)}),  // smoothing groups: skipped
                                      Chunk(0x4130, {Str("Wall"), U16List({1})})}),
                       Chunk(0x4160, {F32(1)})}),
  });
  Simple3dsScene scene;
  std::string trace;
  ASSERT_TRUE(Load(scene, bytes, &trace));
  ASSERT_EQ(scene.meshes.size(), 1u);
  const Simple3dsMesh& mesh = scene.meshes[0];
  ASSERT_EQ(mesh.vertices.size(), 4u);
  EXPECT_EQ(mesh.vertices[2].y, 1.0f);
  EXPECT_TRUE(std::isnan(mesh.vertices[3].x));  // kept as read; users check it
  ASSERT_EQ(mesh.uvs.size(), 2u);
  EXPECT_EQ(mesh.uvs[0].v, 0.25f);
  ASSERT_EQ(mesh.faces.size(), 3u);
  EXPECT_EQ(mesh.faces[0].flags, 7);
  EXPECT_EQ(mesh.faces[0].material, 2);
  EXPECT_EQ(mesh.faces[1].material, 1);
  EXPECT_EQ(mesh.faces[2].material, Simple3dsNoMaterial);
  EXPECT_EQ(mesh.faces[2].a, 9);  // indices are kept as read
  EXPECT_NE(trace.find("Named object name: house\n"), std::string::npos);
  EXPECT_NE(trace.find("\nMesh[0]:\n- nVertices: 4\n- nFaces: 3\n"), std::string::npos);
  EXPECT_NE(trace.find("\n0 1 2 7\n"), std::string::npos);
  EXPECT_NE(trace.find("\n0.5 0.25\n"), std::string::npos);
}

TEST(SceneReaderTest, OnlyTheFirstTwentyItemsOfAListAreTraced)
{
  std::vector<std::initializer_list<float>> rows;
  Bytes points = U16(25);
  for (int i = 0; i < 25; ++i)
    points = Cat({points, F32(float(i) + 1000.0f), F32(0), F32(0)});
  Simple3dsScene scene;
  std::string trace;
  ASSERT_TRUE(Load(scene, File({Object("o", {Chunk(0x4110, {points})})}), &trace));
  ASSERT_EQ(scene.meshes[0].vertices.size(), 25u);
  int traced = 0;
  // The x values 1000 to 1024 make each point's line unique, and the line breaks around the
  // pattern keep it from matching part of another line.
  for (int i = 0; i < 25; ++i)
    traced += trace.find("\n" + std::to_string(1000 + i) + " 0 0\n") != std::string::npos;
  EXPECT_EQ(traced, 20);
  EXPECT_EQ(trace.find("\n1020 0 0\n"), std::string::npos);
}

TEST(SceneReaderTest, AMeshChunkWithoutChildrenAddsAnEmptyMesh)
{
  Simple3dsScene scene;
  std::string trace;
  ASSERT_TRUE(Load(scene, File({Object("o", {}), Object("p", {})}), &trace));
  EXPECT_EQ(scene.meshes.size(), 2u);
  EXPECT_NE(trace.find("Mesh[1]:\n- nVertices: 0\n- nFaces: 0\n"), std::string::npos);
}

TEST(SceneReaderTest, ALoadAppendsToTheCallersScene)
{
  Simple3dsScene scene;
  // The file has no material of its own, so the group can only resolve by finding this one. Index
  // 0 in the face shows that the caller's entries keep their places.
  scene.materials.resize(1);
  scene.materials[0].name = "Old";
  const Bytes bytes = File({Object("o", {kTriangle, Chunk(0x4120, {Faces({{0, 1, 2, 0}}),
                                                                   Chunk(0x4130, {Str("Old"), U16List({0})})})})});
  ASSERT_TRUE(Load(scene, bytes));
  ASSERT_EQ(scene.meshes.size(), 1u);
  EXPECT_EQ(scene.meshes[0].faces[0].material, 0);
}

// Faults: the handler fails, the material or mesh being built is dropped, and the
// load is false; what came before stays.
TEST(SceneReaderTest, MalformedDataFailsAndKeepsWhatCameBefore)
{
  // One material and one mesh lie on either side of the fault, so the counts tell where reading
  // stopped: 2 and 2 with the fault last, 1 and 1 with it in the middle.
  const Bytes before = Cat({Material("A"), Object("first", {kTriangle})});
  const Bytes after = Cat({Material("B"), Object("after", {kTriangle})});
  // The cases cover an unresolved name, index 1 where a single face allows only 0, and data that
  // ends early. The cut point list claims 2 points, or 24 bytes, and holds 16; the cut face list
  // needs 8 words and holds 5.
  const struct {
    const char* what;
    Bytes bad;
  } cases[] = {
      {"group before its material",
       Object("o", {kTriangle, Chunk(0x4120, {Faces({{0, 1, 2, 0}}), Chunk(0x4130, {Str("Later"), U16List({0})})})})},
      {"face index equal to the face count",
       Object("o", {kTriangle, Chunk(0x4120, {Faces({{0, 1, 2, 0}}), Chunk(0x4130, {Str("A"), U16List({1})})})})},
      {"group text without its zero byte",
       Object("o", {kTriangle, Chunk(0x4120, {Faces({{0, 1, 2, 0}}), Chunk(0x4130, {Bytes{'A'}})})})},
      {"point list cut short", Object("o", {Chunk(0x4110, {U16(2), F32(1), F32(2), F32(3), F32(4)})})},
      {"face list cut short", Object("o", {Chunk(0x4120, {U16(2), U16(0), U16(1), U16(2), U16(0), U16(1)})})},
      {"colour cut short", Chunk(0xAFFF, {Chunk(0xA010, {Chunk(0x0011, {U8(1)})})})},
      {"percentage cut short", Chunk(0xAFFF, {Chunk(0xA041, {Chunk(0x0030, {U8(1)})})})},
  };
  for (const auto& c : cases) {
    // The faulty chunk runs to the end of the data, so the reads that fail are
    // those of the data's end, not of a neighbour.
    const Bytes bytes = Cat({Chunk(0x3D3D, {before, after, c.bad})});
    Simple3dsScene scene;
    EXPECT_FALSE(Load(scene, bytes)) << c.what;
    EXPECT_EQ(scene.materials.size(), 2u) << c.what;
    EXPECT_EQ(scene.meshes.size(), 2u) << c.what;
  }
  // A fault in the middle: nothing after it is read.
  Simple3dsScene scene;
  EXPECT_FALSE(Load(scene, Chunk(0x3D3D, {before, cases[0].bad, after})));
  EXPECT_EQ(scene.materials.size(), 1u);
  EXPECT_EQ(scene.meshes.size(), 1u);
}

TEST(SceneReaderTest, AMaterialBeyondWhatAFaceCanNameFailsItsGroup)
{
  // 0xFFFF means "no material", so index 65534 is the last that a face can hold.
  Bytes materials;
  const Bytes m = Material("m");
  for (int i = 0; i < 65534; ++i)
    materials.insert(materials.end(), m.begin(), m.end());
  materials = Cat({materials, Material("last")});
  const Bytes lastOfM = Cat({materials, Object("o", {kTriangle, Chunk(0x4120, {Faces({{0, 1, 2, 0}}),
                                                                              Chunk(0x4130, {Str("last"), U16List({0})})})})});
  Simple3dsScene scene;
  ASSERT_TRUE(Load(scene, Chunk(0x3D3D, {lastOfM})));
  EXPECT_EQ(scene.meshes[0].faces[0].material, 65534);

  // One more material lands on index 65535, which is the no-material value itself. The group fails
  // instead of storing it, so the mesh is dropped while the 65536 materials read before it stay.
  const Bytes beyond = Cat({materials, Material("far"), Object("o", {kTriangle, Chunk(0x4120, {Faces({{0, 1, 2, 0}}),
                                                                                   Chunk(0x4130, {Str("far"), U16List({0})})})})});
  Simple3dsScene tooMany;
  EXPECT_FALSE(Load(tooMany, Chunk(0x3D3D, {beyond})));
  EXPECT_EQ(tooMany.materials.size(), 65536u);
  EXPECT_TRUE(tooMany.meshes.empty());
}

TEST(SceneReaderTest, AHeaderThatCannotBeReadEndsItsParentsWalkQuietly)
{
  // A length of 5 cannot cover the 6-byte header, and stepping on by it would land inside that
  // header, so "B" is not reached. The load still returns true, unlike for a fault in a chunk's
  // own data.
  const Bytes lengthFive = Cat({U16(0xAFFF), U32(5), Bytes{0, 0, 0, 0, 0, 0}});
  Simple3dsScene scene;
  ASSERT_TRUE(Load(scene, Chunk(0x3D3D, {Material("A"), lengthFive, Material("B")})));
  ASSERT_EQ(scene.materials.size(), 1u);
  EXPECT_EQ(scene.materials[0].name, "A");

  // A length that would pass 4 GiB cannot be read either.
  Simple3dsScene far;
  // The second header starts at byte 20 (6 for the parent, 14 for "A"). Adding 0xFFFFFFF0 passes
  // 2^32 by 4, so a 32-bit sum would wrap to offset 4 and walk the same bytes again.
  ASSERT_TRUE(Load(far, Chunk(0x3D3D, {Material("A"), Cat({U16(0xAFFF), U32(0xFFFFFFF0u)}), Material("B")})));
  EXPECT_EQ(far.materials.size(), 1u);
}

TEST(SceneReaderTest, ListsThatOverlapEndTheLoadInsteadOfExhaustingMemory)
{
  // Each point list claims 65535 vertices in an 8-byte chunk and reads them from
  // the bytes that follow; two thousand of them would hold 1.5 billion vertices.
  Bytes mesh;
  // The length of 8 covers the header and the count alone, so the walk meets the next point list 8
  // bytes on, in the bytes that this one also reads as vertices.
  for (int i = 0; i < 2000; ++i)
    mesh = Cat({mesh, U16(0x4110), U32(8), U16(0xFFFF)});
  // The last list needs 65535 * 12 = 786,420 bytes after it. The zero tail supplies them, so the
  // load cannot fail for lack of data, and the failure has to come from a limit.
  mesh.resize(mesh.size() + 1000000, 0);
  Simple3dsScene scene;
  EXPECT_FALSE(Load(scene, Chunk(0x3D3D, {Chunk(0x4000, {Str("o"), Chunk(0x4100, {mesh})})})));
  EXPECT_TRUE(scene.meshes.empty());
}

// Chunks may run past their parents, so one header can be walked over and over:
// every walk of a colour below reaches all the headers that follow it.
TEST(SceneReaderTest, ChunksThatOverlapEndTheLoadInLinearTimeAndTrace)
{
  const int n = 4000;
  const std::size_t size = 6 + 12 * std::size_t(n);
  Bytes data;
  for (int i = 0; i < n; ++i) {
    // The colour header of entry i follows the outer header, i entries of 12 bytes and its own
    // material header. For entry 0 that is byte 12, so its length is 48006 - 12 = 47994, up to the
    // end of the data.
    const std::size_t colourAt = 6 + 12 * std::size_t(i) + 6;
    data = Cat({data, U16(0xAFFF), U32(12), U16(0xA010), U32(static_cast<std::uint32_t>(size - colourAt))});
  }
  const Bytes bytes = Cat({U16(0x3D3D), U32(static_cast<std::uint32_t>(size)), data});
  Simple3dsScene scene;
  std::string trace;
  // The load is ended by the limit on work, not by the data running out. The bound on the trace
  // grows with the input: 30 * 48006 is about 1.4 million characters.
  EXPECT_FALSE(Load(scene, bytes, &trace));
  // Without a bound: 8 million headers walked and 400 MB of trace.
  EXPECT_LT(trace.size(), 30 * bytes.size());

  // The same number of empty chunks one after the other is a well-formed file.
  Bytes empty;
  for (int i = 0; i < n; ++i)
    empty = Cat({empty, U16(0xAFFF), U32(6)});
  Simple3dsScene materials;
  EXPECT_TRUE(Load(materials, Chunk(0x3D3D, {empty})));
  EXPECT_EQ(materials.materials.size(), std::size_t(n));
}

TEST(SceneReaderTest, ATextReadOverAndOverEndsTheLoad)
{
  // Each data chunk's material entry runs to the end of the file, so each reads
  // the one long name at the end again.
  const int n = 100;
  const std::string name(60000, 'x');
  // Outer header, n entries of 12 bytes, and the name chunk with its zero byte: 6 + 1200 + 6 +
  // 60001 = 61213.
  const std::size_t size = 6 + 12 * std::size_t(n) + 6 + name.size() + 1;
  Bytes data;
  for (int i = 0; i < n; ++i) {
    const std::size_t entryAt = 6 + 12 * std::size_t(i) + 6;
    data = Cat({data, U16(0x3D3D), U32(12), U16(0xAFFF), U32(static_cast<std::uint32_t>(size - entryAt))});
  }
  const Bytes bytes = Cat({U16(0x4D4D), U32(static_cast<std::uint32_t>(size)), data, Chunk(0xA000, {Str(name)})});
  ASSERT_EQ(bytes.size(), size);
  Simple3dsScene scene;
  std::string trace;
  EXPECT_FALSE(Load(scene, bytes, &trace));
  EXPECT_LT(trace.size(), 10 * bytes.size());  // without a bound: 100 times
}

TEST(SceneReaderTest, FaceIndicesOfMaterialGroupsCountAgainstTheItemBudget)
{
  // A full face list, then 9-byte groups that each list 65,534 faces from the
  // bytes that follow (all of them valid indices).
  Bytes groups;
  // The 9 bytes are the header, a name of just its zero byte, and the count 0xFFFE, so the next
  // group begins where this one's indices are read.
  for (int i = 0; i < 2000; ++i)
    groups = Cat({groups, U16(0x4130), U32(9), U8(0), U16(0xFFFE)});
  groups.resize(groups.size() + 2 * 65534, 0);
  // With 65535 faces of 8 zero bytes each, indices up to 65534 are valid and the groups cannot
  // fail on a bad index.
  Bytes faces = U16(0xFFFF);
  faces.resize(2 + 8 * std::size_t(0xFFFF), 0);
  const Bytes faceArray = Cat({U16(0x4120), U32(static_cast<std::uint32_t>(6 + faces.size() + groups.size())), faces,
                               groups});
  // The material entry without a name is there for the groups, whose name is empty too; without it
  // the first group would fail on its name and not on the budget.
  const Bytes bytes = Chunk(0x3D3D, {Chunk(0xAFFF, {}), Chunk(0x4000, {Str("o"), Chunk(0x4100, {faceArray})})});
  Simple3dsScene scene;
  EXPECT_FALSE(Load(scene, bytes));
  EXPECT_TRUE(scene.meshes.empty());

  // A face may be named by several groups of a well-formed file, the last one wins.
  Bytes named;
  // Names alternate from A at 0 to B at 99 and both faces are in each list, so face 1 ends with B,
  // index 1. These 200 indices stay within the budget.
  for (int i = 0; i < 100; ++i)
    named = Cat({named, Chunk(0x4130, {Str(i % 2 ? "B" : "A"), U16List({0, 1})})});
  const Bytes many = Chunk(0x3D3D, {Material("A"), Material("B"),
                                    Object("o", {kTriangle, Chunk(0x4120, {Faces({{0, 1, 2, 0}, {2, 1, 0, 0}}), named})})});
  Simple3dsScene ok;
  ASSERT_TRUE(Load(ok, many));
  EXPECT_EQ(ok.meshes[0].faces[1].material, 1);
}

TEST(SceneReaderTest, AListMayReadPastItsChunkIntoTheFollowingBytes)
{
  // The chunk says 8 bytes, the list 2 vertices: they are read from what follows.
  const Bytes points = Cat({U16(0x4110), U32(8), U16(2), F32(1), F32(2), F32(3), F32(4), F32(5), F32(6)});
  Simple3dsScene scene;
  Load(scene, Chunk(0x3D3D, {Chunk(0x4000, {Str("o"), Chunk(0x4100, {points})})}));
  ASSERT_EQ(scene.meshes.size(), 1u);
  ASSERT_EQ(scene.meshes[0].vertices.size(), 2u);
  EXPECT_EQ(scene.meshes[0].vertices[1].z, 6.0f);
}

TEST(SceneReaderTest, LoadingFromAFileGivesTheSameScene)
{
  const Bytes bytes = File({Material("M"), Object("o", {kTriangle})});
  TempFile file(bytes, "model.3ds");
  Simple3dsScene scene;
  std::string trace;
  {
    CaptureStdout capture;
    ASSERT_TRUE(Simple3ds::LoadSceneFromFile(scene, file.Path().c_str()));
    trace = capture.Text();
  }
  ASSERT_EQ(scene.meshes.size(), 1u);
  EXPECT_EQ(scene.meshes[0].vertices[2].z, 2.5f);
  EXPECT_EQ(scene.materials[0].name, "M");
  // rfind with position 0 tests for a prefix: the path line comes before the chunk trace.
  EXPECT_EQ(trace.rfind("File name: " + file.Path() + "\n", 0), 0u);

  Simple3dsScene none;
  CaptureStdout capture;
  EXPECT_FALSE(Simple3ds::LoadSceneFromFile(none, "/nonexistent/model.3ds"));
  // The message is the whole output, so no "File name" line is written for a file that cannot be
  // opened.
  EXPECT_EQ(capture.Text(), "Could not open: /nonexistent/model.3ds\n");
}

TEST(SceneReaderTest, VerticesCompareExactly)
{
  EXPECT_TRUE((Simple3dsVertex{1, 2, 3} == Simple3dsVertex{1, 2, 3}));
  // 3.0000005 is two float steps above 3, so even a small tolerance would call these equal.
  EXPECT_FALSE((Simple3dsVertex{1, 2, 3} == Simple3dsVertex{1, 2, 3.0000005f}));
  // The two zeros differ in their sign bit, so a comparison of raw bytes would fail here.
  EXPECT_TRUE((Simple3dsVertex{0.0f, 0, 0} == Simple3dsVertex{-0.0f, 0, 0}));
}

}  // namespace
