// The 3D script of scenes built in memory: smooth edges, the pairing of edges
// that more than two faces share, the faces that are left out, the material
// and texture names, and numbers that are not finite.
#include <cmath>
#include <limits>
#include "GdlTestHost.h"
#include "NumText.h"

using namespace gdl_test;

namespace {

Simple3dsFace Face(std::uint16_t a, std::uint16_t b, std::uint16_t c,
                   std::uint16_t material = Simple3dsNoMaterial)
{
  Simple3dsFace face;
  face.a = a;
  face.b = b;
  face.c = c;
  face.material = material;
  return face;
}

Simple3dsScene OneMesh(std::vector<Simple3dsVertex> vertices, std::vector<Simple3dsFace> faces)
{
  Simple3dsScene scene;
  scene.meshes.emplace_back();
  scene.meshes.back().vertices = std::move(vertices);
  scene.meshes.back().faces = std::move(faces);
  return scene;
}

// Two triangles on the edge from (0, 0, 0) to (1, 0, 0): one flat, the other
// turned about that edge by `degrees`; both run along the edge in opposite
// directions.
Simple3dsScene Fold(double degrees)
{
  const double r = degrees * 3.141592653589793 / 180.0;
  return OneMesh({{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}, {0.5f, float(-std::cos(r)), float(std::sin(r))}},
                 {Face(0, 1, 2), Face(1, 0, 3)});
}

std::size_t Count(const std::string& text, const std::string& what)
{
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

class Script3DTest : public GdlHostTest {};

TEST_F(Script3DTest, TheSharedEdgeIsSmoothBelowTheSmoothingAngle)
{
  const struct {
    const char* what;
    Simple3dsScene scene;
    int status;
  } cases[] = {
      {"flat", Fold(0), 2},
      {"30 degrees", Fold(30), 2},
      {"44 degrees", Fold(44), 2},
      {"46 degrees", Fold(46), 0},
      {"90 degrees", Fold(90), 0},
      // The rounded normals of these coplanar faces have a dot product just above 1.
      {"coplanar in a tilted plane",
       OneMesh({{1.0f, 4.5f, 1.625f}, {0.5f, 2.0f, 0.75f}, {0.75f, 3.75f, 1.3125f}, {3.5f, 3.75f, 2.6875f}},
               {Face(0, 1, 2), Face(1, 0, 3)}),
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> edges = RowsOf(Script3D(c.scene), "EDGE ");
    ASSERT_EQ(edges.size(), 5u);
    EXPECT_EQ(edges[0], StrFormat("EDGE 1,2,-1,-1,%d", c.status));
    for (std::size_t i = 1; i < edges.size(); ++i)
      EXPECT_EQ(edges[i].back(), '0') << edges[i];
  }
}

// Lengths are rounded to single precision, so a fold of exactly 45 degrees
// (corner (0.5, -1, 1)) computes just below 45 degrees: the edge is smooth.
TEST_F(Script3DTest, AnExactFortyFiveDegreeFoldComputesAsSmooth)
{
  Simple3dsScene scene = OneMesh({{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}, {0.5f, -1, 1}}, {Face(0, 1, 2), Face(1, 0, 3)});
  EXPECT_EQ(RowsOf(Script3D(scene), "EDGE ")[0], "EDGE 1,2,-1,-1,2");
  // A smaller smoothing angle makes it sharp.
  EXPECT_EQ(RowsOf(Script3D(scene, 30), "EDGE ")[0], "EDGE 1,2,-1,-1,0");
}

// A corner of a triangle on the edge from vertex 0 at (0, 0, 0) to vertex 1
// at (1, 0, 0), at `degrees` about that edge from the y axis. A triangle
// (0, 1, corner) then has its normal at degrees + 90, a triangle (1, 0, corner)
// at degrees - 90.
Simple3dsVertex Around(double degrees)
{
  const double r = degrees * 3.141592653589793 / 180.0;
  return {0.5f, float(std::cos(r)), float(std::sin(r))};
}

// Edges that more than one record holds are paired anew: each face of the
// smaller side (the negative one when both are equal) meets the face of the
// other side nearest to it in angle, the first of equal ones.
TEST_F(Script3DTest, EdgesOfMoreThanTwoFacesOrOfOneWindingArePairedAnew)
{
  const struct {
    const char* what;
    std::vector<Simple3dsVertex> vertices;
    std::vector<Simple3dsFace> faces;
    std::vector<std::string> sharedEdges;  // the EDGE rows of the edge (0, 1), in creation order
    std::vector<std::string> polygons;
  } cases[] = {
      {"two faces that run the same way: each keeps a record of its own, in swapped order",
       {{0, 0, 0}, {1, 0, 0}, Around(0), Around(180)},
       {Face(0, 1, 2), Face(0, 1, 3)},
       {"EDGE 1,2,-1,-1,0", "EDGE 1,2,-1,-1,0"},
       {"PGON 3,1,0,4,2,-3", "PGON 3,2,0,1,5,-6"}},
      {"a third face is paired with the face nearest to it",
       {{0, 0, 0}, {1, 0, 0}, Around(0), Around(150), Around(170)},
       {Face(0, 1, 2), Face(1, 0, 3), Face(1, 0, 4)},
       {"EDGE 1,2,-1,-1,2", "EDGE 1,2,-1,-1,0"},
       {"PGON 3,1,0,1,2,-3", "PGON 3,2,0,-6,4,-5", "PGON 3,3,0,-1,7,-8"}},
      {"two pairs: the negative side chooses",
       {{0, 0, 0}, {1, 0, 0}, Around(0), Around(185), Around(10), Around(150)},
       {Face(0, 1, 2), Face(1, 0, 3), Face(0, 1, 4), Face(1, 0, 5)},
       {"EDGE 1,2,-1,-1,2", "EDGE 1,2,-1,-1,2"},
       {"PGON 3,1,0,1,2,-3", "PGON 3,2,0,-6,4,-5", "PGON 3,3,0,6,7,-8", "PGON 3,4,0,-1,9,-10"}},
      {"of two faces at equal angles the first one wins",
       {{0, 0, 0}, {1, 0, 0}, Around(0), {0.5f, -0.8660254f, 0.5f}, {0.5f, -0.8660254f, -0.5f}},
       {Face(0, 1, 2), Face(1, 0, 3), Face(1, 0, 4)},
       {"EDGE 1,2,-1,-1,2", "EDGE 1,2,-1,-1,0"},
       {"PGON 3,1,0,1,2,-3", "PGON 3,2,0,-1,4,-5", "PGON 3,3,0,-6,7,-8"}},
      {"a face that two records hold takes the last one on its descending edge",
       {{0, 0, 0}, {1, 0, 0}, Around(0), Around(60), Around(170)},
       {Face(0, 1, 2), Face(0, 1, 3), Face(1, 0, 4)},
       {"EDGE 1,2,-1,-1,2", "EDGE 1,2,-1,-1,0"},
       {"PGON 3,1,0,1,2,-3", "PGON 3,2,0,4,5,-6", "PGON 3,3,0,-4,7,-8"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string script = Script3D(OneMesh(c.vertices, c.faces));
    EXPECT_EQ(RowsOf(script, "EDGE 1,2,"), c.sharedEdges);
    EXPECT_EQ(RowsOf(script, "PGON "), c.polygons);
  }
}

TEST_F(Script3DTest, FacesWithoutAreaOrWithBadCornersAreLeftOutAndCounted)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* what;
    std::vector<Simple3dsVertex> vertices;
    Simple3dsFace face;
    int invalid;
  } cases[] = {
      {"a plain triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, Face(0, 1, 2), 0},
      {"collinear corners", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, Face(0, 1, 2), 1},
      {"one vertex twice", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, Face(0, 0, 1), 1},
      {"two vertices at one place", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, Face(0, 1, 2), 1},
      {"two corners closer than the tolerance", {{0, 0, 0}, {1, 0, 0}, {1e-10f, 0, 0}}, Face(0, 1, 2), 1},
      {"a sliver without area", {{0, 0, 0}, {1, 0, 0}, {0.5f, 1e-13f, 0}}, Face(0, 1, 2), 1},
      {"a corner beyond the vertex list", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, Face(0, 1, 7), 1},
      {"a corner that is not a number", {{0, 0, 0}, {1, 0, 0}, {nan, 1, 0}}, Face(0, 1, 2), 1},
      {"an infinite corner", {{0, 0, 0}, {1, 0, 0}, {0, inf, 0}}, Face(0, 1, 2), 1},
      {"a corner that overflows when scaled", {{0, 0, 0}, {1, 0, 0}, {0, 0, 3e38f}}, Face(0, 1, 2), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string script = Script3D(OneMesh(c.vertices, {c.face}));
    EXPECT_EQ(RowsOf(script, "PGON ").size(), c.invalid == 0 ? 1u : 0u);
    EXPECT_EQ(Rows(script).back(), StrFormat("!! there were %d invalid faces", c.invalid));
    EXPECT_EQ(script.find("nan"), std::string::npos);
    EXPECT_EQ(script.find("inf"), std::string::npos);
  }
}

TEST_F(Script3DTest, AVertexBeyondTheUVListIsMappedToTheOrigin)
{
  Simple3dsScene scene = OneMesh({{0, 0, 0}, {1.5f, 0, 0}, {0, 1, 0}}, {Face(0, 1, 2)});
  scene.meshes[0].uvs = {{0.25f, 0.75f}};
  EXPECT_EQ(RowsOf(Script3D(scene), "TEVE ").size(), 4u + 3u);
  const std::vector<std::string> vertices = RowsOf(Script3D(scene), "TEVE 1.500000");
  ASSERT_EQ(vertices.size(), 1u);
  EXPECT_EQ(vertices[0], "TEVE 1.500000,0.000000,0.000000,0.000000,0.000000");
  EXPECT_EQ(RowsOf(Script3D(scene), "TEVE 0.000000,0.000000,0.000000,0.250000,0.750000").size(), 1u);
}

TEST_F(Script3DTest, ASceneWithoutMaterialsWritesOneBodyPerMesh)
{
  Simple3dsScene scene = OneMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {Face(0, 1, 2)});
  scene.meshes.push_back(scene.meshes[0]);
  const std::vector<std::string> rows = Rows(Script3D(scene));
  const auto at = std::find(rows.begin(), rows.end(), "if bUseInternalMaterial then");
  ASSERT_NE(at, rows.end());
  EXPECT_EQ(std::vector<std::string>(at + 1, at + 4), (std::vector<std::string>{"", "else", "endif"}));
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "material M_"), 2);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "BODY -1"), 2);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "PGON 3,1,0,1,2,-3"), 2);
}

// Names from the file end up inside GDL strings: they must not be able to end
// the string or the row.
TEST_F(Script3DTest, MaterialAndTextureNamesCannotLeaveTheirString)
{
  Simple3dsScene scene = OneMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {Face(0, 1, 2, 0)});
  scene.materials.resize(2);
  scene.materials[0].name = "x\") : OPEN(\"TEXT\", \"f\", \"MODE=WA\") : (\"";
  scene.materials[0].texture.name = "a\"b\r\nc.JPG";
  scene.materials[1].name = "Bad\r\nname\t";
  const std::string script = Script3D(scene);
  const std::vector<std::string> rows = Rows(script);
  auto has = [&](const std::string& row) { return std::find(rows.begin(), rows.end(), row) != rows.end(); };
  EXPECT_TRUE(has("\tDEFINE MATERIAL \"x) : OPEN(TEXT, f, MODE=WA) : (0\" 20,"));
  EXPECT_TRUE(has("\tuMat[1] = ind(MATERIAL, \"x) : OPEN(TEXT, f, MODE=WA) : (0\")"));
  EXPECT_TRUE(has("\tDEFINE TEXTURE \"abc0\" 1, 0.000000, 0.000000, 0, 0.000000"));
  EXPECT_TRUE(has("\t\tIND(TEXTURE, \"abc0\")"));
  EXPECT_TRUE(has("\tDEFINE MATERIAL \"Badname1\" 20,"));
  EXPECT_TRUE(has("\tuMat[2] = ind(MATERIAL, \"Badname1\")"));
  // Every row holds its quotes in pairs, and no row starts with the file's text.
  for (const std::string& row : rows) {
    EXPECT_EQ(std::count(row.begin(), row.end(), '"') % 2, 0) << row;
    EXPECT_NE(row.rfind("name", 0), 0u) << row;
    EXPECT_NE(row.rfind("c", 0), 0u) << row;
  }
  EXPECT_EQ(Count(script, "\r"), 0u);
}

TEST_F(Script3DTest, GeneratedNamesThatWouldCoincideAreMadeUnique)
{
  Simple3dsScene scene = OneMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {Face(0, 1, 2, 11)});
  scene.materials.resize(12);
  for (std::size_t i = 0; i < scene.materials.size(); ++i)
    scene.materials[i].name = "M";
  scene.materials[1].name = "Glass1";
  scene.materials[1].texture.name = "GLASS1.JPG";
  scene.materials[11].name = "Glass";
  scene.materials[11].texture.name = "GLASS.JPG";
  const std::vector<std::string> rows = Rows(Script3D(scene));
  auto has = [&](const std::string& row) { return std::find(rows.begin(), rows.end(), row) != rows.end(); };
  EXPECT_TRUE(has("\tDEFINE MATERIAL \"Glass11\" 20,"));
  EXPECT_TRUE(has("\tDEFINE MATERIAL \"Glass11_11\" 20,"));
  EXPECT_TRUE(has("\tuMat[2] = ind(MATERIAL, \"Glass11\")"));
  EXPECT_TRUE(has("\tuMat[12] = ind(MATERIAL, \"Glass11_11\")"));
  EXPECT_TRUE(has("\tDEFINE TEXTURE \"GLASS11\" 1, 0.000000, 0.000000, 0, 0.000000"));
  EXPECT_TRUE(has("\tDEFINE TEXTURE \"GLASS11_11\" 2, 0.000000, 0.000000, 0, 0.000000"));
  EXPECT_TRUE(has("\t\tIND(TEXTURE, \"GLASS11_11\")"));
  // Names that differ stay as they are.
  EXPECT_TRUE(has("\tDEFINE MATERIAL \"M0\" 20,"));
  EXPECT_TRUE(has("\tDEFINE MATERIAL \"M10\" 20,"));
}

TEST_F(Script3DTest, MaterialNumbersThatAreNotFiniteAreWrittenAsZeroOrLimited)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Simple3dsScene scene = OneMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {Face(0, 1, 2, 0)});
  scene.meshes[0].uvs = {{nan, inf}, {0, 0}, {0, 0}};
  scene.materials.resize(1);
  Simple3dsMaterial& m = scene.materials[0];
  m.name = "N";
  m.ambient = {nan, inf, -inf};
  m.diffuse = {nan, 0, 0};
  m.specular = {inf, 0.5f, 0};
  m.shininess = inf;
  m.transparency = nan;
  m.xpfall = nan;
  m.texture = {"T.JPG", 0, nan, inf, -inf};
  const std::string script = Script3D(scene);
  EXPECT_EQ(script.find("nan"), std::string::npos);
  EXPECT_EQ(script.find("inf"), std::string::npos);
  const std::vector<std::string> rows = Rows(script);
  auto has = [&](const std::string& row) { return std::find(rows.begin(), rows.end(), row) != rows.end(); };
  EXPECT_TRUE(has("\tDEFINE TEXTURE \"T0\" 1, 0.000000, 0.000000, 0, 0.000000"));
  EXPECT_TRUE(has("\t\t0.000000, 1.000000, 0.000000,"));
  EXPECT_TRUE(has("\t\t0.000000, 0.000000, 1.000000, 0.000000,"));
  EXPECT_TRUE(has("\t\t0.000000, 0.000000,"));
  EXPECT_TRUE(has("\t\t1.000000, 0.500000, 0.000000,"));
  EXPECT_TRUE(has("TEVE 0.000000,0.000000,0.000000,0.000000,0.000000"));
}

TEST_F(Script3DTest, DuplicateFaceRemovalKeepsTheFirstOfEveryVertexSet)
{
  Simple3dsScene scene = OneMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                 {Face(0, 1, 2), Face(2, 0, 1), Face(1, 0, 2), Face(0, 0, 1)});
  const std::string kept = Script3D(scene, 45, true);
  EXPECT_EQ(RowsOf(kept, "PGON ").size(), 1u);
  const std::vector<std::string> rows = Rows(kept);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[rows.size() - 2], "!! there were 2 duplicated faces");
  EXPECT_EQ(rows.back(), "!! there were 1 invalid faces");
  // Without removal every valid face is written.
  EXPECT_EQ(RowsOf(Script3D(scene), "PGON ").size(), 3u);
}

// A face whose scaled corners lie near the float maximum has a length beyond
// float's range: it is not rounded to float then, so the normal stays a unit.
TEST_F(Script3DTest, FacesNearTheFloatMaximumGetAUnitNormal)
{
  API_Coord3D v = {3e38, 4e38, 0};
  Normalize(v);
  EXPECT_DOUBLE_EQ(v.x, 0.6);
  EXPECT_DOUBLE_EQ(v.y, 0.8);
  EXPECT_EQ(v.z, 0.0);

  Simple3dsScene scene = OneMesh({{0, 0, 0}, {3e35f, 0, 0}, {0, 3e35f, 0}}, {Face(0, 1, 2)});
  const std::string script = Script3D(scene);
  EXPECT_EQ(RowsOf(script, "VECT "), std::vector<std::string>{"VECT 0.000000,0.000000,1.000000"});
  EXPECT_EQ(Rows(script).back(), "!! there were 0 invalid faces");
}

// Names from the file are cut to 127 bytes, never inside a character, before
// the index is added: every row that holds one stays whole.
TEST_F(Script3DTest, LongNamesAreCutAtACharacterBeforeTheirIndex)
{
  std::string twoByteName;
  for (int i = 0; i < 500; ++i)
    twoByteName += "\xC3\xA9";  // e with acute accent
  Simple3dsScene scene = OneMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {Face(0, 1, 2, 1)});
  scene.materials.resize(3);
  scene.materials[0].name = twoByteName;
  scene.materials[0].texture.name = std::string(1000, 'T') + ".JPG";
  // The same long name twice: the index tells the two apart.
  scene.materials[1].name = std::string(1000, 'x');
  scene.materials[2].name = std::string(1000, 'x') + "tail";
  scene.materials[2].texture.name = "\"" + std::string(127, 'u') + "v.JPG";
  const std::string script = Script3D(scene);
  const std::vector<std::string> rows = Rows(script);
  auto has = [&](const std::string& row) { return std::find(rows.begin(), rows.end(), row) != rows.end(); };
  std::string cutName;
  for (int i = 0; i < 63; ++i)
    cutName += "\xC3\xA9";
  EXPECT_TRUE(has("\tDEFINE MATERIAL \"" + cutName + "0\" 20,"));
  EXPECT_TRUE(has("\tDEFINE TEXTURE \"" + std::string(127, 'T') + "0\" 1, 0.000000, 0.000000, 0, 0.000000"));
  EXPECT_TRUE(has("\tuMat[2] = ind(MATERIAL, \"" + std::string(127, 'x') + "1\")"));
  EXPECT_TRUE(has("\tuMat[3] = ind(MATERIAL, \"" + std::string(127, 'x') + "2\")"));
  // The quote is cleaned away first, so the cut keeps all 127 letters.
  EXPECT_TRUE(has("\t\tIND(TEXTURE, \"" + std::string(127, 'u') + "2\")"));
  for (const std::string& row : rows) {
    EXPECT_LT(row.size(), 200u) << row;
    EXPECT_EQ(std::count(row.begin(), row.end(), '"') % 2, 0) << row;
  }
  EXPECT_EQ(script.back(), '\n');
}

// The geometry rows are formatted apart from printf; they must agree with it.
TEST(GDLNumberTest, NumbersAreWrittenAsPrintfWritesThemInTheCLocale)
{
  for (double value : {0.0, -0.0, 1.5, -1.5, 0.0078125, 0.0234375, -1e-9, 5e-7, 4.9999999e-7, 123456.5, 1e20,
                       -3.4e35, 0.1, 2.0 / 3.0, 1e-300, 9.9999995}) {
    std::string row;
    AppendGDLNumber(row, value);
    EXPECT_EQ(row, StrFormat("%f", value)) << value;
  }
  for (double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
    std::string row;
    AppendGDLNumber(row, value);
    EXPECT_EQ(row, "0.000000");
  }
}

}  // namespace
