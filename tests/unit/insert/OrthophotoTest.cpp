// The orthophoto texture material: its size from the file name, the copy in
// the add-on's folder of the embedded library, and the material itself.
#include <filesystem>
#include <string>
#include "InsertTestHost.h"
#include "OrthophotoMaterial.h"
#include "embedded.h"

using namespace insert_test;

namespace {

struct NameCase {
  const char* name;
  double width;
  double height;
  int reports;
};

class OrthophotoName : public InsertHostTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(OrthophotoName, GivesTheTextureSizeInMetres)
{
  double width = -1, height = -1;
  OrthophotoSizeFromName(GS::UniString::FromUtf8(GetParam().name), width, height);
  EXPECT_DOUBLE_EQ(width, GetParam().width);
  EXPECT_DOUBLE_EQ(height, GetParam().height);
  EXPECT_EQ(static_cast<int>(Alerts().size()), GetParam().reports);
}

INSTANTIATE_TEST_SUITE_P(
    Names, OrthophotoName,
    ::testing::Values(NameCase{"ORTO_SCALE_X250000MM_Y180000MM.jpg", 250, 180, 0},
                      NameCase{"orto_scale_x1500.5mm_y1200mm.jpg", 1.5005, 1.2, 0},
                      NameCase{"ORTO_2021.jpg", 0, 0, 0},
                      NameCase{"ORTO_SCALE_Y1200MM.jpg", 0, 1.2, 0},
                      NameCase{"ORTO_SCALE_X1500_Y1200MM.jpg", 1.5, 1.2, 0},
                      NameCase{"ORTO_SCALE_Y1200MM_X1500.jpg", 0, 1.2, 0},
                      NameCase{"ORTO_SCALE_XWIDEMM_Y5MM.jpg", 0, 0.005, 1},
                      NameCase{"ORTO_SCALE_X1E999MM_YINFMM.jpg", 0, 0, 2}));

class OrthophotoMaterial : public InsertHostTest {
protected:
  void SetUp() override
  {
    InsertHostTest::SetUp();
    WriteFile(OrthophotoFile(), ReadFile(Fixture("ORTO_SCALE_X250000MM_Y180000MM.jpg")));
    // The geolocation step makes the folder before the material is made.
    IO::Location* folder = nullptr;
    ASSERT_EQ(GetEmbeddedLocation(folder, true), NoError);
    delete folder;
  }

  GS::Array<API_LibraryInfo> Libraries()
  {
    GS::Array<API_LibraryInfo> libraries;
    EXPECT_EQ(ACAPI_Environment(APIEnv_GetLibrariesID, &libraries, nullptr), NoError);
    return libraries;
  }

  const hostsim::StoredAttribute* Material(Int16 index)
  {
    return Project().FindAttribute(API_MaterialID, index);
  }
};

TEST_F(OrthophotoMaterial, CopiesThePhotoAndMakesTheMaterialOutsideAnyUndoStep)
{
  const GS::Array<API_LibraryInfo> libraries = Libraries();
  const Int16 index = CreateOrthophotoMaterial(Loc(OrthophotoFile()), "Sentrum", &libraries, 2);
  const hostsim::StoredAttribute* material = Material(index);
  ASSERT_NE(material, nullptr);
  const API_MaterialType& m = material->record.material;
  EXPECT_STREQ(m.head.name, "Tolvane_Ortophoto");
  EXPECT_EQ(material->undoStep, hostsim::kNoUndoStep);
  EXPECT_EQ(m.ambientPc, 0);
  EXPECT_EQ(m.diffusePc, 0);
  EXPECT_EQ(m.specularPc, 70);
  EXPECT_EQ(m.transpPc, 70);
  const API_RGBColor pen = Project().FindAttribute(API_PenID, 2)->record.pen.rgb;
  EXPECT_EQ(m.surfaceRGB.f_red, pen.f_red);
  EXPECT_EQ(m.surfaceRGB.f_green, pen.f_green);
  EXPECT_EQ(m.ifill, 2);
  EXPECT_EQ(m.fillCol, 5);
  EXPECT_EQ(m.texture.status, 0x1000);
  EXPECT_DOUBLE_EQ(m.texture.xSize, 250.0);
  EXPECT_DOUBLE_EQ(m.texture.ySize, 180.0);
  EXPECT_EQ(m.texture.rotAng, 0.0);
  EXPECT_STREQ(m.texture.texName, "Tolvane_Ortophoto");

  const std::string copy = LibraryFolder() + "/Tolvane_Ortofoto_Sentrum.jpg";
  EXPECT_EQ(material->textureFile, copy);
  EXPECT_EQ(ReadFile(copy), ReadFile(OrthophotoFile()));
  EXPECT_FALSE(tolvane_test::Exists(LibraryFolder() + "/ORTO_SCALE_X250000MM_Y180000MM.jpg"));
  ASSERT_FALSE(Project().libPartLog.empty());
  EXPECT_EQ(Project().libPartLog.back().how, "registered");
  EXPECT_EQ(Project().libPartLog.back().type, APILib_PictID);
  EXPECT_EQ(Project().libPartLog.back().file, copy);
  EXPECT_TRUE(tolvane_test::Exists(OrthophotoFile()));
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(OrthophotoMaterial, WithoutALibraryListTheTextureIsTheDeliverysPhotoWithoutSize)
{
  const Int16 index = CreateOrthophotoMaterial(Loc(OrthophotoFile()), "Sentrum", nullptr, 1);
  const hostsim::StoredAttribute* material = Material(index);
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->textureFile, OrthophotoFile());
  EXPECT_EQ(material->record.material.texture.xSize, 0.0);
  EXPECT_TRUE(std::filesystem::is_empty(LibraryFolder()));
}

TEST_F(OrthophotoMaterial, WithoutAPhotoTheMaterialIsStillMade)
{
  const GS::Array<API_LibraryInfo> libraries = Libraries();
  const Int16 index = CreateOrthophotoMaterial(IO::Location(), "Sentrum", &libraries, 1);
  const hostsim::StoredAttribute* material = Material(index);
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->record.material.texture.xSize, 0.0);
  EXPECT_EQ(material->record.material.texture.ySize, 0.0);
  EXPECT_TRUE(std::filesystem::is_empty(LibraryFolder()));
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(OrthophotoMaterial, TheLastEmbeddedLibraryOfTheListReceivesTheCopy)
{
  const std::string other = Path("other library");
  std::filesystem::create_directories(other + "/TOLVANE Library");
  IO::Location folder = Loc(other);
  ASSERT_EQ(ACAPI_Environment(APIEnv_AddLibrariesID, &folder), NoError);
  GS::Array<API_LibraryInfo> libraries = Libraries();
  for (API_LibraryInfo& library : libraries)
    if (library.location == Loc(other))
      library.libraryType = API_EmbeddedLibrary;
  CreateOrthophotoMaterial(Loc(OrthophotoFile()), "Sentrum", &libraries, 1);
  EXPECT_TRUE(tolvane_test::Exists(other + "/TOLVANE Library/Tolvane_Ortofoto_Sentrum.jpg"));
  EXPECT_TRUE(std::filesystem::is_empty(LibraryFolder()));
}

TEST_F(OrthophotoMaterial, ASecondImportGetsTheMaterialTheProjectHolds)
{
  const GS::Array<API_LibraryInfo> libraries = Libraries();
  const Int16 first = CreateOrthophotoMaterial(Loc(OrthophotoFile()), "Sentrum", &libraries, 1);
  WriteFile(OrthophotoFile(), "newer photo");
  const Int16 second = CreateOrthophotoMaterial(Loc(OrthophotoFile()), "Sentrum", &libraries, 1);
  EXPECT_NE(first, 0);
  EXPECT_EQ(second, first);
  EXPECT_EQ(ReadFile(LibraryFolder() + "/Tolvane_Ortofoto_Sentrum.jpg"), "newer photo");
}

}  // namespace
