// The two command bodies of the insertion: the generated parts placed as
// objects, and the terrain mesh handed over to the mesh creator.
#include <string>
#include "GDLCreator.h"
#include "InsertTestHost.h"
#include "import_map_objects.h"

using namespace insert_test;

namespace {

// Runs the two undoable commands directly, without the insertion around them, and checks the
// elements that the simulated host stores. Placement generates real library parts from small
// scenes, wraps each in an entry with layer and height offset, and passes the list to
// PlaceObjectsCommand. MeshHandOver prepares terrain, roads and a closed outline, and passes one
// entry to PlaceMeshCommand. In both, the distinct argument values let a check show which argument
// ended up in which field.
class Placement : public InsertHostTest {
protected:
  // A generated part of a small scene, as the insertion gets it back.
  API_LibPart Part(const std::string& name)
  {
    WriteScene(CategoryFile(name + ".3ds"), Slope(0, 0, 10, 10, 0, 1));
    API_LibPart part = {};
    const GS::UniString docName = GS::UniString::FromUtf8("Sentrum_" + name);
    // The name must be in place before CreateLibpart gets the structure. The copy stops one short
    // of the field, and the zeroed structure supplies the terminator.
    GS::ucsncpy(part.docu_UName, docName.ToUStr(), API_UniLongNameLen - 1);
    // The box matches the scene: 10 by 10 in plan and 1 high.
    API_Box3D box = {0, 0, 0, 10, 10, 1};
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(CGDLCreator::GetInstance()->CreateLibpart(Loc(CategoryFile(name + ".3ds")), &part, &box, 1, 2, 3, 4, 5),
              0);
    return part;
  }

  ObjectGenerationInfo Entry(const API_LibPart& part, Int16 layer, double zOffset)
  {
    ObjectGenerationInfo entry;
    entry.libPart = part;
    entry.layer = layer;
    entry.zOffset = zOffset;
    return entry;
  }

  GSErrCode PlaceObjects(const GS::Array<ObjectGenerationInfo>& list, double storyLevel)
  {
    // The objects' position is (5, 6) and their angle 0.25; each entry adds its own layer and
    // height offset.
    return ACAPI_CallUndoableCommand("Placing TOLVANE elements", PlaceObjectsCommand(list, 5, 6, storyLevel, 0.25));
  }
};

TEST_F(Placement, ObjectsArePlacedAtTheOriginAtTheirHeightAboveTheStory)
{
  GS::Array<ObjectGenerationInfo> list;
  list.Push(Entry(Part("Bygning"), 2, 0.0));
  // The entry in the middle shows that a bad part costs one alert and the entry after it is still
  // placed.
  list.Push(Entry(API_LibPart{}, 3, 0.0));  // a part the generator failed to write
  list.Push(Entry(Part("Veg"), 4, 0.1));
  ASSERT_EQ(PlaceObjects(list, 3.0), NoError);

  const auto objects = Elements(API_ObjectID);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0]->libPartName, "Sentrum_Bygning");
  EXPECT_EQ(objects[1]->libPartName, "Sentrum_Veg");
  const API_ObjectType& roads = objects[1]->record.object;
  EXPECT_EQ(roads.pos.x, 5.0);
  EXPECT_EQ(roads.pos.y, 6.0);
  // Offset minus story level: 0.1 - 3.0 = -2.9.
  EXPECT_DOUBLE_EQ(roads.level, 0.1 - 3.0);
  EXPECT_EQ(roads.angle, 0.25);
  EXPECT_EQ(roads.head.layer, 4);
  EXPECT_TRUE(roads.useObjPens);
  EXPECT_TRUE(roads.useObjMaterials);
  EXPECT_EQ(roads.pen, Project().elementDefaults[API_ObjectID].record.object.pen);
  ASSERT_TRUE(objects[1]->memo.params.has_value());
  // Equals the height of the box handed to the generator, so the placed object carries the part's
  // own parameters.
  EXPECT_EQ(Param(*objects[1], "ZZYZX")->number, 1.0);
  EXPECT_EQ(Project().undoSteps.at(static_cast<std::size_t>(objects[0]->undoStep)).name, "Placing TOLVANE elements");
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Error while getting parameters of TOLVANE geometries: " +
                                               std::to_string(static_cast<int>(APIERR_BADINDEX))});
}

TEST_F(Placement, AnEmptyListPlacesNothing)
{
  EXPECT_EQ(PlaceObjects(GS::Array<ObjectGenerationInfo>(), 0.0), NoError);
  EXPECT_TRUE(Elements(API_ObjectID).empty());
}

TEST_F(Placement, EachFailureIsReportedWithTheHostsCodeAndTheCommandStillSucceeds)
{
  GS::Array<ObjectGenerationInfo> list;
  list.Push(Entry(Part("Bygning"), 2, 0.0));
  list.Push(Entry(Part("Gjerder"), 99, 0.0));  // no such layer
  // The fault strikes once and so hits the first entry. The second gets its defaults and fails
  // later, when it is placed on layer 99, so each of the two error paths gives one alert.
  Faults().Set("get-defaults@6", APIERR_BADPARS, 1);
  EXPECT_EQ(PlaceObjects(list, 0.0), NoError);
  EXPECT_EQ(Alerts(), (std::vector<std::string>{
                          "Error while getting default settings of TOLVANE geometries: -2130313112",
                          "Error while placing TOLVANE geometries: " + std::to_string(static_cast<int>(APIERR_BADINDEX))}));
  EXPECT_TRUE(Elements(API_ObjectID).empty());
}

// The terrain's record belongs to the base class, so terrain_ is valid only until ClearRecords is
// called.
class MeshHandOver : public InsertHostTest {
protected:
  void SetUp() override
  {
    InsertHostTest::SetUp();
    WriteScene(CategoryFile("Terreng.3ds"), Slope(0, 0, 100, 80, 10, 20));
    WriteScene(CategoryFile("Veg.3ds"), Slope(40, 10, 60, 70, 15, 15));
    terrain_ = Record(0, CategoryFile("Terreng.3ds"), 3);
    outline_.Push({1, 1});
    outline_.Push({99, 1});
    outline_.Push({99, 79});
    outline_.Push({1, 79});
    // Repeats the first point to close the outline, which runs one unit inside the terrain's 100
    // by 80.
    outline_.Push({1, 1});
  }

  GSErrCode PlaceMesh(const MeshGenerationInfo& entry)
  {
    GS::Array<MeshGenerationInfo> meshes;
    meshes.Push(entry);
    // The values 11, 12 and 13 reach the mesh as fill pen, fill background pen and fill index.
    return ACAPI_CallUndoableCommand("Placing TOLVANE mesh elements",
                                     PlaceMeshCommand(meshes, 0, {0, 0, 0}, 0.0, 11, 12, 13, outline_));
  }

  import_object* terrain_ = nullptr;
  GS::Array<API_Coord> outline_;
};

TEST_F(MeshHandOver, TheTerrainAloneBecomesTheMeshWithTheOrthophotoMaterial)
{
  MeshGenerationInfo entry;
  entry.terrain = terrain_;
  entry.generate = true;
  entry.layer = 3;
  entry.materialIndex = 7;
  ASSERT_EQ(PlaceMesh(entry), NoError);
  const auto meshes = Elements(API_MeshID);
  ASSERT_EQ(meshes.size(), 1u);
  const API_MeshType& mesh = meshes[0]->record.mesh;
  EXPECT_EQ(mesh.head.layer, 3);
  EXPECT_EQ(mesh.topMat, 7);
  EXPECT_EQ(mesh.fillPen, 11);
  EXPECT_EQ(mesh.fillBGPen, 12);
  EXPECT_EQ(mesh.fillInd, 13);
  EXPECT_EQ(std::vector<Int16>({mesh.contPen, mesh.levelPen, mesh.sectContPen, mesh.sectFillPen}),
            std::vector<Int16>({61, 61, 61, 61}));
  // With no roads in the entry, the mesh gets no level lines.
  EXPECT_EQ(mesh.levelLines.nSubLines, 0);
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(MeshHandOver, TheRoadsFileGivesLevelLinesWithoutAWaterFile)
{
  MeshGenerationInfo entry;
  entry.terrain = terrain_;
  // Adding a record leaves terrain_ valid, because the list holds pointers and the records
  // themselves do not move. The road scene lies wholly inside the outline.
  entry.roads = Record(2, CategoryFile("Veg.3ds"));
  entry.generate = true;
  ASSERT_EQ(PlaceMesh(entry), NoError);
  const auto meshes = Elements(API_MeshID);
  ASSERT_EQ(meshes.size(), 1u);
  // Only the presence of level lines is checked, since their number depends on how the road's
  // edges are turned into lines.
  EXPECT_GT(meshes[0]->record.mesh.levelLines.nSubLines, 0);
  EXPECT_TRUE(Alerts().empty());
}

}  // namespace
