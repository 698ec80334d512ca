// Files written by independent tools (assimp for 3DS, ezdxf for DXF), compared
// with what those tools report about the same files (tests/fixtures/readers).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include "DxfTestSupport.h"
#include "ReaderTestSupport.h"
#include "simple3ds.h"

using namespace readers_test;

namespace {

// TOLVANE_FIXTURES must expand to a string; the slash at the end lets ReadFixture append a bare
// file name.
const std::string kFolder = std::string(TOLVANE_FIXTURES) + "/readers/";

// A file that cannot be opened is recorded as a failure, but the function still returns, with an
// empty buffer, because an ASSERT cannot be used where a value is returned.
Bytes ReadFixture(const std::string& name)
{
  // Binary mode keeps the platform from translating line ends, which would shift the offsets
  // inside a 3DS file.
  std::ifstream in(kFolder + name, std::ios::binary);
  EXPECT_TRUE(in.is_open()) << name;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What `assimp info` printed for a 3DS file.
struct AssimpReport {
  std::size_t faces = 0;
  // Kept in report order, since the test pairs entry i with mesh i of the scene.
  std::vector<std::pair<std::size_t, std::size_t>> meshes;  // vertices, faces
  std::vector<std::string> materials;
  std::vector<std::string> textures;
  double min[3] = {0, 0, 0};
  double max[3] = {0, 0, 0};
};

// Works line by line and remembers the last heading, because what a quoted name means depends on
// the heading above it. Lines that match nothing are passed over, so a value that is not found
// keeps its zero or its empty list.
AssimpReport ParseAssimpInfo(const std::string& name)
{
  const Bytes bytes = ReadFixture(name);
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  AssimpReport report;
  // A line like "  0 (1): [24 / 1 / 12 |" gives 24 vertices and 12 faces; the middle number must
  // be there but is not captured.
  const std::regex mesh(R"(^\s+\d+ \(\d+\): \[(\d+) / \d+ / (\d+) \|)");
  const std::regex material(R"(^    '([^']*)' \(prop\))");
  // Here the closing quote has to end the line, whereas a material line goes on with (prop).
  const std::regex texture(R"(^    '([^']*)'$)");
  const std::regex point(R"(^(Minimum|Maximum) point\s+\(([-\d.]+) ([-\d.]+) ([-\d.]+)\))");
  // "Node hierarchy:" is stored as a heading just to close the texture list, so that quoted names
  // below it are not taken for textures.
  std::string section;
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    // rfind with position 0 is a starts-with test. substr(6) drops the six characters of "Faces:",
    // and stoul skips the blanks before the number.
    if (line.rfind("Faces:", 0) == 0)
      report.faces = std::stoul(line.substr(6));
    else if (line.rfind("Named Materials:", 0) == 0 || line.rfind("Texture Refs:", 0) == 0 ||
             line.rfind("Node hierarchy:", 0) == 0)
      section = line;
    else if (std::regex_search(line, m, mesh))
      report.meshes.emplace_back(std::stoul(m[1]), std::stoul(m[2]));
    else if (section.rfind("Named", 0) == 0 && std::regex_search(line, m, material))
      report.materials.push_back(m[1]);
    else if (section.rfind("Texture", 0) == 0 && std::regex_search(line, m, texture))
      report.textures.push_back(m[1]);
    else if (std::regex_search(line, m, point)) {
      double* target = m[1] == "Minimum" ? report.min : report.max;
      // m[0] is the whole match and m[1] the word, so the coordinates are m[2] to m[4].
      for (int i = 0; i < 3; ++i)
        target[i] = std::stod(m[i + 2]);
    }
  }
  return report;
}

// The parameter is the 3DS file name; the report beside it has the same name with .info.txt added.
class Assimp3dsFixtureTest : public ::testing::TestWithParam<const char*> {};

TEST_P(Assimp3dsFixtureTest, SceneMatchesWhatAssimpReports)
{
  const std::string name = GetParam();
  const AssimpReport report = ParseAssimpInfo(name + ".info.txt");
  Simple3dsScene scene;
  {
    CaptureStdout quiet;
    ASSERT_TRUE(Simple3ds::LoadSceneFromMemory(scene, ReadFixture(name)));
  }
  // Fatal on a mismatch, because the loop below indexes report.meshes by the scene's mesh number.
  ASSERT_EQ(scene.meshes.size(), report.meshes.size());
  std::size_t faces = 0;
  // The start values are inverted, so the first vertex replaces both ends: with x = 5, min(1e30,
  // 5) and max(-1e30, 5) both give 5.
  float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
  for (std::size_t i = 0; i < scene.meshes.size(); ++i) {
    const Simple3dsMesh& mesh = scene.meshes[i];
    EXPECT_EQ(mesh.vertices.size(), report.meshes[i].first) << "mesh " << i;
    EXPECT_EQ(mesh.faces.size(), report.meshes[i].second) << "mesh " << i;
    faces += mesh.faces.size();
    for (const Simple3dsFace& f : mesh.faces) {
      EXPECT_LT(f.a, mesh.vertices.size());
      EXPECT_LT(f.c, mesh.vertices.size());
      // The value 0xFFFF, which means no material, fails this check too.
      ASSERT_LT(f.material, scene.materials.size());  // every exported face has its material
    }
    for (const Simple3dsVertex& v : mesh.vertices) {
      const float xyz[3] = {v.x, v.y, v.z};
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], xyz[k]);
        hi[k] = std::max(hi[k], xyz[k]);
      }
    }
  }
  EXPECT_EQ(faces, report.faces);
  // assimp turns the file's z-up axes into y-up: (x, y, z) becomes (x, z, -y).
  EXPECT_NEAR(report.min[0], lo[0], 1e-4);
  EXPECT_NEAR(report.min[1], lo[2], 1e-4);
  // Negation swaps the ends of a range: y from 2 to 5 becomes -5 to -2, so the reported minimum is
  // -hi and the maximum -lo.
  EXPECT_NEAR(report.min[2], -hi[1], 1e-4);
  EXPECT_NEAR(report.max[0], hi[0], 1e-4);
  EXPECT_NEAR(report.max[1], hi[2], 1e-4);
  EXPECT_NEAR(report.max[2], -lo[1], 1e-4);

  // Sets, because several materials may share a texture and their order does not matter here.
  std::set<std::string> names, textures;
  for (const Simple3dsMaterial& m : scene.materials) {
    names.insert(m.name);
    if (!m.texture.name.empty())
      textures.insert(m.texture.name);
  }
  // Checked one way: the scene may hold materials that the report does not list. The textures
  // below must match exactly in both directions.
  for (const std::string& m : report.materials)
    EXPECT_EQ(names.count(m), 1u) << m;
  EXPECT_EQ(textures, std::set<std::string>(report.textures.begin(), report.textures.end()));
}

// A plain TEST may share the suite name, since the parameterised tests are registered under the
// prefix Files/.
TEST(Assimp3dsFixtureTest, TexturedTerrainKeepsItsUVsAndMaterialGroups)
{
  Simple3dsScene scene;
  {
    CaptureStdout quiet;
    ASSERT_TRUE(Simple3ds::LoadSceneFromMemory(scene, ReadFixture("terrain.3ds")));
  }
  ASSERT_FALSE(scene.meshes.empty());
  const Simple3dsMesh& ground = scene.meshes[0];
  // One UV for each vertex, so that a face's corner index serves both lists.
  EXPECT_EQ(ground.uvs.size(), ground.vertices.size());
  // at() throws on a bad index, which gtest reports as a failure instead of reading outside the
  // list.
  const Simple3dsMaterial& orto = scene.materials.at(ground.faces.at(0).material);
  EXPECT_EQ(orto.name, "Orto_1");
  EXPECT_EQ(orto.texture.name, "ORTO_SCALE_X1000MM_Y800MM.jpg");
  // The two materials of the house are told apart face by face.
  std::set<std::string> house;
  // Mesh 0 is the ground checked above, so the house starts at 1.
  for (std::size_t i = 1; i < scene.meshes.size(); ++i)
    for (const Simple3dsFace& f : scene.meshes[i].faces)
      house.insert(scene.materials.at(f.material).name);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(house, (std::set<std::string>{"Vegg_2", "Tak_3"}));
}

INSTANTIATE_TEST_SUITE_P(Files, Assimp3dsFixtureTest, ::testing::Values("two_materials.3ds", "terrain.3ds"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // gtest allows only letters, digits and underscores in these names, so
                           // the extension goes: "terrain.3ds" becomes "terrain".
                           std::string n = info.param;
                           return n.substr(0, n.find('.'));
                         });

// --- DXF ---------------------------------------------------------------------

using nlohmann::json;

// ezdxf's numbers are Python floats, converted from the same text with correct
// rounding: ours must be the very same doubles.
void ExpectPoint(const json& expected, const SimpleDxf::Point3D& actual, const std::string& what)
{
  // Ends this function only; the caller carries on with its next check.
  ASSERT_GE(expected.size(), 2u) << what;
  EXPECT_EQ(actual.x, expected[0].get<double>()) << what;
  EXPECT_EQ(actual.y, expected[1].get<double>()) << what;
  // A point with two numbers leaves z unchecked here.
  if (expected.size() > 2) {
    EXPECT_EQ(actual.z, expected[2].get<double>()) << what;
  }
}

// One entity against the facts that ezdxf read from the file.
void ExpectEntity(const json& facts, const SimpleDxf::Entity* entity, const std::string& where)
{
  // On a const json, operator[] requires the key to exist, so the facts must hold each key that is
  // read for their type.
  const std::string type = facts["type"];
  const std::string what = where + " " + type;
  ASSERT_NE(entity, nullptr) << what;
  EXPECT_EQ(entity->layerName, facts["layer"].get<std::string>()) << what;
  if (type == "LINE") {
    // The cast is itself a check: it gives null when the reader built another class for this type.
    auto* line = dynamic_cast<const SimpleDxf::Line*>(entity);
    ASSERT_NE(line, nullptr) << what;
    ExpectPoint(facts["start"], line->start, what);
    ExpectPoint(facts["end"], line->end, what);
  } else if (type == "CIRCLE" || type == "ARC") {
    // Circle and arc share the checks after the branch. Both branches assert their cast first, so
    // center is set by then.
    const SimpleDxf::Point3D* center = nullptr;
    double radius = 0;
    if (type == "CIRCLE") {
      auto* circle = dynamic_cast<const SimpleDxf::Circle*>(entity);
      ASSERT_NE(circle, nullptr) << what;
      center = &circle->center;
      radius = circle->radius;
    } else {
      auto* arc = dynamic_cast<const SimpleDxf::Arc*>(entity);
      ASSERT_NE(arc, nullptr) << what;
      center = &arc->center;
      radius = arc->radius;
      // EXPECT_DOUBLE_EQ allows a difference of 4 units in the last place, unlike the exact
      // comparison of coordinates.
      EXPECT_DOUBLE_EQ(arc->startAngle, facts["angles"][0].get<double>()) << what;
      EXPECT_DOUBLE_EQ(arc->endAngle, facts["angles"][1].get<double>()) << what;
    }
    ExpectPoint(facts["center"], *center, what);
    EXPECT_DOUBLE_EQ(radius, facts["radius"].get<double>()) << what;
  } else if (type == "POINT") {
    auto* point = dynamic_cast<const SimpleDxf::Point*>(entity);
    ASSERT_NE(point, nullptr) << what;
    ExpectPoint(facts["point"], point->point, what);
  } else if (type == "TEXT") {
    auto* text = dynamic_cast<const SimpleDxf::Text*>(entity);
    ASSERT_NE(text, nullptr) << what;
    ExpectPoint(facts["insert"], text->insertion, what);
    EXPECT_EQ(text->text, facts["text"].get<std::string>()) << what;
  } else if (type == "INSERT") {
    auto* insert = dynamic_cast<const SimpleDxf::Insert*>(entity);
    ASSERT_NE(insert, nullptr) << what;
    EXPECT_EQ(insert->blockName, facts["block"].get<std::string>()) << what;
    // The reference must be resolved to a block, and that block must be the one the insert names.
    ASSERT_NE(insert->block, nullptr) << what;
    EXPECT_EQ(insert->block->name, insert->blockName) << what;
    ExpectPoint(facts["insert"], insert->insertion, what);
  } else if (type == "LWPOLYLINE" || type == "POLYLINE") {
    auto* polyline = dynamic_cast<const SimpleDxf::Polyline*>(entity);
    ASSERT_NE(polyline, nullptr) << what;
    const json& points = facts["points"];
    if (type == "LWPOLYLINE") {
      EXPECT_EQ(polyline->kind, SimpleDxf::PolylineKindLWPolyline) << what;
      // Bit 1 of the flags marks a closed polyline.
      EXPECT_EQ((polyline->flags & 1) != 0, facts["closed"].get<bool>()) << what;
      // Every vertex, whatever width and bulge groups it carries.
      ASSERT_EQ(polyline->vertices.size(), points.size()) << what;
      for (std::size_t i = 0; i < points.size(); ++i) {
        ExpectPoint(points[i], polyline->vertices[i]->point, what + " vertex " + std::to_string(i));
        // Needed because ExpectPoint skips z for points with two numbers.
        EXPECT_EQ(polyline->vertices[i]->point.z, 0.0) << what;
      }
    } else {
      EXPECT_EQ(polyline->kind, SimpleDxf::PolylineKindPolyline) << what;
      EXPECT_EQ(polyline->vertexCount, facts["m_count"].get<int>()) << what;
      EXPECT_EQ(polyline->faceCount, facts["n_count"].get<int>()) << what;
      // The vertices may be spread over three containers. They are joined in the order
      // vertexArray, faceArray, vertices, and that order matters because points are compared by
      // index.
      std::vector<const SimpleDxf::Vertex*> all;
      for (const SimpleDxf::Vertex& v : polyline->vertexArray)
        all.push_back(&v);
      for (const SimpleDxf::Vertex& v : polyline->faceArray)
        all.push_back(&v);
      for (const SimpleDxf::Vertex* v : polyline->vertices)
        all.push_back(v);
      // The facts give the full count separately from the points, so the loop below compares as
      // many vertices as are listed and the rest are just counted.
      ASSERT_EQ(all.size(), facts["vertices"].get<std::size_t>()) << what;
      for (std::size_t i = 0; i < points.size(); ++i)
        ExpectPoint(points[i], all[i]->point, what + " vertex " + std::to_string(i));
    }
  } else {
    // A type without a branch fails instead of passing unchecked.
    ADD_FAILURE() << "unexpected type " << type;
  }
}

// The parameters are the DXF file name and the name of the locale to read it under.
class EzdxfFixtureTest : public ::testing::TestWithParam<std::tuple<const char*, const char*>> {};

TEST_P(EzdxfFixtureTest, DrawingMatchesWhatEzdxfReads)
{
  const std::string name = std::get<0>(GetParam());
  // Set before the load, because Norwegian writes decimals with a comma: number parsing that
  // followed the locale would misread "1.5".
  NumericLocale locale(std::get<1>(GetParam()));
  if (!locale.Ok())
    GTEST_SKIP() << std::get<1>(GetParam()) << " is not installed";
  // Dropping the four characters of ".dxf" turns "basemap_r12.dxf" into "basemap_r12.facts.json".
  const Bytes factsText = ReadFixture(name.substr(0, name.size() - 4) + ".facts.json");
  const json facts = json::parse(factsText.begin(), factsText.end());

  SimpleDxf::SimpleDxf dxf;
  ASSERT_TRUE(dxf.LoadSceneFromMemory(ReadFixture(name))) << dxf.failureText;

  std::set<std::string> layers;
  for (const auto& entry : dxf.tables->layers)
    layers.insert(entry.first);
  EXPECT_EQ(layers, facts["layers"].get<std::set<std::string>>());

  const json& entities = facts["entities"];
  // Entities are paired by position, so the reader must keep the file's order as well as the
  // count.
  ASSERT_EQ(dxf.entities.size(), entities.size());
  for (std::size_t i = 0; i < entities.size(); ++i)
    ExpectEntity(entities[i], dxf.entities[i], "entity " + std::to_string(i));

  // Driven by the facts: blocks that the reader has beyond these are not looked at.
  for (const auto& block : facts["blocks"].items()) {
    ASSERT_EQ(dxf.blocks.count(block.key()), 1u) << block.key();
    const SimpleDxf::Block& ours = *dxf.blocks.at(block.key());
    ASSERT_EQ(ours.entities.size(), block.value().size()) << block.key();
    for (std::size_t i = 0; i < ours.entities.size(); ++i)
      ExpectEntity(block.value()[i], ours.entities[i], block.key() + " " + std::to_string(i));
  }
  // Every entity on a layer of the table has its record.
  for (const SimpleDxf::Entity* entity : dxf.entities)
    EXPECT_EQ(entity->layer != nullptr, layers.count(entity->layerName) == 1) << entity->layerName;
}

// Combine pairs each file with each locale: 4 files and 2 locales give 8 tests.
INSTANTIATE_TEST_SUITE_P(Files, EzdxfFixtureTest,
                         ::testing::Combine(::testing::Values("basemap_r2000.dxf", "basemap_r12.dxf", "survey_r2000.dxf",
                                                              "survey_r2018.dxf"),
                                            ::testing::Values("C", "nb_NO.UTF-8")),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, const char*>>& info) {
                           // The suffix keeps names unique, which gtest demands:
                           // "survey_r2018.dxf" yields survey_r2018_C and survey_r2018_Norwegian.
                           std::string n = std::get<0>(info.param);
                           return n.substr(0, n.find('.')) + (std::get<1>(info.param)[0] == 'C' ? "_C" : "_Norwegian");
                         });

}  // namespace
