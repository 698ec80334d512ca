// The terrain mesh creator on small hand-made scenes: the contour and its
// heights, level points and level lines, placement, and the failures.
#include <chrono>
#include <fstream>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>
#include "BinFileHelper.h"
#include "FrameworkHost/Services.hpp"
#include "MeshHostFixture.h"

using namespace mesh_test;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

const std::vector<API_Coord> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};

// What the host stored of one mesh, with the level list split again into the
// lines (first) and the points.
struct Made {
  std::vector<API_Coord3D> contour;
  std::vector<MeshEdge> lines;
  std::vector<API_Coord3D> points;
  double level = 0.0;

  // The height of the contour point at (x, y); the stored contour lies a
  // hundredth further out than the outline.
  double HeightAt(double x, double y) const
  {
    for (const API_Coord3D& c : contour)
      if (std::fabs(c.x - x) < 0.05 && std::fabs(c.y - y) < 0.05)
        return c.z;
    ADD_FAILURE() << "no contour point at " << x << ", " << y;
    return NAN;
  }
  bool HasContourPoint(double x, double y) const
  {
    for (const API_Coord3D& c : contour)
      if (std::fabs(c.x - x) < 0.05 && std::fabs(c.y - y) < 0.05)
        return true;
    return false;
  }
};

Made Read(const hostsim::StoredElement* e)
{
  Made m;
  const auto& coords = *e->memo.coords;
  const auto& z = *e->memo.meshPolyZ;
  for (std::size_t i = 1; i < coords.size(); ++i)
    m.contour.push_back(API_Coord3D{coords[i].x, coords[i].y, z[i]});
  const Int32 nLevel = e->record.mesh.levelLines.nCoords;
  const Int32 nSub = e->record.mesh.levelLines.nSubLines;
  const std::size_t nLines = static_cast<std::size_t>(nLevel - nSub);
  const auto& level = *e->memo.meshLevelCoords;
  for (std::size_t j = 0; j < nLines; ++j)
    m.lines.emplace_back(level[2 * j].c, level[2 * j + 1].c);
  for (std::size_t k = 2 * nLines; k < level.size(); ++k)
    m.points.push_back(level[k].c);
  m.level = e->record.mesh.level;
  return m;
}

// A point as a 3DS file holds it: single precision, widened.
double F(double v) { return static_cast<double>(static_cast<float>(v)); }

void ExpectPoint(const API_Coord3D& p, double x, double y, double z, const std::string& what)
{
  EXPECT_NEAR(p.x, F(x), 1e-9) << what;
  EXPECT_NEAR(p.y, F(y), 1e-9) << what;
  EXPECT_NEAR(p.z, z, 1e-5) << what;
}

class MeshCreatorTest : public MeshHostTest {
protected:
  // Runs the creator and reads the one mesh it must have made.
  Made Build(const MeshCreatorOptions& options)
  {
    const std::size_t before = Meshes().size();
    EXPECT_EQ(CreateFromScenes(options), 0);
    const auto meshes = Meshes();
    EXPECT_EQ(meshes.size(), before + 1);
    if (meshes.size() != before + 1)
      return Made();
    return Read(meshes.back());
  }
};

// --- Failures ------------------------------------------------------------

TEST_F(MeshCreatorTest, OutlineOfTwoPointsReadsNoFile)
{
  MeshCreatorOptions o = Options({{0, 0}, {10, 0}}, Location(Path("missing.3ds")));
  EXPECT_EQ(CreateFromScenes(o), APIERR_BADPARS);
  EXPECT_EQ(Reports(), std::vector<std::string>{
                           "Could not open building area file, or area file is corrupted, terrain cannot be generated."});
  EXPECT_TRUE(Meshes().empty());
}

TEST_F(MeshCreatorTest, TerrainFileThatCannotBeLoaded)
{
  const std::string path = Path("missing.3ds");
  std::vector<unsigned char> ignored;
  const int loaderCode = ReadBinaryData(ignored, IO::Location(path.c_str(), CC_UTF8));
  ASSERT_NE(loaderCode, 0);

  EXPECT_EQ(CreateFromScenes(Options(kSquare, Location(path))), loaderCode);
  EXPECT_EQ(Reports(), std::vector<std::string>{"Error: 3DS File (" + path + ") not found!"});

  // An empty terrain location is read as such and fails the same way.
  EXPECT_NE(CreateFromScenes(Options(kSquare, EmptyLocation())), 0);
  EXPECT_EQ(Reports().back(), "Error: 3DS File () not found!");

  // The path is reported as UTF-8 also where the host's default code is an
  // 8-bit one that cannot hold it.
  const std::string unicodePath = Path("Łódź.3ds");
  FrameworkHost::SetDefaultCharCode(CC_Latin1);
  const int unicodeCode = CreateFromScenes(Options(kSquare, Location(unicodePath)));
  FrameworkHost::SetDefaultCharCode(CC_UTF8);
  EXPECT_NE(unicodeCode, 0);
  EXPECT_EQ(Reports().back(), "Error: 3DS File (" + unicodePath + ") not found!");
  EXPECT_TRUE(Meshes().empty());
}

TEST_F(MeshCreatorTest, RoadsFileThatCannotBeParsedEndsWithoutMeshAndResultZero)
{
  // An object whose name runs to the end of the file.
  const std::vector<unsigned char> broken = {0x4D, 0x4D, 21, 0, 0, 0, 0x3D, 0x3D, 15, 0, 0, 0,
                                             0x00, 0x40, 9,  0, 0, 0, 'a',  'b',  'c'};
  Simple3dsScene probe;
  ASSERT_FALSE(Simple3ds::LoadSceneFromMemory(probe, broken));
  const std::string roadsPath = Path("Veg.3ds");
  {
    std::ofstream out(roadsPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(broken.data()), static_cast<std::streamsize>(broken.size()));
  }

  MeshCreatorOptions o = Options(kSquare, SceneFile("Terreng.3ds", Scene({Mesh({{5, 5, 1}})})));
  o.roadsFile = Location(roadsPath);
  o.waterFile = Location(Path("missing water.3ds"));
  EXPECT_EQ(CreateFromScenes(o), 0);
  EXPECT_EQ(Reports(), std::vector<std::string>{"Error while parsing 3DS File (" + roadsPath + ")!"})
      << "the water file is never read";
  EXPECT_TRUE(Meshes().empty());
}

struct NoVertexCase {
  const char* what;
  Simple3dsScene terrain;
};

void PrintTo(const NoVertexCase& c, std::ostream* os) { *os << c.what; }

class NoVertex : public MeshCreatorTest, public ::testing::WithParamInterface<NoVertexCase> {};

TEST_P(NoVertex, NoMeshAndAFailure)
{
  EXPECT_EQ(CreateFromScenes(Options(kSquare, SceneFile("Terreng.3ds", GetParam().terrain))), APIERR_BADPARS);
  EXPECT_EQ(Reports(),
            std::vector<std::string>{"Error: the 3DS files hold no terrain points, terrain cannot be generated."});
  EXPECT_TRUE(Meshes().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, NoVertex,
                         ::testing::Values(NoVertexCase{"no mesh", Scene({})},
                                           NoVertexCase{"empty mesh", Scene({Mesh({})})},
                                           NoVertexCase{"only points that are not numbers",
                                                        Scene({Mesh({{kNaN, 1, 1}, {1, kInf, 1}, {1, 1, -kInf}})})}),
                         [](const ::testing::TestParamInfo<NoVertexCase>& info) { return std::to_string(info.index); });

// --- Contour and heights -------------------------------------------------

TEST_F(MeshCreatorTest, TerrainGivesBaseHeightLevelPointsAndInsertedContourPoints)
{
  const Simple3dsScene terrain = Scene({Mesh({
      {5, 5, 12.5},      // the lowest vertex
      {3, 3, 14},
      {7, 7, 15},
      {5, 0, 13.5},      // on the first side: inserted
      {0.005f, 9.995f, 16},  // at a corner: not inserted, and no level point
      {10, 0.15f, 20},   // on a side, 0.15 from a corner: a terrain vertex is not inserted
  })});
  const Made m = Build(Options(kSquare, SceneFile("Terreng.3ds", terrain)));
  EXPECT_DOUBLE_EQ(m.level, 12.5) << "the base height on a story at 0";
  ASSERT_EQ(m.contour.size(), 6u);
  EXPECT_NEAR(m.HeightAt(5, 0), 1.0, 1e-6);
  EXPECT_FALSE(m.HasContourPoint(10, 0.15));
  EXPECT_TRUE(m.lines.empty()) << "no roads, no water";
  ASSERT_EQ(m.points.size(), 3u);
  ExpectPoint(m.points[0], 5, 5, 0.0, "the lowest vertex lies at 0");
  ExpectPoint(m.points[1], 3, 3, 1.5, "second");
  ExpectPoint(m.points[2], 7, 7, 2.5, "third");
}

TEST_F(MeshCreatorTest, WithoutVerticesOnTheContourItLiesAtTheLowestHeight)
{
  const Made m = Build(Options(kSquare, SceneFile("Terreng.3ds", Scene({Mesh({{5, 5, 30}, {4, 6, 31}})}))));
  ASSERT_EQ(m.contour.size(), 5u);
  for (const API_Coord3D& c : m.contour)
    EXPECT_EQ(c.z, 0.0);
  EXPECT_DOUBLE_EQ(m.level, 30.0);
}

TEST_F(MeshCreatorTest, CornerTakesTheHeightOfTheOnlyRaisedPointNearby)
{
  const std::vector<API_Coord> big = {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}};
  const Made m = Build(Options(big, SceneFile("Terreng.3ds", Scene({Mesh({{20, 20, 10}, {5, 0, 13}})}))));
  EXPECT_NEAR(m.HeightAt(5, 0), 3.0, 1e-6);
  EXPECT_NEAR(m.contour.front().z, 3.0, 1e-6) << "the corner 5 away";
  EXPECT_NEAR(m.contour.back().z, 3.0, 1e-6) << "and the closing point with it";
  EXPECT_EQ(m.HeightAt(40, 0), 0.0) << "nothing raised within 15";
  EXPECT_EQ(m.HeightAt(40, 40), 0.0);
  EXPECT_EQ(m.HeightAt(0, 40), 0.0);
}

TEST_F(MeshCreatorTest, SearchRadiusShrinksToTheNearestRaisedPoint)
{
  // From the first corner, (2, 0) at +1 is met first; (0, 5) at +3 comes later
  // in the contour but lies outside the shrunken radius.
  const Made m =
      Build(Options(kSquare, SceneFile("Terreng.3ds", Scene({Mesh({{5, 5, 10}, {2, 0, 11}, {0, 5, 13}})}))));
  EXPECT_NEAR(m.contour.front().z, 1.0, 1e-6);
  EXPECT_NEAR(m.HeightAt(0, 5), 3.0, 1e-6);
}

TEST_F(MeshCreatorTest, LowestIsFoundByMagnitude)
{
  // The lowest vertex lies at -2, so a contour point at +2 counts as lowest too
  // and takes the height of its nearest raised neighbour (+1).
  const Made m = Build(
      Options(kSquare, SceneFile("Terreng.3ds", Scene({Mesh({{5, 5, -2}, {5, 0, 2}, {10, 5, 1}})}))));
  EXPECT_DOUBLE_EQ(m.level, -2.0);
  EXPECT_NEAR(m.HeightAt(5, 0), 3.0, 1e-6) << "not 4: the point at +2 did not keep its height";
  EXPECT_NEAR(m.HeightAt(10, 5), 3.0, 1e-6);
  EXPECT_NEAR(m.HeightAt(10, 0), 3.0, 1e-6);
}

TEST_F(MeshCreatorTest, RoadVertexIsInsertedWhereATerrainVertexIsNot)
{
  const Simple3dsScene terrain = Scene({Mesh({{5, 5, 0}, {10, 0.15f, 1}})});
  const Made withoutRoads = Build(Options(kSquare, SceneFile("Terreng.3ds", terrain)));
  EXPECT_FALSE(withoutRoads.HasContourPoint(10, 0.15));

  MeshCreatorOptions o = Options(kSquare, SceneFile("Terreng.3ds", terrain));
  o.roadsFile = SceneFile("Veg.3ds", Scene({Mesh({{10, 0.15f, 1}})}));
  const Made withRoads = Build(o);
  ASSERT_TRUE(withRoads.HasContourPoint(10, 0.15));
  EXPECT_NEAR(withRoads.HeightAt(10, 0.15), 1.0, 1e-6);
}

TEST_F(MeshCreatorTest, WaterVertexCanSetTheBaseHeight)
{
  MeshCreatorOptions o = Options(kSquare, SceneFile("Terreng.3ds", Scene({Mesh({{5, 5, 10}})})));
  o.waterFile = SceneFile("Vann.3ds", Scene({Mesh({{6, 6, 8}})}));
  const Made m = Build(o);
  EXPECT_DOUBLE_EQ(m.level, 8.0);
  ASSERT_EQ(m.points.size(), 1u);
  EXPECT_NEAR(m.points[0].z, 2.0, 1e-6);
}

// --- Level lines ----------------------------------------------------------

std::string LineText(const MeshEdge& l)
{
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "%.4f %.4f %.4f - %.4f %.4f %.4f", l.first.x, l.first.y, l.first.z, l.second.x,
                l.second.y, l.second.z);
  return buffer;
}

std::vector<std::string> LineTexts(const std::vector<MeshEdge>& lines)
{
  std::vector<std::string> out;
  for (const MeshEdge& l : lines)
    out.push_back(LineText(l));
  return out;
}

TEST_F(MeshCreatorTest, RoadEdgesBecomeLevelLinesSnappedToEarlierEnds)
{
  // The second and third terrain vertices repeat a level point and a line's end.
  MeshCreatorOptions o =
      Options(kSquare, SceneFile("Terreng.3ds", Scene({Mesh({{5, 5, 10}, {5, 5, 10.005f}, {3, 3, 11.005f}})})));
  o.roadsFile = SceneFile(
      "Veg.3ds", Scene({Mesh({{3, 3, 11}, {6, 3, 11}, {3, 6, 11},                   // a triangle inside
                              {6.0005f, 3.0004f, 12}, {8, 5, 12}, {7, 7, 12},      // starts 0.0005 from (6, 3)
                              {4, 8, 11}, {4.05f, 8.05f, 11}, {4.2f, 8, 11},       // one edge too short
                              {0, 2, 11}, {0, 4, 11}, {2, 0, 11}},                 // all on the contour
                             {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10, 11}})}));
  const Made m = Build(o);
  EXPECT_EQ(LineTexts(m.lines), (std::vector<std::string>{
                                    "3.0000 3.0000 1.0000 - 6.0000 3.0000 1.0000",
                                    "6.0000 3.0000 1.0000 - 3.0000 6.0000 1.0000",
                                    "3.0000 6.0000 1.0000 - 3.0000 3.0000 1.0000",
                                    "6.0000 3.0000 2.0000 - 8.0000 5.0000 2.0000",
                                    "8.0000 5.0000 2.0000 - 7.0000 7.0000 2.0000",
                                    "7.0000 7.0000 2.0000 - 6.0000 3.0000 2.0000",
                                    "4.0500 8.0500 1.0000 - 4.2000 8.0000 1.0000",
                                    "4.2000 8.0000 1.0000 - 4.0000 8.0000 1.0000",
                                }));
  // The snapped ends take the earlier end's x and y exactly.
  EXPECT_EQ(m.lines[3].first.x, 6.0);
  EXPECT_EQ(m.lines[3].first.y, 3.0);
  EXPECT_EQ(m.lines[5].second.x, 6.0);
  EXPECT_EQ(m.lines[5].second.y, 3.0);
  // The roads vertices on the contour went into it.
  EXPECT_TRUE(m.HasContourPoint(0, 2) && m.HasContourPoint(0, 4) && m.HasContourPoint(2, 0));
  ASSERT_EQ(m.points.size(), 1u);
  ExpectPoint(m.points[0], 5, 5, 0.0, "the terrain vertex");
}

TEST_F(MeshCreatorTest, WaterEdgeNearACornerGivesItsHeightAndNoLine)
{
  MeshCreatorOptions o = Options(kSquare, SceneFile("Terreng.3ds", Scene({Mesh({{5, 5, 10}})})));
  o.waterFile = SceneFile("Vann.3ds", Scene({Mesh({{0.5f, 0.5f, 11}, {3, 3, 12}, {3, 1, 13},  // one end at a corner
                                                   {3.5f, 3.5f, 12}, {6, 8, 12}, {7, 8, 12},   // one end near a line
                                                   // An edge between two corners, whose other
                                                   // edges end near a line.
                                                   {9.5f, 0.5f, 14}, {9.5f, 9.5f, 15}, {3.2f, 3.2f, 12}},
                                                  {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}})}));
  const Made m = Build(o);
  EXPECT_NEAR(m.contour.front().z, 1.0, 1e-6) << "the corner took the near end's height";
  EXPECT_NEAR(m.HeightAt(10, 0), 4.0, 1e-6);
  EXPECT_EQ(m.HeightAt(10, 10), 0.0) << "the edge is done at the first corner it meets";
  EXPECT_EQ(LineTexts(m.lines), (std::vector<std::string>{
                                    "3.0000 3.0000 2.0000 - 3.0000 1.0000 3.0000",
                                    "6.0000 8.0000 2.0000 - 7.0000 8.0000 2.0000",
                                }));
}

// --- Placement and outside data -------------------------------------------

TEST_F(MeshCreatorTest, RotationAndOriginPlaceEveryPoint)
{
  MeshCreatorOptions o = Options(kSquare, SceneFile("Terreng.3ds", Scene({Mesh({{5, 2, 10}, {5, 0, 11}})})));
  o.angle = M_PI / 2;
  o.origin = API_Coord3D{100, 50, 7};
  const Made m = Build(o);
  EXPECT_DOUBLE_EQ(m.level, 10.0) << "the origin's z plays no part";
  EXPECT_TRUE(m.HasContourPoint(90, 60));
  EXPECT_NEAR(m.HeightAt(100, 55), 1.0, 1e-6) << "the vertex on the first side, turned with it";
  ASSERT_EQ(m.points.size(), 1u);
  EXPECT_NEAR(m.points[0].x, 98.0, 1e-9);
  EXPECT_NEAR(m.points[0].y, 55.0, 1e-9);
}

TEST_F(MeshCreatorTest, VerticesThatAreNotNumbersTakeNoPart)
{
  MeshCreatorOptions o = Options(kSquare, SceneFile("Terreng.3ds", Scene({Mesh({
                                                        {5, 5, 10},
                                                        {6, 6, kNaN},
                                                        {kInf, 3, 1},
                                                        {3, 3, -kInf},
                                                        {5, kNaN, 0},
                                                    })})));
  o.roadsFile = SceneFile("Veg.3ds", Scene({Mesh({{2, 2, 11}, {kNaN, 4, 11}, {4, 2, 11}}, {{0, 1, 2}})}));
  o.waterFile = SceneFile("Vann.3ds", Scene({Mesh({{7, 7, -kInf}, {8, 7, 12}, {8, 8, 12}}, {{0, 1, 2}})}));
  const Made m = Build(o);
  EXPECT_DOUBLE_EQ(m.level, 10.0);
  EXPECT_EQ(LineTexts(m.lines), (std::vector<std::string>{
                                    "4.0000 2.0000 1.0000 - 2.0000 2.0000 1.0000",
                                    "8.0000 7.0000 2.0000 - 8.0000 8.0000 2.0000",
                                }));
  ASSERT_EQ(m.points.size(), 1u);
  ExpectPoint(m.points[0], 5, 5, 0.0, "the one finite terrain vertex");
}

TEST_F(MeshCreatorTest, OpenOutlineIsClosed)
{
  const Made m = Build(Options({{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                               SceneFile("Terreng.3ds", Scene({Mesh({{5, 5, 0}, {0, 5, 2}})}))));
  EXPECT_EQ(Project().regularizedPieces, 0) << "the host took the contour as it came";
  ASSERT_EQ(m.contour.size(), 6u);
  EXPECT_EQ(m.contour.front().x, m.contour.back().x);
  EXPECT_EQ(m.contour.front().y, m.contour.back().y);
  EXPECT_NEAR(m.HeightAt(0, 5), 2.0, 1e-6) << "a vertex on the closing side";
}

TEST_F(MeshCreatorTest, SameDeliveryGivesTheSameMeshSecondsApart)
{
  // Road edges that start on the right side of the contour: for a point on the
  // contour the inner-point test ends with the crossings it counted before it
  // met the point, and those depend on the direction of its ray.
  std::vector<Simple3dsVertex> road;
  std::vector<std::vector<std::uint16_t>> faces;
  for (int i = 1; i <= 18; ++i) {
    const auto base = static_cast<std::uint16_t>(road.size());
    const float y = 0.5f * static_cast<float>(i);
    road.push_back({10, y, 11});
    road.push_back({7, y, 12});
    road.push_back({7, y + 0.25f, 12});
    faces.push_back({base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2)});
  }
  MeshCreatorOptions o = Options(kSquare, SceneFile("Terreng.3ds", Scene({Mesh({{5, 5, 10}})})));
  o.roadsFile = SceneFile("Veg.3ds", Scene({Mesh(road, faces)}));

  const Made first = Build(o);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  const Made second = Build(o);
  EXPECT_EQ(LineTexts(first.lines), LineTexts(second.lines));
  ASSERT_EQ(first.contour.size(), second.contour.size());
  for (std::size_t i = 0; i < first.contour.size(); ++i) {
    EXPECT_EQ(first.contour[i].x, second.contour[i].x);
    EXPECT_EQ(first.contour[i].z, second.contour[i].z);
  }
}

}  // namespace
