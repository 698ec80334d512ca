// The site outline "Area.json" and the common extents and placement of an import.
#include <cfloat>
#include <string>
#include "InsertTestHost.h"
#include "MapExtents.h"
#include "SiteOutline.h"
#include "import_map.h"

using namespace insert_test;

namespace {

// Checks the two sources of an import's extents and how they meet. ReadOutline turns the first
// ring of a JSON text into plan points, and CalcBoundingBox gathers bounds from the vertices of
// the recorded 3DS files. import_map_pick_origo joins them: every record gets the same box, with
// the plan from the outline and the heights from the vertices, together with origin and angle. The
// tests on SiteOutline look at the reading alone, those on Extents at the joined result, and both
// compare the reports that bad input leaves.
class SiteOutline : public InsertHostTest {
protected:
  GS::Array<API_Coord> Read(const std::string& bytes)
  {
    WriteFile(Path("Area.json"), bytes);
    return ReadOutline(Loc(Path("Area.json")));
  }
};

// Pairs can be compared with == and are printed readably by googletest when they differ.
std::vector<std::pair<double, double>> Points(const GS::Array<API_Coord>& outline)
{
  std::vector<std::pair<double, double>> points;
  for (const API_Coord& c : outline)
    points.emplace_back(c.x, c.y);
  return points;
}

TEST_F(SiteOutline, TheFirstRingIsReadAsItStands)
{
  EXPECT_EQ(Points(ReadOutline(Loc(Fixture("Area.json")))),
            (std::vector<std::pair<double, double>>{{0, 0}, {100, 0}, {100, 80.5}, {0, 80.5}, {0, 0}}));
  // Heights, further rings and a zero byte with what follows it are not read.
  EXPECT_EQ(Points(Read(std::string("{\"coordinates\": [[[1.5, 2, 9], [3, -4e2]], [[7, 7]]]}\n") + '\0' + "junk")),
            (std::vector<std::pair<double, double>>{{1.5, 2}, {3, -400}}));
  EXPECT_TRUE(ReportTexts().empty());
}

struct OutlineCase {
  const char* name;
  const char* text;
  // True for a text that is refused with one report, false for one that is accepted but holds no
  // points.
  bool reported;
};

class SiteOutlineWithoutPoints : public SiteOutline, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(SiteOutlineWithoutPoints, GivesAnEmptyOutline)
{
  EXPECT_EQ(Read(GetParam().text).GetSize(), 0u);
  const std::vector<std::string> reports = ReportTexts();
  if (GetParam().reported) {
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("Error while reading the site outline (" + Path("Area.json") + "): ", 0), 0u)
        << reports[0];
    // The refusal also reaches the user as an alert.
    EXPECT_EQ(Alerts().size(), 1u);
  } else {
    EXPECT_TRUE(reports.empty());
  }
}

// Missing points are no fault: empty or null coordinates and an empty or null ring stay silent.
// Any other shape is refused as a whole. In PointShort the good point [0, 0] comes before the
// short [1], yet the outline is empty and not cut down to the good part.
INSTANTIATE_TEST_SUITE_P(
    Texts, SiteOutlineWithoutPoints,
    ::testing::Values(OutlineCase{"EmptyCoordinates", R"({"coordinates": []})", false},
                      OutlineCase{"NullCoordinates", R"({"coordinates": null})", false},
                      OutlineCase{"NullRing", R"({"coordinates": [null]})", false},
                      OutlineCase{"EmptyRing", R"({"coordinates": [[]]})", false},
                      OutlineCase{"EmptyFile", "", true},
                      OutlineCase{"NotJson", "coordinates", true},
                      OutlineCase{"TextAfterTheValue", R"({"coordinates": []} x)", true},
                      OutlineCase{"Comment", "{\"coordinates\": [] /* c */}", true},
                      OutlineCase{"TopLevelArray", "[[[0, 0]]]", true},
                      OutlineCase{"NoCoordinates", R"({"type": "Polygon"})", true},
                      OutlineCase{"CoordinatesText", R"({"coordinates": "0,0"})", true},
                      OutlineCase{"RingNumber", R"({"coordinates": [5]})", true},
                      OutlineCase{"RingText", R"({"coordinates": ["ring"]})", true},
                      OutlineCase{"RingTrue", R"({"coordinates": [true]})", true},
                      OutlineCase{"RingObject", R"({"coordinates": [{"a": [1, 2]}]})", true},
                      OutlineCase{"PointNumber", R"({"coordinates": [[[0, 0], 5]]})", true},
                      OutlineCase{"PointShort", R"({"coordinates": [[[0, 0], [1]]]})", true},
                      OutlineCase{"PointNull", R"({"coordinates": [[[0, null]]]})", true},
                      OutlineCase{"PointText", R"({"coordinates": [[["0", 1]]]})", true},
                      OutlineCase{"PointTooLarge", R"({"coordinates": [[[0, 0], [1e999, 5]]]})", true},
                      OutlineCase{"DeepNesting", "{\"coordinates\": [[[0, 0], [[[[[[[[[[[[[[[[[[[[[[[[[[", true}),
    [](const ::testing::TestParamInfo<OutlineCase>& info) { return std::string(info.param.name); });

TEST_F(SiteOutline, AMissingFileIsReported)
{
  // An empty Location means that the delivery has no outline, so its report names no path. The
  // second call has a path that cannot be opened, and that report names it.
  EXPECT_EQ(ReadOutline(IO::Location()).GetSize(), 0u);
  EXPECT_EQ(ReadOutline(Loc(Path("none.json"))).GetSize(), 0u);
  EXPECT_EQ(ReportTexts(),
            (std::vector<std::string>{
                "Error while reading the site outline: the delivery has no \"Area.json\"",
                "Error while reading the site outline (" + Path("none.json") + "): the file cannot be read"}));
}

// --- Common extents ---------------------------------------------------------

class Extents : public InsertHostTest {
protected:
  void SetUp() override
  {
    InsertHostTest::SetUp();
    // The terrain's plan, 10 to 110.9 by 20 to 70, is wider than the outline's 15 to 95 by 25 to
    // 60, so a result shows which source it came from. Heights run from 5 to 5.6 in the terrain
    // and from 7 to 12 in the building.
    WriteScene(CategoryFile("Terreng.3ds"), Slope(10, 20, 110.9f, 70, 5, 5.6f));
    WriteScene(CategoryFile("Bygning.3ds"), Slope(30, 30, 40, 40, 7, 12));
    WriteFile(OutlineFile(), R"({"coordinates": [[[15, 25], [95, 25], [95, 60], [15, 60]]]})");
  }
};

TEST_F(Extents, EveryRecordGetsTheOutlinesPlanAndTheVerticesHeights)
{
  Record(0, CategoryFile("Terreng.3ds"));
  Record(1, CategoryFile("Bygning.3ds"));
  // Stand for the values of an earlier placement. The mode without interaction has to set them
  // back to zero and must not place the import by them.
  rubber_pos = {4, 5, 6};
  rubber_angle = 1.0;
  ASSERT_EQ(import_map_pick_origo(false, Records(), RecordCount(), Options()), 0);
  // Both records get the common box: 95 - 15 = 80 and 60 - 25 = 35 from the outline, and 12 - 5 =
  // 7 from the building's top and the terrain's lowest point.
  for (import_object* record : {Records()[0], Records()[1]}) {
    EXPECT_EQ(record->box_min_x, 15.0);
    EXPECT_EQ(record->box_min_y, 25.0);
    EXPECT_EQ(record->box_min_z, 5.0);
    EXPECT_EQ(record->size_x, 80u);
    EXPECT_EQ(record->size_y, 35u);
    EXPECT_EQ(record->size_z, 7u);
    EXPECT_EQ(record->origo_x, 0.0);
    EXPECT_EQ(record->origo_y, 0.0);
    EXPECT_EQ(record->angle, 0.0);
  }
  EXPECT_EQ(rubber_pos.x, 0.0);
  EXPECT_EQ(rubber_angle, 0.0);
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(Extents, BoundsMoveOnlyForFiniteCoordinatesAndSizesAreWholeUnits)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The second vertex has no finite coordinate and moves nothing. The fourth counts only with its
  // y of 2.4, which lies inside the bounds already found.
  WriteScene(CategoryFile("Vann.3ds"), mesh_test::Scene({mesh_test::Mesh(
                                           {{1, 2, 0.2f}, {nan, -inf, nan}, {124.9f, 2.6f, 0.8f}, {inf, 2.4f, inf}})}));
  Record(5, CategoryFile("Vann.3ds"));
  API_Box3D box = {};
  ASSERT_EQ(CalcBoundingBox(const_cast<import_object const**>(Records()), RecordCount(), &box), 0);
  // The vertices are floats, and 124.9f widened to double is not the double 124.9, so the
  // comparison is made in float.
  EXPECT_FLOAT_EQ(static_cast<float>(box.xMax), 124.9f);
  EXPECT_FLOAT_EQ(static_cast<float>(box.yMin), 2.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(box.zMax), 0.8f);
  SetMapLayerMetaData(Records(), RecordCount(), box, {0, 0, 0}, 0.0);
  // Fractions are cut off and not rounded: 124.9 - 1 = 123.9 gives 123, while 2.6 - 2 = 0.6 and
  // 0.8 - 0.2 = 0.6 both give 0.
  EXPECT_EQ(Records()[0]->size_x, 123u);
  EXPECT_EQ(Records()[0]->size_y, 0u);
  EXPECT_EQ(Records()[0]->size_z, 0u);
}

TEST_F(Extents, AnAxisWithoutAnyCoordinateGetsMinimumAndSizeZero)
{
  // A base map alone has no vertex, and a delivery without "Area.json" no plan extents.
  WriteFile(BaseMapFile(), "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
  Record(import_category_basemap, BaseMapFile());
  ImportOptions options = Options();
  options.outline = IO::Location();
  // Having neither outline nor vertices does not fail the call: it returns 0 and leaves one report
  // about the outline.
  ASSERT_EQ(import_map_pick_origo(false, Records(), RecordCount(), options), 0);
  const import_object& r = *Records()[0];
  EXPECT_EQ(std::vector<double>({r.box_min_x, r.box_min_y, r.box_min_z}), std::vector<double>({0, 0, 0}));
  EXPECT_EQ(std::vector<UInt64>({r.size_x, r.size_y, r.size_z}), std::vector<UInt64>({0, 0, 0}));
  EXPECT_EQ(ReportTexts(),
            std::vector<std::string>{"Error while reading the site outline: the delivery has no \"Area.json\""});
}

TEST_F(Extents, AMissingFileEndsTheExtentsWithoutPlacement)
{
  Record(0, CategoryFile("Terreng.3ds"));
  Record(import_category_basemap, BaseMapFile());  // gone since the scan
  ASSERT_NE(import_map_pick_origo(false, Records(), RecordCount(), Options()), 0);
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Error: 3DS File (" + BaseMapFile() + ") not found!"});
  // The terrain is recorded before the missing file, yet nothing of it may reach the records:
  // box_min_z stays 0 and does not become the terrain's 5.
  EXPECT_EQ(Records()[0]->size_x, 0u);
  EXPECT_EQ(Records()[0]->box_min_z, 0.0);
}

TEST_F(Extents, ARejectedSceneStopsTheReadingButNotTheExtents)
{
  WriteFile(CategoryFile("Veg.3ds"), TruncatedVertexList());
  // Lies at -50, far below the terrain, so that reading this file would show at once in the
  // heights.
  WriteScene(CategoryFile("Vann.3ds"), Slope(0, 0, 1, 1, -50, -50));
  Record(0, CategoryFile("Terreng.3ds"));
  Record(2, CategoryFile("Veg.3ds"));
  Record(5, CategoryFile("Vann.3ds"));
  ASSERT_EQ(import_map_pick_origo(false, Records(), RecordCount(), Options()), 0);
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Error while parsing 3DS File (" + CategoryFile("Veg.3ds") + ")!"});
  // The heights of the terrain alone: the water file is not read.
  EXPECT_EQ(Records()[2]->box_min_z, 5.0);
  // 5.6 - 5 = 0.6 is cut to 0. With the water the minimum would be -50 and the size 55.
  EXPECT_EQ(Records()[2]->size_z, 0u);
}

TEST_F(Extents, TheBoxMinimumHoldsYBeforeX)
{
  Record(1, CategoryFile("Bygning.3ds"));
  // Each axis has values of its own, so swapped axes cannot pass unseen. The sizes are 11 - 10 =
  // 1, 22 - 20 = 2 and 33 - 30 = 3.
  SetMapLayerMetaData(Records(), 1, {10, 20, 30, 11, 22, 33}, {1, 2, 3}, 0.5);
  const import_object& r = *Records()[0];
  EXPECT_EQ(r.box_min_y, 20.0);
  EXPECT_EQ(r.box_min_x, 10.0);
  EXPECT_EQ(r.origo_y, 2.0);
  EXPECT_EQ(r.origo_x, 1.0);
  EXPECT_EQ(r.angle, 0.5);
  EXPECT_EQ(std::vector<UInt64>({r.size_x, r.size_y, r.size_z}), std::vector<UInt64>({1, 2, 3}));
}

TEST_F(Extents, TheInteractiveModeTurnsTheRectangleTowardsTheCursor)
{
  Record(0, CategoryFile("Terreng.3ds"));
  // The first point sets the origin and the second the direction. From (100, 200) to (90, 200) the
  // line runs along negative x, which is an angle of pi. The cursor's move over (50, 60) must not
  // influence the result.
  Script(R"({"steps": [{"point": [100, 200, 0], "moves": [[50, 60, 0]]}, {"point": [90, 200, 0]}]})");
  ASSERT_EQ(import_map_pick_origo(true, Records(), RecordCount(), Options()), 0);
  EXPECT_EQ(Records()[0]->origo_x, 100.0);
  EXPECT_EQ(Records()[0]->origo_y, 200.0);
  EXPECT_NEAR(Records()[0]->angle, 3.14159265358979, 1e-9);

  // A null point ends the input without a placement, and the call has to return a non-zero code.
  Script(R"({"steps": [{"point": null}]})");
  EXPECT_NE(import_map_pick_origo(true, Records(), RecordCount(), Options()), 0);
}

}  // namespace
