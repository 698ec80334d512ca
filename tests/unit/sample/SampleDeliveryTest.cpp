// samples/Sentrum.zip, the delivery of the demo and the end-to-end tests: its
// files load with the add-on's readers and agree with each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>
#include <zip.h>

#include "../readers/ReaderTestSupport.h"
#include "simple3ds.h"
#include "simpleDxf.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Unpacks the sample archive into memory once and checks its files one by one and against each
// other. The tests take entries by their path in the archive, parse them with the 3DS reader, the
// DXF reader or a JSON parser, and reduce them to boxes in plan, which are then compared: the
// outline with the terrain, the models and the base map. The unpacked map is shared by the whole
// suite and the tests only read it.
const std::string kModel = "3D-modell/";
const char* const kCategoryFiles[] = {"Terreng.3ds", "Bygning.3ds", "Veg.3ds",       "Gjerder.3ds",
                                      "Objekter.3ds", "Vann.3ds",   "Vegetasjon.3ds"};
const std::string kOrthophoto = kModel + "Ortofoto/ORTO_SCALE_X200000MM_Y150000MM.jpg";

// An archive that cannot be opened gives an empty map and no error here; the failure then shows in
// the tests as absent entries. Folder entries are kept too, under names that end in a slash.
std::map<std::string, Bytes> ReadArchive(const std::string& path)
{
  std::map<std::string, Bytes> entries;
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr)
    return entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
    Bytes bytes(st.size);
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    if (file != nullptr) {
      // A short or failed read empties the entry, which the check for non-empty files then
      // reports, so half a file is not handed to a reader.
      if (zip_fread(file, bytes.data(), bytes.size()) != static_cast<zip_int64_t>(bytes.size()))
        bytes.clear();
      zip_fclose(file);
    }
    entries[st.name] = bytes;
  }
  zip_close(archive);
  return entries;
}

// The limits start inverted, so the first point added sets all six. A box without points therefore
// holds no real box, yet counts as held by any, which is why the loading of the models is asserted
// in a test of its own.
struct Box {
  double xMin = DBL_MAX, yMin = DBL_MAX, zMin = DBL_MAX, xMax = -DBL_MAX, yMax = -DBL_MAX, zMax = -DBL_MAX;
  void Add(double x, double y, double z = 0.0)
  {
    xMin = std::min(xMin, x), yMin = std::min(yMin, y), zMin = std::min(zMin, z);
    xMax = std::max(xMax, x), yMax = std::max(yMax, y), zMax = std::max(zMax, z);
  }
  // Heights are left out: the comparison is in plan, edges included, and without tolerance.
  bool HoldsPlan(const Box& inner) const
  {
    return inner.xMin >= xMin && inner.xMax <= xMax && inner.yMin >= yMin && inner.yMax <= yMax;
  }
};

class SampleDelivery : public ::testing::Test {
protected:
  static void SetUpTestSuite() { entries_ = ReadArchive(TOLVANE_SOURCE_DIR "/samples/Sentrum.zip"); }

  // An unknown name gives a static empty vector, so the returned reference stays valid and the
  // caller sees a file without content.
  static const Bytes& Entry(const std::string& name)
  {
    static const Bytes none;
    const auto it = entries_.find(name);
    return it == entries_.end() ? none : it->second;
  }

  static bool LoadScene(const Bytes& bytes, Simple3dsScene& scene)
  {
    readers_test::CaptureStdout quiet;  // the reader's trace
    return Simple3ds::LoadSceneFromMemory(scene, bytes);
  }

  // A load that fails leaves the box without points.
  static Box SceneBox(const std::string& file)
  {
    Simple3dsScene scene;
    Box box;
    if (LoadScene(Entry(kModel + "3ds/" + file), scene))
      for (const Simple3dsMesh& mesh : scene.meshes)
        for (const Simple3dsVertex& v : mesh.vertices)
          box.Add(v.x, v.y, v.z);
    return box;
  }

  // Reads the first ring of the coordinates, x before y. The parser and at() throw on bad JSON or
  // an absent key, which fails the calling test.
  static Box OutlineBox()
  {
    Box box;
    const Bytes& bytes = Entry(kModel + "Area.json");
    const nlohmann::json outline = nlohmann::json::parse(bytes.begin(), bytes.end());
    for (const auto& point : outline.at("coordinates").at(0))
      box.Add(point.at(0).get<double>(), point.at(1).get<double>());
    return box;
  }

  static std::map<std::string, Bytes> entries_;
};

std::map<std::string, Bytes> SampleDelivery::entries_;

TEST_F(SampleDelivery, HoldsEveryFileOfADeliveryWhereTheImportLooksForIt)
{
  std::vector<std::string> files;
  for (const auto& [name, bytes] : entries_)
    if (name.back() != '/')
      files.push_back(name);
  std::vector<std::string> expected = {kModel + "Area.json", kModel + "Basiskart/Alle data.dxf",
                                       kModel + "Lokalt nullpunkt.txt", kOrthophoto};
  for (const char* file : kCategoryFiles)
    expected.push_back(kModel + "3ds/" + file);
  // The map hands out its names in sorted order, so the expected list needs the same order to
  // compare equal. An extra file in the archive fails the test as well.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files, expected);
  for (const std::string& file : files)
    EXPECT_FALSE(Entry(file).empty()) << file;
}

TEST_F(SampleDelivery, EveryCategoryModelLoadsWithMaterialsAndValidFaces)
{
  for (const char* file : kCategoryFiles) {
    SCOPED_TRACE(file);
    Simple3dsScene scene;
    ASSERT_TRUE(LoadScene(Entry(kModel + "3ds/" + file), scene));
    ASSERT_FALSE(scene.meshes.empty());
    EXPECT_FALSE(scene.materials.empty());
    for (const Simple3dsMesh& mesh : scene.meshes) {
      EXPECT_FALSE(mesh.vertices.empty());
      EXPECT_FALSE(mesh.faces.empty());
      for (const Simple3dsFace& f : mesh.faces) {
        // The largest of the three indices stands for all of them; with 4 vertices it may be 3 at
        // most.
        EXPECT_LT(std::max({f.a, f.b, f.c}), mesh.vertices.size());
        EXPECT_LT(f.material, scene.materials.size());  // every face named by a material group
      }
    }
  }

  Simple3dsScene terrain;
  ASSERT_TRUE(LoadScene(Entry(kModel + "3ds/Terreng.3ds"), terrain));
  EXPECT_EQ(terrain.meshes.at(0).uvs.size(), terrain.meshes.at(0).vertices.size());
  EXPECT_GE(terrain.meshes.at(0).faces.size(), 300u);
  EXPECT_LE(terrain.meshes.at(0).faces.size(), 5000u);
  Simple3dsScene buildings;
  ASSERT_TRUE(LoadScene(Entry(kModel + "3ds/Bygning.3ds"), buildings));
  EXPECT_EQ(buildings.materials.size(), 2u);
}

// The extents step reads every ticked file as a model, the base map included.
TEST_F(SampleDelivery, TheBaseMapReadAsAModelAddsNothing)
{
  // The reader returns true with an empty scene for data that does not begin with a chunk it
  // knows, and the text of a DXF file is such data.
  Simple3dsScene scene;
  EXPECT_TRUE(LoadScene(Entry(kModel + "Basiskart/Alle data.dxf"), scene));
  EXPECT_TRUE(scene.meshes.empty());
}

TEST_F(SampleDelivery, TheOutlineIsTheTerrainsEdgeAndHoldsEveryModel)
{
  const Box outline = OutlineBox();
  const Box terrain = SceneBox("Terreng.3ds");
  // Holding in both directions means that the two boxes have the same four edges in plan.
  EXPECT_TRUE(terrain.HoldsPlan(outline));
  EXPECT_TRUE(outline.HoldsPlan(terrain));
  for (const char* file : kCategoryFiles) {
    const Box box = SceneBox(file);
    EXPECT_TRUE(outline.HoldsPlan(box)) << file;
    EXPECT_GE(box.zMin, terrain.zMin - 1.0) << file;  // standing on the ground, not below it
  }
  EXPECT_GT(terrain.zMax - terrain.zMin, 5.0);  // a slope and a hill, not a plane

  // The orthophoto's name gives the outline's size in millimetres.
  EXPECT_DOUBLE_EQ((outline.xMax - outline.xMin) * 1000.0, 200000.0);
  EXPECT_DOUBLE_EQ((outline.yMax - outline.yMin) * 1000.0, 150000.0);
}

TEST_F(SampleDelivery, TheOrthophotoIsABaselineJpegOfTheOutlinesProportions)
{
  const Bytes& jpeg = Entry(kOrthophoto);
  ASSERT_GT(jpeg.size(), 4u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  EXPECT_EQ(jpeg[jpeg.size() - 2], 0xFF);
  EXPECT_EQ(jpeg[jpeg.size() - 1], 0xD9);
  // Walk the marker segments up to the frame header.
  std::size_t at = 2;
  // A segment's length is big-endian and counts its own two bytes but not the marker's two: a
  // length of 16 moves 18 bytes on. The bound of 9 keeps the height and width bytes read below
  // inside the data.
  while (at + 9 < jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xC0)
    at += 2 + (jpeg[at + 2] << 8 | jpeg[at + 3]);
  ASSERT_LT(at + 9, jpeg.size());
  ASSERT_EQ(jpeg[at + 1], 0xC0);
  const int height = jpeg[at + 5] << 8 | jpeg[at + 6];
  const int width = jpeg[at + 7] << 8 | jpeg[at + 8];
  // Multiplying crosswise compares the proportions in whole numbers, with no rounding. A picture
  // of 2000 by 1500 would pass, as both sides are 300000.
  EXPECT_EQ(width * 150, height * 200);
}

TEST_F(SampleDelivery, TheBaseMapLoadsWithItsEntitiesOnTheirLayers)
{
  SimpleDxf::SimpleDxf dxf;
  ASSERT_TRUE(dxf.LoadSceneFromMemory(Entry(kModel + "Basiskart/Alle data.dxf"))) << dxf.failureText;

  std::map<std::string, std::map<std::uint32_t, int>> counts;  // layer, type: count
  const Box outline = OutlineBox();
  Box drawn;
  std::string texts;
  for (const SimpleDxf::Entity* e : dxf.entities) {
    ++counts[e->layerName][e->type];
    EXPECT_NE(e->layer, nullptr) << e->layerName;  // every layer is in the LAYER table
    // Arcs and circles have no branch here: they are counted by layer and type, but add no point
    // to the drawn box. Inserts add their insertion point and not the extent of their block.
    if (const auto* p = dynamic_cast<const SimpleDxf::Polyline*>(e)) {
      EXPECT_EQ(p->vertexCount, 0);  // a count would stop the base map's drawing
      EXPECT_GE(p->vertices.size(), 3u);
      for (const SimpleDxf::Vertex* v : p->vertices)
        drawn.Add(v->point.x, v->point.y);
    } else if (const auto* l = dynamic_cast<const SimpleDxf::Line*>(e)) {
      drawn.Add(l->start.x, l->start.y);
      drawn.Add(l->end.x, l->end.y);
    } else if (const auto* t = dynamic_cast<const SimpleDxf::Text*>(e)) {
      drawn.Add(t->insertion.x, t->insertion.y);
      texts += t->text + "\n";
    } else if (const auto* i = dynamic_cast<const SimpleDxf::Insert*>(e)) {
      ASSERT_NE(i->block, nullptr);
      EXPECT_EQ(i->block->entities.size(), 3u);
      drawn.Add(i->insertion.x, i->insertion.y);
    }
  }
  using namespace SimpleDxf;
  const std::map<std::string, std::map<std::uint32_t, int>> expected = {
      {"Bygning", {{EntityPolyline, 8}}},
      {"Vegkant", {{EntityLine, 3}, {EntityArc, 2}, {EntityPolyline, 2}}},
      {"Gjerde", {{EntityPolyline, 1}}},
      {"Vann", {{EntityCircle, 1}}},
      {"Vegetasjon", {{EntityCircle, 8}}},
      {"Tekst", {{EntityText, 5}}},
      {"VA", {{EntityInsert, 3}}},
  };
  // Comparing the whole maps also fails on a layer or an entity type that is not in the list.
  EXPECT_EQ(counts, expected);
  EXPECT_TRUE(outline.HoldsPlan(drawn));
  // The letters are outside ASCII, so they are found only if the reader gives the texts in the
  // same encoding as these literals.
  for (const char* letters : {"æ", "ø", "å", "Ø", "Å"})
    EXPECT_NE(texts.find(letters), std::string::npos) << letters;
}

// One reader of the coordinate file takes the northing and the easting by line position.
TEST_F(SampleDelivery, TheCoordinateFileHasTheZeroPointOnItsThirdAndFourthLines)
{
  const Bytes& bytes = Entry(kModel + "Lokalt nullpunkt.txt");
  std::vector<std::string> lines;
  std::string line;
  // Carriage returns are dropped, so both kinds of line ending give the same lines. Text after the
  // last line feed is not added, so the count of 8 below also requires the last line to be ended.
  for (unsigned char c : bytes) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += static_cast<char>(c);
    }
  }
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[2].rfind("Globalt nullpunkt nord: ", 0), 0u);
  EXPECT_EQ(lines[3].rfind("Globalt nullpunkt øst: ", 0), 0u);
  // These lines may stand anywhere in the file. The keys are matched as prefixes, so "Global lat:
  // 59.9" accepts a value with more decimals.
  for (const char* key : {"Global lat: 59.9", "Global lon: 10.7", "Koordinatsystem: EUREF89 UTM sone 32",
                          "Høydesystem: NN2000", "Kartprojeksjon: UTM", "Sone: 32"})
    EXPECT_NE(std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(key, 0) == 0; }),
              lines.end())
        << key;
}

}  // namespace
