// What the import command finds beside the category files of the chosen
// project (outline, coordinate file, orthophoto), and the style values it
// copies into the import records.
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "ImportHostSupport.h"
#include "import_folder_scan.h"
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

  // Only the record's file is set, and the options are new on each call, so whatever a test finds
  // was worked out from that one path.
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
  // Neither record file is created: the search needs only its path. Both lie one folder below the
  // model folder, so two steps up from 3ds/Terreng.3ds or from Basiskart/Alle data.dxf arrive at
  // the same place.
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
  // The name must begin with ORTO, may have more text before SCALE, needs both an X and a Y size
  // and must end in .jpg; upper and lower case count as the same. So
  // orto_2021_scale_x3000mm_y2000mm.jpg fits, while a name that begins with 2021_ or ends in .jpeg
  // does not.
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
  // A is written after B, so B wins by the order of names and not of writing. readme.txt sorts
  // after both but does not fit, so it does not push B out.
  import_test::WriteFile(Model("Ortofoto/ORTO_B_SCALE_X1MM_Y1MM.jpg"));
  import_test::WriteFile(Model("Ortofoto/ORTO_A_SCALE_X1MM_Y1MM.jpg"));
  import_test::WriteFile(Model("Ortofoto/readme.txt"));
  EXPECT_EQ(Find(Model("3ds/Veg.3ds")).orthophoto.ToPath(), Model("Ortofoto/ORTO_B_SCALE_X1MM_Y1MM.jpg"));
}

// Every file that an import reads from a project must be a regular file that
// is reached from the import folder without a link; the outline and the
// coordinate file must not be larger than 16 MiB. What is there in another
// form counts as missing, with a report that names it.
class ProjectFilesOnTheirWay : public import_test::ImportHostTest {
protected:
  std::string Sentrum(const std::string& relative) const { return ImportFolder("Sentrum/3D-modell/" + relative); }

  // What the list found and the import files found, in the order
  // terrain, roads, base map, outline, coordinates, orthophoto.
  std::string Found()
  {
    auto settings = std::make_unique<terrain_import_ini>();  // too large for the stack
    settings->user_import_folder = GS::UniString::FromUtf8(ImportFolder());
    // Every category and the base map are switched on, so a 0 in the result comes from the files
    // and not from the settings.
    for (int k = 0; k < 7; ++k)
      settings->ini_import[k] = true;
    settings->include_customs_2d = true;
    auto list = std::make_unique<import_folder_scan>();
    // The list gets a bare pointer while the unique_ptr keeps the settings. They are declared
    // first and therefore destroyed after the list.
    list->settings = settings.get();
    list->load();
    std::string found;
    // This text matches none of the expected strings, so a lost project fails the case instead of
    // being read through a null head.
    if (list->head == nullptr)
      return "no project";
    for (int row : {0, 2, 7})
      found += list->head->found[row] ? "1" : "0";
    import_object record;
    record.file = import_test::Loc(Sentrum("3ds/Terreng.3ds"));
    ImportOptions options;
    FindImportFiles(record, &options);
    for (const IO::Location* file : {&options.outline, &options.local_origin_file, &options.orthophoto})
      found += file->IsEmpty() ? "0" : "1";
    return found;
  }
};

TEST_F(ProjectFilesOnTheirWay, WhatIsNotAPlainFileOfTheProjectCountsAsMissingAndIsReported)
{
  const std::string photo = "Ortofoto/ORTO_SCALE_X3000MM_Y2000MM.jpg";
  const std::string outside = Path("outside");
  // Removes what is there first, as a link cannot be made over an existing entry. remove_all is
  // needed because the entry may be a whole folder, such as Basiskart.
  const auto linkTo = [&](const std::string& relative, const std::string& target) {
    std::filesystem::remove_all(Sentrum(relative));
    std::filesystem::create_symlink(target, Sentrum(relative));
  };
  // Opening a pipe for reading waits until somebody writes to it, so the test would hang if the
  // kind of file were checked only after opening. A failed ASSERT in here leaves only the lambda,
  // not the test.
  const auto pipe = [&](const std::string& relative) {
    std::filesystem::remove(Sentrum(relative));
    ASSERT_EQ(::mkfifo(Sentrum(relative).c_str(), 0644), 0);
  };
  // resize_file fills up with zero bytes, so no 16 MiB of content has to be made here.
  const auto grow = [&](const std::string& relative, std::uintmax_t size) {
    std::filesystem::resize_file(Sentrum(relative), size);
  };
  // Each case changes one thing in a complete project, and at most one digit turns to 0, save in
  // the last case, which loses both files of the 3ds folder. The size limit is inclusive: 16u <<
  // 20 is 16777216 bytes and is still found, one byte more is not.
  const struct {
    const char* what;
    std::function<void()> make;
    const char* found;       // terrain, roads, base map, outline, coordinates, orthophoto
    std::string reported;    // the name in the one report, or "" for none
    const char* why;
  } cases[] = {
      {"all plain", [] {}, "111111", "", ""},
      {"a category file is a link", [&] { linkTo("3ds/Veg.3ds", outside + "/model.3ds"); }, "101111", "Veg.3ds",
       "reached through a symbolic link"},
      {"a category file is a pipe", [&] { pipe("3ds/Terreng.3ds"); }, "011111", "Terreng.3ds",
       "is not a regular file"},
      {"a category file is a folder", [&] {
         std::filesystem::remove(Sentrum("3ds/Veg.3ds"));
         std::filesystem::create_directories(Sentrum("3ds/Veg.3ds"));
       }, "101111", "Veg.3ds", "is not a regular file"},
      {"the base map's folder is a link", [&] { linkTo("Basiskart", outside); }, "110111", "Alle data.dxf",
       "reached through a symbolic link"},
      {"the outline is a link", [&] { linkTo("Area.json", outside + "/Area.json"); }, "111011", "Area.json",
       "reached through a symbolic link"},
      {"the coordinate file is a pipe", [&] { pipe("Lokalt nullpunkt.txt"); }, "111101", "Lokalt nullpunkt.txt",
       "is not a regular file"},
      {"the orthophoto is a link", [&] { linkTo(photo, outside + "/secret.jpg"); }, "111110",
       "ORTO_SCALE_X3000MM_Y2000MM.jpg", "reached through a symbolic link"},
      {"the orthophoto's folder is a link", [&] {
         // The photo has to be copied out before linkTo removes its folder. The folder behind the
         // link then holds a photo with a fitting name, so only the link can be the reason that it
         // is not used.
         std::filesystem::copy_file(Sentrum(photo), outside + "/ORTO_SCALE_X3000MM_Y2000MM.jpg");
         linkTo("Ortofoto", outside);
       }, "111110", "ORTO_SCALE_X3000MM_Y2000MM.jpg", "reached through a symbolic link"},
      {"an outline of exactly 16 MiB", [&] { grow("Area.json", 16u << 20); }, "111111", "", ""},
      {"an outline above 16 MiB", [&] { grow("Area.json", (16u << 20) + 1); }, "111011", "Area.json",
       "is larger than 16 MiB (16777217 bytes)"},
      {"a coordinate file above 16 MiB", [&] { grow("Lokalt nullpunkt.txt", 17u << 20); }, "111101",
       "Lokalt nullpunkt.txt", "is larger than 16 MiB"},
      {"a link to a folder that lacks the file hides nothing", [&] {
         std::filesystem::remove_all(Sentrum("3ds"));
         linkTo("3ds", Path("empty"));
       }, "001111", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A case may leave links, pipes or extra files behind, in the outside folder as well, so both
    // are built anew. remove_all deletes a link without following it.
    std::filesystem::remove_all(ImportFolder());
    std::filesystem::remove_all(outside);
    MakeProject("Sentrum", {0, 2, 7});
    for (const char* name : {"Area.json", "Lokalt nullpunkt.txt"})
      import_test::WriteFile(Sentrum(name), "{}");
    import_test::WriteFile(Sentrum(photo), "jpeg");
    for (const char* name : {"model.3ds", "Alle data.dxf", "Area.json", "secret.jpg"})
      import_test::WriteFile(outside + "/" + name, "outside");
    std::filesystem::create_directories(Path("empty"));
    c.make();
    const std::size_t before = Alerts().size();
    EXPECT_EQ(Found(), c.found);
    // Alerts add up over the cases; cutting off the earlier ones leaves the reports of this case.
    std::vector<std::string> alerts = Alerts();
    alerts.erase(alerts.begin(), alerts.begin() + static_cast<long>(before));
    if (c.reported.empty()) {
      // The text after << is evaluated only when the check fails, so alerts[0] is not read from an
      // empty vector.
      EXPECT_TRUE(alerts.empty()) << alerts[0];
      continue;
    }
    // Exactly one report, though both the list and FindImportFiles look at the project.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("/Sentrum/3D-modell/"), std::string::npos) << alerts[0];
    // The closing quote right after the name shows that the reported path ends there.
    EXPECT_NE(alerts[0].find(c.reported + "\""), std::string::npos) << alerts[0];
    EXPECT_NE(alerts[0].find(c.why), std::string::npos) << alerts[0];
  }
}

TEST(ImportOptionsValue, ACopyIsIndependent)
{
  // The copy's name is replaced and its outline cleared in place; either change would reach the
  // source if the two shared their data.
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
  // Each value tells its origin: the tens digit is the kind of value, the ones digit the category.
  // The fill of category 4 is 24 and the layer of category 6 is 66, so a swapped array or index
  // shows in the number.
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
    // For record 1, of category 4, j = 0 gives 10 * 1 + 4 = 14, the pen, and j = 5 gives 64, the
    // layer.
    for (int j = 0; j < 6; ++j)
      EXPECT_EQ(got[j], 10 * (j + 1) + k) << "record " << i << " value " << j;
  }
  EXPECT_EQ(records[3].pen, 7);
  EXPECT_EQ(records[3].layer, 8);
  // The base map takes only a pen and a layer. One sum covers the other four, as a value from the
  // category arrays would add 20 or more.
  EXPECT_EQ(records[3].fill + records[3].fillpen + records[3].bckgrnd + records[3].surface, 0);
  // Exactly one warning, for category 4, the only one here that is not included.
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Internal error warning: MenuImportMap() / t_scan->user_selection[] "
                                               "fill from invalid t_config_minor->ini_import[]"});
}

}  // namespace
