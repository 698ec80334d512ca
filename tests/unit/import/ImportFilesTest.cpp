// What the import command finds beside the category files of the chosen
// project (outline, coordinate file, orthophoto), and the style values it
// copies into the import records.
#include <memory>
#include <string>
#include <vector>

#include "ImportHostSupport.h"
#include "import_object.h"
#include "mainmenu_importmap.h"
#include "terrain_import_ini.h"

namespace {

class ImportFiles : public import_test::TempFolderTest {
protected:
  std::string Model(const std::string& relative = "") const
  {
    return Root("Sentrum/3D-modell" + (relative.empty() ? "" : "/" + relative));
  }

  ImportOptions Find(const std::string& recordFile) const
  {
    import_object record;
    record.file = import_test::Loc(recordFile);
    ImportOptions options;
    FindImportFiles(record, &options);
    return options;
  }
};

TEST_F(ImportFiles, OutlineCoordinatesAndOrthophotoFromEitherKindOfRecord)
{
  import_test::WriteFile(Model("Area.json"), "{}");
  import_test::WriteFile(Model("Lokalt nullpunkt.txt"));
  import_test::WriteFile(Model("Ortofoto/ORTO_SCALE_X3000MM_Y2000MM.jpg"));
  for (const char* record : {"3ds/Terreng.3ds", "Basiskart/Alle data.dxf"}) {
    const ImportOptions options = Find(Model(record));
    EXPECT_EQ(options.outline.ToPath(), Model("Area.json")) << record;
    EXPECT_EQ(options.local_origin_file.ToPath(), Model("Lokalt nullpunkt.txt")) << record;
    EXPECT_EQ(options.orthophoto.ToPath(), Model("Ortofoto/ORTO_SCALE_X3000MM_Y2000MM.jpg")) << record;
    EXPECT_TRUE(options.project_name.IsEmpty());
  }
}

TEST_F(ImportFiles, WhatIsMissingStaysEmpty)
{
  std::filesystem::create_directories(Model("3ds"));
  std::filesystem::create_directories(Model("Area.json"));  // a folder is no outline
  std::filesystem::create_directories(Model("Ortofoto/ORTO_SCALE_X1MM_Y1MM.jpg"));  // nor an orthophoto
  ImportOptions options = Find(Model("3ds/Terreng.3ds"));
  EXPECT_TRUE(options.outline.IsEmpty());
  EXPECT_TRUE(options.local_origin_file.IsEmpty());
  EXPECT_TRUE(options.orthophoto.IsEmpty());

  // A record location too short to have a model folder finds nothing either.
  options = Find("/x");
  EXPECT_TRUE(options.outline.IsEmpty() && options.local_origin_file.IsEmpty() && options.orthophoto.IsEmpty());
}

TEST_F(ImportFiles, TheOrthophotoIsTheLastFileWhoseNameFits)
{
  const struct {
    const char* name;
    bool fits;
  } names[] = {
      {"orto_2021_scale_x3000mm_y2000mm.jpg", true},  {"ORTO_SCALE_X3000MM_Y2000MM.JPG", true},
      {"Orto_Scale_X3000MM_Y2000MM.Jpg", true},       {"ORTO_SCALE_X3000MM_Y2000MM.jpeg", false},
      {"ORTO_SCALE_X3000MM_Y2000MM.png", false},      {"2021_ORTO_SCALE_X3000MM_Y2000MM.JPG", false},
      {"ORTO_SCALE_X3000MM.JPG", false},              {"ORTO_X3000MM_Y2000MM.JPG", false},
      {"ORTO_SCALE_X3000MM_Y2000MM", false},
  };
  for (const auto& n : names) {
    std::filesystem::remove_all(Model("Ortofoto"));
    import_test::WriteFile(Model("Ortofoto/") + n.name);
    const ImportOptions options = Find(Model("3ds/Veg.3ds"));
    EXPECT_EQ(options.orthophoto.ToPath(), n.fits ? Model("Ortofoto/") + n.name : std::string()) << n.name;
  }

  std::filesystem::remove_all(Model("Ortofoto"));
  import_test::WriteFile(Model("Ortofoto/ORTO_B_SCALE_X1MM_Y1MM.jpg"));
  import_test::WriteFile(Model("Ortofoto/ORTO_A_SCALE_X1MM_Y1MM.jpg"));
  import_test::WriteFile(Model("Ortofoto/readme.txt"));
  EXPECT_EQ(Find(Model("3ds/Veg.3ds")).orthophoto.ToPath(), Model("Ortofoto/ORTO_B_SCALE_X1MM_Y1MM.jpg"));
}

TEST(ImportOptionsValue, ACopyIsIndependent)
{
  ImportOptions source;
  source.project_name = GS::UniString("Sentrum", CC_UTF8);
  source.outline = import_test::Loc("/a/Area.json");
  ImportOptions copy(source);
  copy.project_name = GS::UniString("Annet", CC_UTF8);
  copy.outline.Clear();
  EXPECT_EQ(source.project_name.ToUtf8(), "Sentrum");
  EXPECT_EQ(source.outline.ToPath(), "/a/Area.json");
}

class ImportStyles : public import_test::ImportHostTest {};

TEST_F(ImportStyles, EachRecordTakesItsCategorysValuesAndTheBaseMapItsPenAndLayer)
{
  auto styles = std::make_unique<terrain_import_ini>();
  for (int k = 0; k < 7; ++k) {
    styles->ini_import[k] = k != 4;
    styles->ini_pen[k] = static_cast<short>(10 + k);
    styles->ini_fill[k] = static_cast<short>(20 + k);
    styles->ini_fillpen[k] = static_cast<short>(30 + k);
    styles->ini_bckgrnd[k] = static_cast<short>(40 + k);
    styles->ini_surface[k] = static_cast<short>(50 + k);
    styles->ini_layer[k] = static_cast<short>(60 + k);
  }
  styles->customs_2d_pen = 7;
  styles->customs_2d_layer = 8;

  import_object records[4];
  records[0].category = 0;
  records[1].category = 4;  // not included: warned about, styled all the same
  records[2].category = 6;
  records[3].category = import_category_basemap;
  import_object* pointers[4] = {&records[0], &records[1], &records[2], &records[3]};
  CopyImportStyles(*styles, pointers, 4);

  for (int i = 0; i < 3; ++i) {
    const int k = static_cast<int>(records[i].category);
    const short got[6] = {records[i].pen,     records[i].fill,    records[i].fillpen,
                          records[i].bckgrnd, records[i].surface, records[i].layer};
    for (int j = 0; j < 6; ++j)
      EXPECT_EQ(got[j], 10 * (j + 1) + k) << "record " << i << " value " << j;
  }
  EXPECT_EQ(records[3].pen, 7);
  EXPECT_EQ(records[3].layer, 8);
  EXPECT_EQ(records[3].fill + records[3].fillpen + records[3].bckgrnd + records[3].surface, 0);
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Internal error warning: MenuImportMap() / t_scan->user_selection[] "
                                               "fill from invalid t_config_minor->ini_import[]"});
}

}  // namespace
