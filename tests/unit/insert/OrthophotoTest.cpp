// The orthophoto texture material: its size from the file name, the copy in
// the add-on's folder of the embedded library, and the material itself.
#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>
#include "FrameworkHost/Services.hpp"
#include "InsertTestHost.h"
#include "OrthophotoMaterial.h"
#include "embedded.h"

using namespace insert_test;

namespace {

// Checks how a delivered photo becomes a texture material: its size is read from the file name, a
// copy goes into the embedded library, and a material is made whose texture names that copy. The
// rows of NameCase drive the name parsing alone. The fixture OrthophotoMaterial puts one photo on
// disk, and its tests call CreateOrthophotoMaterial and read the result back from the simulated
// project, the library folder and the alerts. Files and materials stay between the calls of one
// test, so later expectations build on earlier imports. Switches on FrameworkHost are global and
// are set back in TearDown.
struct NameCase {
  const char* name;
  double width;
  double height;
  int reports;
};

class OrthophotoName : public InsertHostTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(OrthophotoName, GivesTheTextureSizeInMetres)
{
  // Both start at -1, which no row expects, so a size that the function leaves unset fails instead
  // of passing as 0.
  double width = -1, height = -1;
  OrthophotoSizeFromName(GS::UniString::FromUtf8(GetParam().name), width, height);
  EXPECT_DOUBLE_EQ(width, GetParam().width);
  EXPECT_DOUBLE_EQ(height, GetParam().height);
  EXPECT_EQ(static_cast<int>(Alerts().size()), GetParam().reports);
}

// Names carry millimetres and the results are metres: X250000MM gives 250000 / 1000 = 250. An axis
// without a readable size in the name gives 0 silently, while WIDE, 1E999 and INF give 0 and one
// alert per axis, so the last row expects two. An X value without its own MM still counts when an
// MM follows later in the name, as in X1500_Y1200MM, but not when none follows, as in
// Y1200MM_X1500.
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
    // The delivery gets its own copy of the fixture photo, so a test can overwrite the delivered
    // file and still compare with the fixture.
    WriteFile(OrthophotoFile(), ReadFile(Fixture("ORTO_SCALE_X250000MM_Y180000MM.jpg")));
    // The geolocation step makes the folder before the material is made.
    IO::Location* folder = nullptr;
    ASSERT_EQ(GetEmbeddedLocation(folder, true), NoError);
    // The caller owns the Location it is handed. Only the folder on disk is wanted here, so the
    // object is dropped at once.
    delete folder;
    materialsBefore_ = Project().attributes[API_MaterialID].size();
  }

  // Uses EXPECT and not ASSERT, because ASSERT leaves a function with a plain return and this one
  // has to return the array.
  GS::Array<API_LibraryInfo> Libraries()
  {
    GS::Array<API_LibraryInfo> libraries;
    EXPECT_EQ(ACAPI_Environment(APIEnv_GetLibrariesID, &libraries, nullptr), NoError);
    return libraries;
  }

  // The tests assert the pointer before they read through it, so an import that left no material
  // ends the test instead of crashing it.
  const hostsim::StoredAttribute* Material(Int16 index)
  {
    return Project().FindAttribute(API_MaterialID, index);
  }

  // Materials in the project before the test makes any, so that a test can count just the ones it
  // added.
  std::size_t materialsBefore_ = 0;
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
  // The last argument of the call was 2, and the surface colour has to be that of the pen with
  // this index.
  const API_RGBColor pen = Project().FindAttribute(API_PenID, 2)->record.pen.rgb;
  EXPECT_EQ(m.surfaceRGB.f_red, pen.f_red);
  EXPECT_EQ(m.surfaceRGB.f_green, pen.f_green);
  EXPECT_EQ(m.ifill, 2);
  EXPECT_EQ(m.fillCol, 5);
  EXPECT_EQ(m.texture.status, 0x1000);
  EXPECT_DOUBLE_EQ(m.texture.xSize, 250.0);
  EXPECT_DOUBLE_EQ(m.texture.ySize, 180.0);
  EXPECT_EQ(m.texture.rotAng, 0.0);
  // The texture bears the material's name, not that of the image file; the image path is checked
  // through textureFile below.
  EXPECT_STREQ(m.texture.texName, "Tolvane_Ortophoto");

  const std::string copy = LibraryFolder() + "/Tolvane_Ortofoto_Sentrum.jpg";
  EXPECT_EQ(material->textureFile, copy);
  EXPECT_EQ(ReadFile(copy), ReadFile(OrthophotoFile()));
  // The photo enters the library under its delivered name and is then renamed, so nothing may stay
  // behind under the first name.
  EXPECT_FALSE(tolvane_test::Exists(LibraryFolder() + "/ORTO_SCALE_X250000MM_Y180000MM.jpg"));
  // back() on an empty log would be undefined behaviour, hence the fatal check first.
  ASSERT_FALSE(Project().libPartLog.empty());
  EXPECT_EQ(Project().libPartLog.back().how, "registered");
  EXPECT_EQ(Project().libPartLog.back().type, APILib_PictID);
  EXPECT_EQ(Project().libPartLog.back().file, copy);
  // The photo is copied and not moved: the delivery keeps its file.
  EXPECT_TRUE(tolvane_test::Exists(OrthophotoFile()));
  EXPECT_TRUE(Alerts().empty());
}

// Without a list there is no library to copy into, so the texture points straight at the delivered
// file. Its size stays 0 although the file name carries one.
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
  // An empty Location says that the delivery has no photo. This counts as a normal case, so no
  // alert is expected.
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
  // The copy goes into this subfolder of the embedded library, not into the library's top folder.
  std::filesystem::create_directories(other + "/TOLVANE Library");
  IO::Location folder = Loc(other);
  ASSERT_EQ(ACAPI_Environment(APIEnv_AddLibrariesID, &folder), NoError);
  GS::Array<API_LibraryInfo> libraries = Libraries();
  // Changes the type only in the array that is passed on, not in the host's own list. The call
  // then sees two embedded libraries, and the added one, being the later, has to win while the
  // project's own folder stays empty.
  for (API_LibraryInfo& library : libraries)
    if (library.location == Loc(other))
      library.libraryType = API_EmbeddedLibrary;
  CreateOrthophotoMaterial(Loc(OrthophotoFile()), "Sentrum", &libraries, 1);
  EXPECT_TRUE(tolvane_test::Exists(other + "/TOLVANE Library/Tolvane_Ortofoto_Sentrum.jpg"));
  EXPECT_TRUE(std::filesystem::is_empty(LibraryFolder()));
}

// Imports one after the other in the same host project: each terrain keeps its
// own photo at its own size, a library file is never replaced (whether the
// host's move would replace a file or refuse to), and a file of the same bytes
// and a material that already carries the same file at the same size serve again.
struct ImportStep {
  // Becomes part of the library file's name and, once the plain material name is taken, of the
  // material's name.
  const char* project;
  const char* photo;  // the delivery's file name
  const char* bytes;  // what the photo holds
  const char* held;   // what lies at "Tolvane_Ortofoto_<project>.jpg" before: "", "link" or "folder"
  // The expected name of the material and also of its texture.
  const char* material;
  // The expected X size in metres. Y is 180 metres in every step and is not compared.
  double width;
  const char* file;  // the library file that the texture names
};

// Runs the same imports under both behaviours of the host's move: with true a move onto an
// existing file is refused, with false it replaces the file. TearDown switches back to replacing,
// so the setting does not reach other tests.
class OrthophotoImports : public OrthophotoMaterial, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override
  {
    OrthophotoMaterial::SetUp();
    FrameworkHost::SetStrictMove(GetParam());
  }
  void TearDown() override
  {
    FrameworkHost::SetStrictMove(false);
    OrthophotoMaterial::TearDown();
  }
};

TEST_P(OrthophotoImports, EveryImportGetsAMaterialThatCarriesItsOwnPhotoAndSize)
{
  // The order matters, as each step meets what the earlier ones left. The first material takes the
  // plain name. One with another file or size adds the project, and then a number from 2 on:
  // Bergen at 120 metres finds both "Tolvane_Ortophoto" and "Tolvane_Ortophoto_Bergen" taken and
  // becomes "Tolvane_Ortophoto_Bergen_2". Files are numbered on their own, so
  // "Tolvane_Ortofoto_Sentrum_2.jpg" belongs to the material "Tolvane_Ortophoto_Sentrum".
  const ImportStep steps[] = {
      {"Sentrum", "ORTO_SCALE_X250000MM_Y180000MM.jpg", "photo A", "", "Tolvane_Ortophoto", 250,
       "Tolvane_Ortofoto_Sentrum.jpg"},
      {"Bergen", "ORTO_SCALE_X100000MM_Y180000MM.jpg", "photo B", "", "Tolvane_Ortophoto_Bergen", 100,
       "Tolvane_Ortofoto_Bergen.jpg"},
      {"Sentrum", "ORTO_SCALE_X250000MM_Y180000MM.jpg", "photo A", "", "Tolvane_Ortophoto", 250,
       "Tolvane_Ortofoto_Sentrum.jpg"},
      {"Bergen", "ORTO_SCALE_X100000MM_Y180000MM.jpg", "photo B", "", "Tolvane_Ortophoto_Bergen", 100,
       "Tolvane_Ortofoto_Bergen.jpg"},
      // The same bytes at another size: the same file, a material of its own.
      {"Bergen", "ORTO_SCALE_X120000MM_Y180000MM.jpg", "photo B", "", "Tolvane_Ortophoto_Bergen_2", 120,
       "Tolvane_Ortofoto_Bergen.jpg"},
      // Other bytes under the same name and size: the first terrain keeps its photo.
      {"Sentrum", "ORTO_SCALE_X250000MM_Y180000MM.jpg", "photo C", "", "Tolvane_Ortophoto_Sentrum", 250,
       "Tolvane_Ortofoto_Sentrum_2.jpg"},
      {"Sentrum", "ORTO_SCALE_X300000MM_Y180000MM.jpg", "photo D", "", "Tolvane_Ortophoto_Sentrum_2", 300,
       "Tolvane_Ortofoto_Sentrum_3.jpg"},
      {"Sentrum", "ORTO_SCALE_X250000MM_Y180000MM.jpg", "photo C", "", "Tolvane_Ortophoto_Sentrum", 250,
       "Tolvane_Ortofoto_Sentrum_2.jpg"},
      // A link to a file of the same bytes is neither followed nor replaced.
      {"Oslo", "ORTO_SCALE_X250000MM_Y180000MM.jpg", "photo E", "link", "Tolvane_Ortophoto_Oslo", 250,
       "Tolvane_Ortofoto_Oslo_2.jpg"},
      {"Tromsø", "ORTO_SCALE_X250000MM_Y180000MM.jpg", "photo F", "folder", "Tolvane_Ortophoto_Tromsø", 250,
       "Tolvane_Ortofoto_Tromsø_2.jpg"},
  };
  // The target of the link in the Oslo step. It lies outside the library and is read again at the
  // end, to show that nothing was written through the link.
  const std::string outside = Path("elsewhere.jpg");
  const GS::Array<API_LibraryInfo> libraries = Libraries();
  // Holds indexes and not pointers, so the loop at the end looks each material up again in the
  // project's final state.
  std::vector<std::pair<Int16, std::string>> shown;  // each step's material and its bytes
  for (const ImportStep& step : steps) {
    // All steps share the same assertions, so the trace is what tells which step failed.
    SCOPED_TRACE(std::string(step.project) + " " + step.photo + " " + step.bytes);
    // The first name the import would choose. The "link" and "folder" steps occupy it beforehand,
    // which forces the file on to "_2".
    const std::string held = LibraryFolder() + "/Tolvane_Ortofoto_" + step.project + ".jpg";
    if (std::string(step.held) == "link") {
      WriteFile(outside, step.bytes);
      std::filesystem::create_symlink(outside, held);
    } else if (std::string(step.held) == "folder") {
      // Makes the inner folder together with the outer one, so the name is held by a folder that
      // is not empty.
      std::filesystem::create_directories(held + "/held");
    }
    // A project that is imported again with the same photo name overwrites its delivered file:
    // "photo C" replaces "photo A" for Sentrum. What the earlier material shows can therefore come
    // only from the library's copy.
    const std::string photo = Path(std::string("import/") + step.project + "/3D-modell/Ortofoto/" + step.photo);
    WriteFile(photo, step.bytes);
    const Int16 index = CreateOrthophotoMaterial(Loc(photo), GS::UniString::FromUtf8(step.project), &libraries, 1);
    const hostsim::StoredAttribute* material = Material(index);
    ASSERT_NE(material, nullptr);
    EXPECT_STREQ(material->record.header.name, step.material);
    EXPECT_STREQ(material->record.material.texture.texName, step.material);
    EXPECT_DOUBLE_EQ(material->record.material.texture.xSize, step.width);
    const std::string file = LibraryFolder() + "/" + step.file;
    EXPECT_EQ(material->textureFile, file);
    EXPECT_EQ(ReadFile(file), step.bytes);
    // Searches the whole log and not just its last entry, since a file that serves again may have
    // been registered by an earlier step.
    EXPECT_TRUE(std::any_of(Project().libPartLog.begin(), Project().libPartLog.end(),
                            [&](const hostsim::LibPartCreation& entry) { return entry.file == file; }));
    // The copy under the delivery's name has been renamed or dropped.
    EXPECT_FALSE(tolvane_test::Exists(LibraryFolder() + "/" + step.photo));
    // A report is due exactly when the material could not have the plain name. TakeReports also
    // empties the list, so each step sees only its own reports.
    const std::vector<std::string> expected =
        std::string(step.material) == "Tolvane_Ortophoto"
            ? std::vector<std::string>{}
            : std::vector<std::string>{std::string("The terrain's orthophoto material is \"") + step.material + "\""};
    EXPECT_EQ(TakeReports(), expected);
    shown.emplace_back(index, step.bytes);
  }
  // No later import has changed what an earlier terrain shows.
  for (const auto& [index, bytes] : shown)
    EXPECT_EQ(ReadFile(Material(index)->textureFile), bytes);
  // Ten steps make seven materials. The second imports of photo A, of photo B at 100 metres and of
  // photo C find theirs again, and 10 - 3 = 7.
  EXPECT_EQ(Project().attributes[API_MaterialID].size(), materialsBefore_ + 7);
  EXPECT_TRUE(std::filesystem::is_symlink(LibraryFolder() + "/Tolvane_Ortofoto_Oslo.jpg"));
  EXPECT_EQ(ReadFile(outside), "photo E");
  EXPECT_TRUE(Alerts().empty());
}

INSTANTIATE_TEST_SUITE_P(MoveModes, OrthophotoImports, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "StrictMove" : "ReplacingMove");
                         });

TEST_F(OrthophotoMaterial, ALongProjectNameIsCutToWholeCharactersInBothNames)
{
  // 200 two-byte characters: 400 bytes in UTF-8.
  std::string project;
  for (int i = 0; i < 200; ++i)
    project += "\xC3\xB8";
  const GS::Array<API_LibraryInfo> libraries = Libraries();
  // Takes the plain name "Tolvane_Ortophoto" first, so that the next material has to carry the
  // long project name.
  CreateOrthophotoMaterial(Loc(OrthophotoFile()), "Sentrum", &libraries, 1);
  const Int16 index = CreateOrthophotoMaterial(Loc(Fixture("ORTO_SCALE_X250000MM_Y180000MM.jpg")),
                                               GS::UniString::FromUtf8(project), &libraries, 1);
  // "Tolvane_Ortofoto_" and ".jpg" take 21 bytes: 117 characters fit.
  std::string kept;
  // 255 - 21 leaves 234 bytes, which is exactly 117 characters of two bytes.
  for (int i = 0; i < 117; ++i)
    kept += "\xC3\xB8";
  const std::string copy = LibraryFolder() + "/Tolvane_Ortofoto_" + kept + ".jpg";
  EXPECT_TRUE(tolvane_test::Exists(copy));
  const hostsim::StoredAttribute* material = Material(index);
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->textureFile, copy);
  // "Tolvane_Ortophoto_" takes 18 of the name's 255 bytes: 118 characters fit.
  EXPECT_EQ(std::string(material->record.header.name), "Tolvane_Ortophoto_" + kept + "\xC3\xB8");

  // Other bytes under the same long name: the number is kept, the name cut further.
  WriteFile(OrthophotoFile(), "another photo");
  const Int16 other = CreateOrthophotoMaterial(Loc(OrthophotoFile()), GS::UniString::FromUtf8(project), &libraries, 1);
  ASSERT_NE(Material(other), nullptr);
  // The "_2" costs two bytes, one character: 17 + 116 * 2 + 2 + 4 = 255. All characters are alike,
  // so dropping the first one gives the same text as cutting the last.
  const std::string numbered = "Tolvane_Ortofoto_" + kept.substr(2) + "_2.jpg";
  EXPECT_EQ(numbered.size(), 255u);
  EXPECT_EQ(Material(other)->textureFile, LibraryFolder() + "/" + numbered);
  EXPECT_EQ(ReadFile(LibraryFolder() + "/" + numbered), "another photo");
  EXPECT_EQ(ReadFile(copy), ReadFile(Fixture("ORTO_SCALE_X250000MM_Y180000MM.jpg")));
  EXPECT_TRUE(Alerts().empty());
}

// The host's operations that fail: each is reported, and the texture names a
// file that is there. The reports carry names as UTF-8 also where the host's
// default code is an 8-bit one that cannot hold them.
struct CopyFailureCase {
  const char* name;
  const char* fault;    // a host fault, or "move" for a failing move of the file layer
  // "delivery" is the delivered photo itself, "copy" the library file still under its delivered
  // name, and "target" the library file under its final name.
  const char* texture;  // "delivery", "copy" or "target"
  const char* project;
  GSCharCode defaultCode;
  // Only the beginning of the alert; what follows it is not compared.
  const char* report;
};

// googletest finds this overload through the argument's namespace and prints the case by its name
// instead of as raw bytes.
void PrintTo(const CopyFailureCase& c, std::ostream* os)
{
  *os << c.name;
}

// A case may leave CC_Latin1 as the host's default code, so TearDown sets UTF-8 again for the
// tests that follow.
class OrthophotoCopyFailure : public OrthophotoMaterial, public ::testing::WithParamInterface<CopyFailureCase> {
protected:
  void TearDown() override
  {
    FrameworkHost::SetDefaultCharCode(CC_UTF8);
    OrthophotoMaterial::TearDown();
  }
};

TEST_P(OrthophotoCopyFailure, IsReportedAndTheTextureNamesAFileThatIsThere)
{
  const CopyFailureCase& c = GetParam();
  const std::string target = LibraryFolder() + "/Tolvane_Ortofoto_" + c.project + ".jpg";
  // A failing move is armed by its target path in the file layer, the other faults by the name of
  // a host operation.
  if (std::string(c.fault) == "move")
    FrameworkHost::FailMove(target, IO::MoveError);
  else
    Faults().Set(c.fault, APIERR_GENERAL);
  FrameworkHost::SetDefaultCharCode(c.defaultCode);
  const GS::Array<API_LibraryInfo> libraries = Libraries();
  const Int16 index =
      CreateOrthophotoMaterial(Loc(OrthophotoFile()), GS::UniString::FromUtf8(c.project), &libraries, 1);
  const hostsim::StoredAttribute* material = Material(index);
  ASSERT_NE(material, nullptr);
  // The file depends on how far the import got: a failed copy leaves only the delivered photo, a
  // failed rename leaves the copy under its delivered name, and a failed registration comes when
  // the final file is already in place.
  const std::string texture = std::string(c.texture) == "delivery" ? OrthophotoFile()
                              : std::string(c.texture) == "copy"
                                  ? LibraryFolder() + "/ORTO_SCALE_X250000MM_Y180000MM.jpg"
                                  : target;
  EXPECT_EQ(material->textureFile, texture);
  EXPECT_EQ(ReadFile(texture), ReadFile(Fixture("ORTO_SCALE_X250000MM_Y180000MM.jpg")));
  // The size from the name is kept in every case, even when the texture falls back to the
  // delivered photo.
  EXPECT_DOUBLE_EQ(material->record.material.texture.xSize, 250.0);
  ASSERT_EQ(Alerts().size(), 1u);
  // rfind with position 0 can match only at the start, so this compares a prefix.
  EXPECT_EQ(Alerts()[0].rfind(c.report, 0), 0u) << Alerts()[0];
}

// The last row repeats the failed registration with a project name whose letters Ł and ź do not
// exist in Latin-1. They have to appear unchanged in the report.
INSTANTIATE_TEST_SUITE_P(
    Operations, OrthophotoCopyFailure,
    ::testing::Values(
        CopyFailureCase{"Copy", "cfil", "delivery", "Sentrum", CC_UTF8,
                        "Error while copying the orthophoto (ORTO_SCALE_X250000MM_Y180000MM.jpg) into the project's "
                        "library: "},
        CopyFailureCase{"Rename", "move", "copy", "Sentrum", CC_UTF8,
                        "The orthophoto could not be renamed to Tolvane_Ortofoto_Sentrum.jpg in the project's "
                        "library ("},
        CopyFailureCase{"Register", "libpart-register", "target", "Sentrum", CC_UTF8,
                        "Error while registering the orthophoto (Tolvane_Ortofoto_Sentrum.jpg) in the project's "
                        "library: "},
        CopyFailureCase{"RegisterUnderAn8BitCode", "libpart-register", "target", "Łódź", CC_Latin1,
                        "Error while registering the orthophoto (Tolvane_Ortofoto_Łódź.jpg) in the project's "
                        "library: "}),
    [](const ::testing::TestParamInfo<CopyFailureCase>& info) { return std::string(info.param.name); });

}  // namespace
