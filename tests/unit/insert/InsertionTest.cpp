// The whole insertion of a small delivery, as the import command runs it:
// extents, insertion, geographic reference.
#include <clocale>
#include <string>
#include "../readers/DxfTestSupport.h"
#include "InsertTestHost.h"
#include "import_map.h"

using namespace insert_test;
using readers_test::G;

namespace {

// Runs the import's calls against the simulated host and checks the elements, library parts,
// attributes and undo steps stored there. A test calls WriteDelivery to fill the project folder,
// adds records whose paths point into it, and then runs the insertion, mostly through Import. The
// project name is shared state: folder paths and options are built from it, so it has to be set
// before the files are written. CheckWholeDelivery holds the expectations for a full delivery and
// relies on the layer numbers its callers give their records.
class Insertion : public InsertHostTest {
protected:
  void WriteDelivery()
  {
    // The terrain rises from 10 at x = 0 to 20 at x = 100 and holds the lowest vertex of the
    // delivery; the other scenes lie within its rectangle and start at 11 or higher.
    WriteScene(CategoryFile("Terreng.3ds"), Slope(0, 0, 100, 80, 10, 20));
    WriteScene(CategoryFile("Bygning.3ds"), Slope(30, 30, 40, 40, 15, 25));
    WriteScene(CategoryFile("Veg.3ds"), Slope(45, 5, 55, 75, 15, 15));
    WriteScene(CategoryFile("Vann.3ds"), Slope(70, 50, 90, 70, 12, 12));
    WriteScene(CategoryFile("Vegetasjon.3ds"), Slope(10, 60, 20, 70, 11, 13));
    // One line on the drawing layer Veg and one text on Navn, so a test can count each kind and
    // tell the layers apart.
    WriteFile(BaseMapFile(), readers_test::EntitiesDrawing(
                                 readers_test::LineGroups("Veg", "45", "0", "0", "55", "80", "0") + G("0", "TEXT") +
                                 G("8", "Navn") + G("10", "50") + G("20", "40") + G("1", "Storgata")));
    WriteFile(OutlineFile(), ReadFile(Fixture("Area.json")));
    WriteFile(CoordinateFile(), ReadFile(Fixture("Lokalt nullpunkt.txt")));
    WriteFile(OrthophotoFile(), ReadFile(Fixture("ORTO_SCALE_X250000MM_Y180000MM.jpg")));
  }

  // Extents, insertion and geographic reference, as the command calls them.
  int Import()
  {
    // A failure here is recorded but does not stop the run, so the insertion's own result still
    // reaches the caller. Options() is built anew for each call and names only the side files that
    // exist at that moment.
    EXPECT_EQ(import_map_pick_origo(false, Records(), RecordCount(), Options()), 0);
    const int result = import_map_database_insert(Records(), RecordCount(), Options());
    import_map_set_georeference(Options().local_origin_file);
    return result;
  }

  // The position of a name in this list is the number that stored elements carry as undoStep.
  std::vector<std::string> UndoNames()
  {
    std::vector<std::string> names;
    for (const hostsim::UndoStep& step : Project().undoSteps)
      names.push_back(step.name);
    return names;
  }

  // Returns the first placed object of that part, or null when the part was not placed, even if it
  // was written to the library.
  const hostsim::StoredElement* Object(const std::string& part)
  {
    for (const hostsim::StoredElement* e : Elements(API_ObjectID))
      if (e->libPartName == part)
        return e;
    return nullptr;
  }

  // Gives -1 when the material is missing, so a comparison with a mesh's topMat or with 0 fails
  // instead of dereferencing null.
  Int32 MaterialIndex()
  {
    const hostsim::StoredAttribute* m = Project().FindAttributeByName(API_MaterialID, "Tolvane_Ortophoto");
    return m != nullptr ? m->record.header.index : -1;
  }

  // The ASSERT lines leave only this helper; the calling test goes on after it.
  void CheckWholeDelivery()
  {
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Placing TOLVANE Geocoordinate", "Placing TOLVANE elements",
                                                     "Placing TOLVANE mesh elements", "Placing TOLVANE elements"}));
    EXPECT_EQ(Section("Tolvane_XYZ", API_Sect1DScript),
              "Tolvane_X = 597280.250000\nTolvane_Y = 6643210.500000\nTolvane_Z = 0.000000\n"
              "Vertical_Datum=\"NN2000\"\nMap_Projection=\"UTM\"\nMap_Zone=\"32\"\n"
              "end Tolvane_X, Tolvane_Y, Tolvane_Z, Vertical_Datum, Map_Projection, Map_Zone\n");

    const hostsim::StoredElement* tag = Object("Tolvane_Geocoordinate");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->undoStep, 0);
    // The level is the lowest height of the delivery, the terrain's 10, and the layer 3 is the one
    // in the terrain's record.
    EXPECT_EQ(tag->record.object.level, 10.0);
    EXPECT_EQ(tag->record.header.layer, 3);
    EXPECT_EQ(Param(*tag, "bGeodeticData")->number, 1.0);

    // The terrain's part is written and not placed; the others are objects at their heights.
    EXPECT_NE(Host().FindLibPart("Sentrum_Terreng"), nullptr);
    EXPECT_EQ(Object("Sentrum_Terreng"), nullptr);
    // Roads and water are lifted by 0.1, buildings and vegetation by nothing. The story lies at 0
    // here, so the offsets appear unchanged as levels.
    for (const auto& expected : std::vector<std::pair<std::string, double>>{
             {"Sentrum_Bygning", 0.0}, {"Sentrum_Veg", 0.1}, {"Sentrum_Vann", 0.1}, {"Sentrum_Vegetasjon", 0.0}}) {
      const hostsim::StoredElement* object = Object(expected.first);
      ASSERT_NE(object, nullptr) << expected.first;
      EXPECT_EQ(object->undoStep, 1);
      EXPECT_EQ(object->record.object.level, expected.second);
      EXPECT_EQ(object->record.object.pos.x, 0.0);
      EXPECT_EQ(object->record.header.layer, expected.first == "Sentrum_Veg" ? 5 : 2);
    }
    // Four placed parts and the geolocation object make five; the terrain adds none.
    EXPECT_EQ(Elements(API_ObjectID).size(), 5u);
    // The generated part's box is the extents cut to whole units: the outline's 100 by 80.5.
    EXPECT_NE(Section("Sentrum_Veg", API_Sect1DScript).find("B = 80.000000"), std::string::npos);

    const hostsim::StoredAttribute* material =
        Project().FindAttributeByName(API_MaterialID, "Tolvane_Ortophoto");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->textureFile, LibraryFolder() + "/Tolvane_Ortofoto_Sentrum.jpg");
    // The photo's file name gives the width as X250000MM, which is 250 in metres.
    EXPECT_EQ(material->record.material.texture.xSize, 250.0);

    const auto meshes = Elements(API_MeshID);
    ASSERT_FALSE(meshes.empty());
    // The fill 7 comes from the terrain's record, where Record() sets it, and the top material has
    // to be the orthophoto's.
    for (const hostsim::StoredElement* mesh : meshes) {
      EXPECT_EQ(mesh->undoStep, 2);
      EXPECT_EQ(mesh->record.mesh.topMat, MaterialIndex());
      EXPECT_EQ(mesh->record.header.layer, 3);
      EXPECT_EQ(mesh->record.mesh.fillInd, 7);
    }

    // Line and text land on layers named as in the drawing, so the one layer number in the base
    // map's record does not decide where they go.
    const auto lines = Elements(API_LineID);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->undoStep, 3);
    EXPECT_EQ(LayerName(lines[0]->record.header.layer), "Veg");
    const auto texts = Elements(API_TextID);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(LayerName(texts[0]->record.header.layer), "Navn");

    EXPECT_EQ(Project().geo.place.latitude, 59.91273);
#if DEVKIT_HAS_GEO_REQUESTS
    EXPECT_EQ(Project().geo.texts[3], "NN2000");
    // The same easting as Tolvane_X in the part's script above: both come from the coordinate
    // file.
    EXPECT_EQ(Project().geo.eastings, 597280.25);
#endif
    // The streamed text is evaluated only when the check fails, so the index never meets an empty
    // list.
    EXPECT_TRUE(Alerts().empty()) << Alerts()[0];
    EXPECT_EQ(Host().ExceptionsCaught(), 0);
  }
};

TEST_F(Insertion, AWholeDeliveryMakesFourUndoStepsInOrder)
{
  WriteDelivery();
  Record(0, CategoryFile("Terreng.3ds"), 3);
  Record(1, CategoryFile("Bygning.3ds"), 2);
  Record(2, CategoryFile("Veg.3ds"), 5);
  Record(5, CategoryFile("Vann.3ds"), 2);
  Record(6, CategoryFile("Vegetasjon.3ds"), 2);
  Record(import_category_basemap, BaseMapFile(), 4);
  // Counted before the import, because the check at the end compares against this number plus one.
  const std::size_t libraries = Project().libraries.size();
  EXPECT_EQ(Import(), 0);
  CheckWholeDelivery();
  // The list read before the parts were written is handed back: with the add-on's library.
  EXPECT_EQ(Project().libraries.size(), libraries + 1);
}

TEST_F(Insertion, NumbersKeepTheirPointUnderADecimalCommaLocale)
{
  // Copied into a string because a later setlocale call may overwrite the buffer behind the
  // returned pointer.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "nb_NO.UTF-8") == nullptr)
    GTEST_SKIP() << "the locale nb_NO.UTF-8 is not installed";
  WriteDelivery();
  Record(0, CategoryFile("Terreng.3ds"), 3);
  Record(1, CategoryFile("Bygning.3ds"), 2);
  Record(2, CategoryFile("Veg.3ds"), 5);
  Record(5, CategoryFile("Vann.3ds"), 2);
  Record(6, CategoryFile("Vegetasjon.3ds"), 2);
  Record(import_category_basemap, BaseMapFile(), 4);
  const int result = Import();
  // The locale belongs to the whole process, so it is put back before the checks and before other
  // tests run. With a decimal comma in force, formatted output would read 597280,250000 where the
  // script needs a point.
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(result, 0);
  CheckWholeDelivery();
}

TEST_F(Insertion, OnlyTheBaseMapStillMakesTheGeolocationAndTheMaterial)
{
  WriteDelivery();
  Record(import_category_basemap, BaseMapFile(), 4);
  EXPECT_EQ(Import(), 0);
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Placing TOLVANE Geocoordinate", "Placing TOLVANE elements",
                                                   "Placing TOLVANE elements"}));
  // The objects' step is opened even with nothing to place, so it stays empty; without terrain
  // there is no mesh step, which leaves three.
  EXPECT_TRUE(Project().undoSteps[1].created.empty());
  EXPECT_NE(Object("Tolvane_Geocoordinate"), nullptr);
  // Without a vertex the geolocation object lies at level 0.
  EXPECT_EQ(Object("Tolvane_Geocoordinate")->record.object.level, 0.0);
  EXPECT_GT(MaterialIndex(), 0);
  EXPECT_EQ(Elements(API_LineID).size(), 1u);
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(Insertion, ASecondProjectsTerrainCarriesItsOwnPhoto)
{
  WriteDelivery();
  Record(0, CategoryFile("Terreng.3ds"), 3);
  EXPECT_EQ(Import(), 0);
  const std::size_t firstMeshes = Elements(API_MeshID).size();
  ASSERT_GT(firstMeshes, 0u);

  // The old records point into the first project's folder, and the new name must be set before
  // WriteDelivery and Record build their paths from it.
  ClearRecords();
  SetProjectName("Bergen");
  WriteDelivery();
  Record(0, CategoryFile("Terreng.3ds"), 3);
  // Drops the reports of the first import, so that the next call returns only those of the second.
  TakeReports();
  EXPECT_EQ(Import(), 0);
  EXPECT_EQ(TakeReports(), std::vector<std::string>{"The terrain's orthophoto material is \"Tolvane_Ortophoto_Bergen\""});
  const hostsim::StoredAttribute* own = Project().FindAttributeByName(API_MaterialID, "Tolvane_Ortophoto_Bergen");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->textureFile, LibraryFolder() + "/Tolvane_Ortofoto_Bergen.jpg");
  const auto meshes = Elements(API_MeshID);
  ASSERT_GT(meshes.size(), firstMeshes);
  // Meshes are listed in the order of creation: those below firstMeshes must keep the first
  // project's material, and the later ones carry the new one.
  for (std::size_t i = 0; i < meshes.size(); ++i)
    EXPECT_EQ(meshes[i]->record.mesh.topMat, i < firstMeshes ? MaterialIndex() : own->record.header.index);
  EXPECT_TRUE(Alerts().empty()) << Alerts()[0];
}

TEST_F(Insertion, RoadsAndWaterWithoutTerrainAreObjectsAndNoMesh)
{
  WriteDelivery();
  Project().stories[0].level = 3.0;
  Record(2, CategoryFile("Veg.3ds"), 5);
  Record(5, CategoryFile("Vann.3ds"), 2);
  EXPECT_EQ(Import(), 0);
  EXPECT_TRUE(Elements(API_MeshID).empty());
  ASSERT_NE(Object("Sentrum_Vann"), nullptr);
  // The level is relative to the story: 0.1 above zero on a story at 3.0 gives -2.9.
  EXPECT_DOUBLE_EQ(Object("Sentrum_Vann")->record.object.level, 0.1 - 3.0);
  EXPECT_EQ(UndoNames().size(), 2u);
}

TEST_F(Insertion, AFailingMeshIsReportedAndTheBaseMapIsDrawnAfterIt)
{
  WriteDelivery();
  // Has to follow WriteDelivery, which writes the usual outline to the same path.
  WriteFile(OutlineFile(), R"({"coordinates": [[[0, 0], [10, 0]]]})");  // too few points for a mesh
  Record(0, CategoryFile("Terreng.3ds"), 3);
  Record(import_category_basemap, BaseMapFile(), 4);
  EXPECT_NE(Import(), 0);
  const std::vector<std::string> alerts = Alerts();
  ASSERT_FALSE(alerts.empty());
  EXPECT_EQ(alerts.back(), "Error creating mesh: Terrain");
  EXPECT_TRUE(Elements(API_MeshID).empty());
  // The objects' step has this name too, so the line counted below is what proves that the base
  // map was drawn.
  EXPECT_EQ(UndoNames().back(), "Placing TOLVANE elements");
  EXPECT_EQ(Elements(API_LineID).size(), 1u);
}

TEST_F(Insertion, ALongProjectNameIsCutToTheHostsNameField)
{
  WriteDelivery();
  Record(6, CategoryFile("Vegetasjon.3ds"), 2);
  ImportOptions options = Options();
  // Only the option is changed, since the files stay in the Sentrum folder. Import() would build
  // fresh options and lose the long name, so its first two calls are made directly.
  options.project_name = GS::UniString(std::string(250, 'p').c_str());
  ASSERT_EQ(import_map_pick_origo(false, Records(), RecordCount(), options), 0);
  import_map_database_insert(Records(), RecordCount(), options);
  // The full name would have 250 + 11 = 261 characters; 255 remain, which leaves "_Vege" of
  // "_Vegetasjon".
  const std::string expected = std::string(250, 'p') + "_Vege";
  EXPECT_NE(Host().FindLibPart(expected), nullptr);
  ASSERT_NE(Object(expected), nullptr);
}

TEST_F(Insertion, TheStoryLevelThatCannotBeReadIsReportedAndTakenAsZero)
{
  WriteDelivery();
  Record(1, CategoryFile("Bygning.3ds"), 2);
  Faults().Set("gsto", APIERR_GENERAL);
  EXPECT_EQ(Import(), 0);
  ASSERT_NE(Object("Sentrum_Bygning"), nullptr);
  EXPECT_EQ(Object("Sentrum_Bygning")->record.object.level, 0.0);
  // The whole list is compared, so the failed reading must be reported exactly once, while the
  // import still returns 0.
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Error while reading the story settings: " +
                                               std::to_string(static_cast<int>(APIERR_GENERAL)) +
                                               "; the objects are placed from the level 0"});
}

}  // namespace
