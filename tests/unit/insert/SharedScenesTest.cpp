// The category files are read once for the extents and the library parts: the
// parts made from the scenes that the extents kept are byte for byte those
// made from the files, also when the 3DS reader rejects one of them.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include "InsertTestHost.h"
#include "MapExtents.h"
#include "import_map.h"

using namespace insert_test;

namespace {

// Imports one delivery in two ways and compares the outcomes: without shared scenes the insertion
// reads the files for itself, and with an import_scenes object in the options it takes what the
// extents stage has read. Import runs the two stages in their needed order, extents first, since
// that stage fills the scenes and the placement. Generated parts and reports are gathered as plain
// maps and lists, so whole runs can be compared. The last test looks at the extents stage alone
// and at what the base map adds to the heights.
class SharedScenes : public InsertHostTest {
protected:
  void WriteDelivery(bool rejectedRoads)
  {
    WriteScene(CategoryFile("Terreng.3ds"), Slope(0, 0, 100, 80, 10, 20));
    WriteScene(CategoryFile("Bygning.3ds"), Slope(30, 30, 40, 40, 15, 25));
    // A vertex list that breaks off makes the 3DS reader reject the roads, while the other
    // categories stay readable.
    if (rejectedRoads)
      WriteFile(CategoryFile("Veg.3ds"), TruncatedVertexList());
    else
      WriteScene(CategoryFile("Veg.3ds"), Slope(45, 5, 55, 75, 15, 15));
    WriteScene(CategoryFile("Vann.3ds"), Slope(70, 50, 90, 70, 12, 12));
    WriteFile(BaseMapFile(), "  0\nEOF\n");
    WriteFile(OutlineFile(), ReadFile(Fixture("Area.json")));
    Record(0, CategoryFile("Terreng.3ds"), 3);
    Record(1, CategoryFile("Bygning.3ds"), 2);
    Record(2, CategoryFile("Veg.3ds"), 5);
    Record(5, CategoryFile("Vann.3ds"), 2);
    Record(import_category_basemap, BaseMapFile(), 4);
  }

  // Every section of the generated parts, by part and section type.
  std::map<std::string, std::string> Parts()
  {
    // The key holds part name, section type and sub-identifier, so a section that only one run
    // produced shows up just like changed bytes.
    std::map<std::string, std::string> parts;
    for (const hostsim::LibPart& part : Host().LibParts())
      if (part.name.rfind(ProjectName() + "_", 0) == 0)
        for (const hostsim::PartSection& s : part.sections)
          parts[part.name + "/" + std::to_string(s.type) + "/" + std::to_string(s.subIdent)] = s.bytes;
    return parts;
  }

  struct Outcome {
    std::map<std::string, std::string> parts;
    std::vector<std::string> reports;
  };

  // Removing the buildings file between the two stages leaves the kept scene as the only source
  // for that part.
  Outcome Import(const ImportOptions& options, bool removeBuildingsAfterExtents = false)
  {
    // Drops reports from before, so that the outcome holds those of this import alone.
    TakeReports();
    EXPECT_EQ(import_map_pick_origo(false, Records(), RecordCount(), options), 0);
    if (removeBuildingsAfterExtents)
      std::filesystem::remove(CategoryFile("Bygning.3ds"));
    import_map_database_insert(Records(), RecordCount(), options);
    return {Parts(), TakeReports()};
  }
};

TEST_F(SharedScenes, PartsFromTheKeptScenesAreThePartsFromTheFiles)
{
  for (bool rejectedRoads : {false, true}) {
    SCOPED_TRACE(rejectedRoads ? "roads rejected by the reader" : "every file read");
    WriteDelivery(rejectedRoads);
    const Outcome fromFiles = Import(Options());
    ImportOptions shared = Options();
    shared.scenes = std::make_shared<import_scenes>();
    const Outcome fromScenes = Import(shared);
    // Two empty maps would be equal as well, so the reference run must have made parts.
    EXPECT_FALSE(fromFiles.parts.empty());
    bool parseReported = false;
    for (const std::string& report : fromFiles.reports)
      parseReported = parseReported || report.rfind("Error while parsing 3DS File", 0) == 0;
    // The reference run must show the reader's message exactly when the roads are cut off;
    // otherwise equal reports would say nothing about the rejected case.
    EXPECT_EQ(parseReported, rejectedRoads);
    EXPECT_TRUE(fromScenes.parts == fromFiles.parts);
    EXPECT_EQ(fromScenes.reports, fromFiles.reports);
  }
}

TEST_F(SharedScenes, TheInsertionDoesNotReadAgainWhatTheExtentsRead)
{
  WriteDelivery(false);
  // The reference is made first, while the buildings file is still there.
  const Outcome fromFiles = Import(Options());
  ImportOptions shared = Options();
  shared.scenes = std::make_shared<import_scenes>();
  const Outcome fromScenes = Import(shared, true);
  EXPECT_TRUE(fromScenes.parts == fromFiles.parts) << "the buildings' part is made from the scene the extents kept";
}

}  // namespace

namespace {

// The base map adds no heights unless its bytes are a 3DS scene after all, as
// the 3DS reader would read them; one that cannot be read fails the extents.
TEST_F(SharedScenes, TheBaseMapIsReadButGivesHeightsOnlyAsA3dsScene)
{
  // The terrain alone spans heights 10 to 20, so any other bound below comes from the base map.
  WriteScene(CategoryFile("Terreng.3ds"), Slope(0, 0, 100, 80, 10, 20));
  Record(0, CategoryFile("Terreng.3ds"));
  import_object* baseMap = Record(import_category_basemap, BaseMapFile());
  API_Box3D box = {};
  // A short drawing, two texts of a few bytes and an empty file: none is a scene, and none may
  // move the heights or fail the call.
  for (const std::string& dxf : {std::string("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n"),
                                 std::string("MM"), std::string("==\r\n"), std::string()}) {
    WriteFile(BaseMapFile(), dxf);
    ASSERT_EQ(CalcBoundingBox(const_cast<import_object const**>(Records()), RecordCount(), &box), 0) << dxf;
    EXPECT_EQ(box.zMin, 10.0) << dxf;
    EXPECT_EQ(box.zMax, 20.0) << dxf;
  }
  // Heights -5 to 50 reach beyond the terrain on both sides, so both bounds have to move.
  WriteScene(BaseMapFile(), Slope(0, 0, 1, 1, -5, 50));
  ASSERT_EQ(CalcBoundingBox(const_cast<import_object const**>(Records()), RecordCount(), &box), 0);
  EXPECT_EQ(box.zMin, -5.0);
  EXPECT_EQ(box.zMax, 50.0);
  WriteFile(BaseMapFile(), TruncatedVertexList());
  TakeReports();
  // A base map that starts as a scene but breaks off is reported, and the call still returns 0.
  // Only the file that is gone, below, makes it fail.
  ASSERT_EQ(CalcBoundingBox(const_cast<import_object const**>(Records()), RecordCount(), &box), 0);
  EXPECT_EQ(TakeReports(), std::vector<std::string>{"Error while parsing 3DS File (" + BaseMapFile() + ")!"});
  baseMap->file = Loc(BaseMapFile() + ".gone");
  EXPECT_NE(CalcBoundingBox(const_cast<import_object const**>(Records()), RecordCount(), &box), 0);
}

}  // namespace
