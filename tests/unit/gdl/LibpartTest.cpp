// CreateLibpart as the import calls it: the part's name, replacing a part of
// the same name, every failure with its report and result, the caller's
// record, and the rows as AddRow hands them to the host.
#include <cmath>
#include <limits>
#include <new>
#include "FrameworkHost/Services.hpp"
#include "GdlTestHost.h"
#include "NumText.h"
#include "PatchedHostTable.h"
#include "Scene3dsWriter.h"

using namespace gdl_test;

namespace {

// The minimum corner lies at the origin, so the sizes are simply 10, 20 and 5.
const API_Box3D kBox = {0, 0, 0, 10, 20, 5};

// A record the generator must leave alone on failure.
API_LibPart CallerRecord(const std::string& name)
{
  API_LibPart part = {};
  SetDocName(part, name);
  // The index and the first unit of ownUnID are markers with values that Unchanged looks for. A
  // generator that wrote into the record before it had succeeded would overwrite them.
  part.index = 77;
  part.ownUnID[0] = 'X';
  return part;
}

// Most tests call the whole generator through Create and then look at four things: the result, the
// reports, the caller's record and the part as the host stored it. The others open a part
// themselves and call single steps of the generator on it.
class LibpartTest : public GdlHostTest {
protected:
  int Create(const std::string& file3ds, API_LibPart* part, API_Box3D box = kBox)
  {
    // The path's encoding is given explicitly, so a test can change the default character code
    // without damaging the path on its way in.
    return CGDLCreator::GetInstance()->CreateLibpart(IO::Location(file3ds.c_str(), CC_UTF8), part, &box, 1, 2, 3, 4, 5);
  }

  // Compares the two markers, the name and the location, which CallerRecord leaves null. It only
  // makes sense for records made by CallerRecord with the same name.
  bool Unchanged(const API_LibPart& part, const std::string& name)
  {
    return part.index == 77 && part.ownUnID[0] == 'X' && GS::UniString(part.docu_UName).ToUtf8() == name &&
           part.location == nullptr;
  }

  // Opens a part with one section for rows written straight through AddRow.
  void OpenRowsSection(const std::string& name = "Rows")
  {
    // Folder and record are members because the host's part stays open after this helper returns
    // and the record points to the folder.
    rowsFolder_ = IO::Location(EmbeddedLibrary().c_str());
    rowsPart_ = {};
    SetDocName(rowsPart_, name);
    rowsPart_.typeID = APILib_ObjectID;
    rowsPart_.location = &rowsFolder_;
    ASSERT_EQ(ACAPI_LibPart_Create(&rowsPart_), NoError);
    API_LibPartSection section = {};
    section.sectType = API_SectComText;
    // The section is left open for AddRow. Tests that want only an open part end it at once,
    // before the generator starts sections of its own.
    ASSERT_EQ(ACAPI_LibPart_NewSection(&section), NoError);
  }
  // Reads back the part called "Rows", so it goes together with OpenRowsSection under its default
  // name only.
  std::string CloseRowsSection()
  {
    ACAPI_LibPart_EndSection();
    ACAPI_LibPart_Save(&rowsPart_);
    return Section("Rows", API_SectComText);
  }

  IO::Location rowsFolder_;
  API_LibPart rowsPart_ = {};
};

TEST_F(LibpartTest, TheNameIsCopiedAsTextAndCutToTheHostsField)
{
  // Percent signs are text, not a format.
  API_LibPart part = CallerRecord("Sentrum_%s%d%n%%_Veg");
  // Used as a format, this name would read arguments that do not exist, and %n would even write
  // through one.
  ASSERT_EQ(Create(Fixture("golden.3ds"), &part), 0);
  EXPECT_EQ(GS::UniString(part.docu_UName).ToUtf8(), "Sentrum_%s%d%n%%_Veg");
  EXPECT_NE(Host().FindLibPart("Sentrum_%s%d%n%%_Veg"), nullptr);

  // A field filled to its end without a terminator gives 255 units.
  API_LibPart full = {};
  // The loop fills every unit, the last one included, so nothing marks the end. The generator must
  // stop at the field's size and put its own terminator in the last unit.
  for (GS::uchar_t& unit : full.docu_UName)
    unit = u'x';
  ASSERT_EQ(Create(Fixture("golden.3ds"), &full), 0);
  EXPECT_EQ(GS::ucslen(full.docu_UName), 255u);
  EXPECT_NE(Host().FindLibPart(std::string(255, 'x')), nullptr);

  // A cut never keeps half of a character that takes two units.
  API_LibPart pair = {};
  for (GS::uchar_t& unit : pair.docu_UName)
    unit = u'y';
  // The pair takes units 254 and 255. Cutting at 255 units would keep its first half alone, so the
  // name ends before the pair, at 254.
  pair.docu_UName[254] = 0xD83D;
  pair.docu_UName[255] = 0xDE00;
  ASSERT_EQ(Create(Fixture("golden.3ds"), &pair), 0);
  EXPECT_EQ(GS::ucslen(pair.docu_UName), 254u);
}

TEST_F(LibpartTest, ASecondPartOfTheSameNameReplacesTheFirst)
{
  API_LibPart first = CallerRecord("Sentrum_Bygning");
  ASSERT_EQ(Create(Fixture("golden.3ds"), &first), 0);
  // Overwriting is a setting of the host, not of one part. It must be off again after each run, or
  // it would also apply to parts created later by other code.
  EXPECT_FALSE(Host().OverwriteLibParts());
  API_LibPart second = CallerRecord("Sentrum_Bygning");
  ASSERT_EQ(Create(Fixture("golden.3ds"), &second), 0);
  EXPECT_FALSE(Host().OverwriteLibParts());

  int named = 0;
  for (const hostsim::LibPart& part : Host().LibParts())
    named += part.name == "Sentrum_Bygning";
  EXPECT_EQ(named, 1);
  ASSERT_FALSE(Project().libPartLog.empty());
  EXPECT_TRUE(Project().libPartLog.back().replaced);
  // The caller must get the index of the part that now bears the name, not that of the replaced
  // one.
  EXPECT_EQ(second.index, Host().FindLibPart("Sentrum_Bygning")->index);
  EXPECT_EQ(Project().libPartLog.back().undoStep, hostsim::kNoUndoStep);
  EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LibpartTest, AModelThatCannotBeReadLeavesThePartAsFarAsItWasWritten)
{
  // The length is passed along with the bytes below because they contain zeros, at which a plain C
  // string would end.
  const std::string garbage = Root() + "/Broken.3ds";
  // A material chunk whose name runs past the end of the file.
  tolvane_test::WriteFile(garbage, std::string("\x4d\x4d\x1a\x00\x00\x00\x3d\x3d\x14\x00\x00\x00\xff\xaf\x0e\x00"
                                               "\x00\x00\x00\xa0\x08\x00\x00\x00GL",
                                               26));
  // The report carries the path as UTF-8 also where the host's default code
  // is an 8-bit one that cannot hold it.
  const struct {
    const char* what;
    std::string file;
    std::string report;
    GSCharCode defaultCode;
  } cases[] = {
      {"missing", Root() + "/Missing.3ds", "Error: 3DS File (" + Root() + "/Missing.3ds) not found!", CC_UTF8},
      {"not parseable", garbage, "Error while parsing 3DS File (" + garbage + ")!", CC_UTF8},
      {"missing_latin1", Root() + "/Łódź/Missing.3ds", "Error: 3DS File (" + Root() + "/Łódź/Missing.3ds) not found!",
       CC_Latin1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = std::string("Part_") + c.what;
    API_LibPart part = CallerRecord(name);
    // The default code applies to the whole process, so it is changed for this one call and set
    // back before the reports are read. Latin-1 has no Ł, so a path converted through it would not
    // come back intact.
    FrameworkHost::SetDefaultCharCode(c.defaultCode);
    const int created = Create(c.file, &part);
    FrameworkHost::SetDefaultCharCode(CC_UTF8);
    EXPECT_EQ(created, 2);
    EXPECT_TRUE(Unchanged(part, name));
    const std::vector<std::string> reports = TakeReports();
    // The expected report only has to be among those written, but the last report must be an
    // alert.
    EXPECT_NE(std::find(reports.begin(), reports.end(), c.report), reports.end());
    EXPECT_TRUE(Project().reports.back().alert);
    EXPECT_FALSE(Host().IsLibPartOpen());

    // The part holds its 3D script as far as it came, open, and nothing else.
    const hostsim::LibPart* saved = Host().FindLibPart(name);
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->sections.size(), 1u);
    EXPECT_EQ(saved->sections[0].type, API_Sect3DScript);
    EXPECT_FALSE(saved->sections[0].ended);
    const std::vector<std::string> rows = Rows(saved->sections[0].bytes);
    // The head of the 3D script is written before the model is read. These 28 rows end where the
    // model's own materials would follow, and the section was never ended.
    ASSERT_EQ(rows.size(), 28u);
    EXPECT_EQ(rows.back(), "if bUseInternalMaterial then");
  }
}

TEST_F(LibpartTest, HostFailuresAreReportedAndLeaveTheCallersRecord)
{
  const struct {
    const char* what;
    const char* fault;
    const char* value;
    const char* report;
    // False in every case, the failed save included: a host failure leaves no part under that
    // name.
    bool partSaved;
  } cases[] = {
      {"library list unreadable", "glib", "APIERR_GENERAL", "Error in finding GSM location", false},
      {"embedded index beyond the list", "glib-embedded-index", "5", "Error in finding GSM location", false},
      {"create refused", "libpart-create", "APIERR_READONLY", "Error creating libpart", false},
      {"save failed", "libpart-save", "APIERR_GENERAL", "Error saving libpart", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fault of the previous round must go first, or it would strike before the one under test.
    Faults().ClearAll();
    std::string error;
    ASSERT_TRUE(Faults().Parse(std::string(c.fault) + "=" + c.value, &error)) << error;
    API_LibPart part = CallerRecord("Failing");
    EXPECT_EQ(Create(Fixture("golden.3ds"), &part), 2);
    EXPECT_TRUE(Unchanged(part, "Failing"));
    EXPECT_EQ(TakeReports(), std::vector<std::string>{c.report});
    EXPECT_TRUE(Project().reports.back().alert);
    // The setting must be off after a refused creation too, not only after a successful one.
    EXPECT_FALSE(Host().OverwriteLibParts());
    EXPECT_FALSE(Host().IsLibPartOpen());
    EXPECT_EQ(Host().FindLibPart("Failing") != nullptr, c.partSaved);
  }
}

// The box is checked before the host is asked for a part, so nothing is stored at all. An
// unreadable model, in contrast, is noticed only after the part was begun. Infinity in a maximum
// and NaN in a minimum cover both corners of the box.
TEST_F(LibpartTest, ABoxThatIsNotFiniteMakesNoPart)
{
  API_Box3D endless = kBox;
  endless.zMax = std::numeric_limits<double>::infinity();
  API_Box3D unknown = kBox;
  unknown.xMin = std::numeric_limits<double>::quiet_NaN();
  for (const API_Box3D& box : {endless, unknown}) {
    API_LibPart part = CallerRecord("Endless");
    EXPECT_EQ(Create(Fixture("golden.3ds"), &part, box), 2);
    EXPECT_TRUE(Unchanged(part, "Endless"));
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Error: the extent of the libpart is not finite!"});
    EXPECT_TRUE(Project().reports.back().alert);
    EXPECT_EQ(Host().FindLibPart("Endless"), nullptr);
  }
}

// Every mesh writes a body per material and one without, even when empty: a
// small file of many meshes and materials is refused before its materials.
TEST_F(LibpartTest, AModelOfTooManyEmptyBodiesIsRefused)
{
  Simple3dsScene scene;
  scene.materials.resize(2000);
  for (std::size_t i = 0; i < scene.materials.size(); ++i)
    scene.materials[i].name = "M";
  // One triangle per mesh keeps the geometry small, so it is the product of meshes and bodies that
  // makes this model too large.
  Simple3dsMesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh.faces.resize(1);
  mesh.faces[0].a = 0, mesh.faces[0].b = 1, mesh.faces[0].c = 2;
  // 1000 meshes times 2001 bodies: 2 001 000.
  scene.meshes.assign(1000, mesh);
  const std::string file = Root() + "/Many.3ds";
  ASSERT_TRUE(scene3ds::Write3dsFile(file, scene, "Mesh"));

  API_LibPart part = CallerRecord("Many");
  EXPECT_EQ(Create(file, &part), 2);
  EXPECT_TRUE(Unchanged(part, "Many"));
  EXPECT_EQ(TakeReports(), std::vector<std::string>{"Error: 3DS File (" + file + ") has too many meshes and materials!"});
  EXPECT_TRUE(Project().reports.back().alert);
  const hostsim::LibPart* saved = Host().FindLibPart("Many");
  ASSERT_NE(saved, nullptr);
  ASSERT_EQ(saved->sections.size(), 1u);
  // The same 28 rows as for an unreadable model: the refusal comes before the first material is
  // written.
  EXPECT_EQ(Rows(saved->sections[0].bytes).size(), 28u);
}

// The generator is one shared object, so settings made for one part would reach the next.
// CreateLibpart must replace the values set here by its own.
TEST_F(LibpartTest, TheSmoothingAngleAndDuplicateRemovalAreSetAnewForEveryPart)
{
  CGDLCreator::GetInstance()->SetSmoothingAngle(1);
  CGDLCreator::GetInstance()->SetRemoveDuplicateFaces(true);
  API_LibPart part = CallerRecord("Reset");
  ASSERT_EQ(Create(Fixture("golden.3ds"), &part), 0);
  // Box and style values differ from those of the golden part, yet the same text is expected: the
  // 3D script depends on neither.
  EXPECT_EQ(Section("Reset", API_Sect3DScript), ReadFile(Fixture("golden.3dsc.txt")));
}

// Sizes are maximum minus minimum, so 20 - (-5) gives B = 25. ADD2 moves by the negated minimum
// corner: x from 10 to -10 and y from -5 to 5. The second box has a negative x minimum, which
// turns the shift positive.
TEST_F(LibpartTest, TheBoxGivesTheSizesAndThe2DOffset)
{
  const struct {
    API_Box3D box;
    const char* a;
    const char* b;
    const char* zzyzx;
    const char* add2;
  } cases[] = {
      {{10, -5, 0, 250, 20, 12}, "A = 240.000000", "B = 25.000000", "ZZYZX = 12.000000", "ADD2 -10.000000, 5.000000"},
      {{-3.5, 7.25, -1, 0.5, 8.0, 1}, "A = 4.000000", "B = 0.750000", "ZZYZX = 2.000000", "ADD2 3.500000, -7.250000"},
  };
  for (const auto& c : cases) {
    API_LibPart part = CallerRecord("Boxed");
    ASSERT_EQ(Create(Fixture("golden.3ds"), &part, c.box), 0);
    const std::vector<std::string> master = Rows(Section("Boxed", API_Sect1DScript));
    // Fatal, because the rows are read by index right after it.
    ASSERT_GE(master.size(), 4u);
    EXPECT_EQ(master[1], c.a);
    EXPECT_EQ(master[2], c.b);
    EXPECT_EQ(master[3], c.zzyzx);
    EXPECT_EQ(RowsOf(Section("Boxed", API_Sect2DScript), "ADD2 "), std::vector<std::string>{c.add2});
  }
}

TEST_F(LibpartTest, APartWithoutMaterialsHasTheFixedParametersOnly)
{
  OpenRowsSection();
  ACAPI_LibPart_EndSection();
  CGDLCreator* creator = CGDLCreator::GetInstance();
  // The style must be set before the parameters are created, as they take their defaults from it.
  // The five values all differ, so a swapped pair would show: index 8, iBackPen, must hold the
  // third, 9.
  creator->SetStyle(7, 8, 9, 10, 11);
  API_Box3D box = {0, 0, 2.5, 3, 4, 14.0};
  ASSERT_EQ(creator->CreateParameters(&rowsPart_, 0, 0, &box), 0);
  ASSERT_EQ(creator->CreateVL(0), 0);
  ACAPI_LibPart_Save(&rowsPart_);

  Int32 count = 0;
  API_AddParType** pars = nullptr;
  ASSERT_EQ(ACAPI_LibPart_GetParams(rowsPart_.index, nullptr, nullptr, &count, &pars), NoError);
  // Two fewer than in the golden list with its two materials. The count parameter nMat stays and
  // holds 0.
  ASSERT_EQ(count, 34);
  EXPECT_STREQ((*pars)[32].name, "nMat");
  EXPECT_EQ((*pars)[32].value.real, 0.0);
  EXPECT_EQ((*pars)[0].value.real, 11.5);
  EXPECT_EQ((*pars)[8].value.real, 9.0);
  ACAPI_DisposeAddParHdl(&pars);

  // Without materials no material names are declared.
  const std::vector<std::string> rows = Rows(Section("Rows", API_SectVLScript));
  const auto at = std::find(rows.begin(), rows.end(), "! if GLOB_CONTEXT = 1 | GLOB_CONTEXT = 5 then");
  // The rows after the match are read through this iterator, so a missing row must end the test.
  ASSERT_NE(at, rows.end());
  EXPECT_EQ(*(at + 1), "");
  EXPECT_EQ(*(at + 2), "\tbLockMat = 0");
}

TEST_F(LibpartTest, AParameterListWithoutMemoryIsLeftOutWithoutLeaks)
{
  CGDLCreator* creator = CGDLCreator::GetInstance();
  API_Box3D box = kBox;
  // The record handle, the three array values and their three copies are
  // ours; the eighth allocation is the host's section, which it then cannot build.
  for (Int32 nth = 1; nth <= 8; ++nth) {
    SCOPED_TRACE(nth);
    // Each round has a part of its own, so the lookup below cannot find a section stored in an
    // earlier round.
    const std::string name = "Rows" + std::to_string(nth);
    OpenRowsSection(name);
    ACAPI_LibPart_EndSection();
    TakeReports();
    // Taken when the part is already open, so the comparison after the call counts only what
    // CreateParameters allocated and failed to release.
    const Int64 live = FrameworkHost::LiveHandleCount();
    FrameworkHost::FailAllocation(nth);
    EXPECT_EQ(creator->CreateParameters(&rowsPart_, 3, 0, &box), 2);
    // Failing is switched off before the save, so the save runs undisturbed and the check sees
    // only the effect of the failed list.
    FrameworkHost::FailAllocation(0);
    EXPECT_EQ(FrameworkHost::LiveHandleCount(), live);
    ACAPI_LibPart_Save(&rowsPart_);
    EXPECT_EQ(Section(name, API_SectParamDef), "(no section)");
    // Only the eighth failure reaches the host's section and is reported by this method; the first
    // seven return 2 without a report.
    EXPECT_EQ(TakeReports(), nth == 8 ? std::vector<std::string>{"Error creating the parameter list of the libpart"}
                                      : std::vector<std::string>{});
  }

  // Through the generator: the part is saved with its 3D script only.
  for (Int32 nth : {1, 8}) {
    SCOPED_TRACE(nth);
    FrameworkHost::FailAllocation(nth);
    API_LibPart part = CallerRecord("NoMemory");
    EXPECT_EQ(Create(Fixture("golden.3ds"), &part), 2);
    FrameworkHost::FailAllocation(0);
    EXPECT_TRUE(Unchanged(part, "NoMemory"));
    const hostsim::LibPart* saved = Host().FindLibPart("NoMemory");
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->sections.size(), 1u);
    EXPECT_EQ(saved->sections[0].type, API_Sect3DScript);
    // The 3D script was complete before the parameters failed, so its section is ended, unlike
    // after an unreadable model.
    EXPECT_TRUE(saved->sections[0].ended);
  }
}

// While it lives, the n-th string read from the resource module runs out of
// memory, as building a description can.
class DescriptionsOutOfMemory : public tolvane_test::PatchedHostTable {
public:
  explicit DescriptionsOutOfMemory(int nth)
  {
    // Set before the table is installed, so that the first call through it already finds the right
    // count.
    left_ = nth;
    // The replacement captures nothing and so cannot reach this object; that is why the counter is
    // static.
    Slots().resourceGetLocUStr = [](GS::UniString* text, short id, short index, GSResModule module) -> bool {
      // The counter hits zero only once. Later calls take it below zero and go on to the original
      // function.
      if (--left_ == 0)
        throw std::bad_alloc();
      return Original()->resourceGetLocUStr(text, id, index, module);
    };
    Install();
  }

private:
  // Shared by all objects of the class, so only one of them may be alive at a time.
  static inline int left_ = 0;
};

TEST_F(LibpartTest, MemoryExhaustionWhileDescriptionsAreBuiltLeavesNoHandle)
{
  CGDLCreator* creator = CGDLCreator::GetInstance();
  API_Box3D box = kBox;
  // The first description, the text-rotation default, those of the arrays
  // (their values are allocated then), and the last one.
  for (int nth : {1, 21, 24, 26, 35}) {
    SCOPED_TRACE(nth);
    OpenRowsSection("Rows" + std::to_string(nth));
    ACAPI_LibPart_EndSection();
    const Int64 live = FrameworkHost::LiveHandleCount();
    {
      // The inner block removes the replacement before the handles are counted and the part is
      // saved.
      DescriptionsOutOfMemory failing(nth);
      // CreateParameters lets the exception pass but must free on the way out what it had
      // allocated, which the handle count then proves.
      EXPECT_THROW(creator->CreateParameters(&rowsPart_, 3, 0, &box), std::bad_alloc);
    }
    EXPECT_EQ(FrameworkHost::LiveHandleCount(), live);
    ACAPI_LibPart_Save(&rowsPart_);
  }

  // Through the generator: result 2 with a report, the part saved with its 3D script.
  const Int64 live = FrameworkHost::LiveHandleCount();
  API_LibPart part = CallerRecord("NoMemory");
  TakeReports();
  {
    DescriptionsOutOfMemory failing(24);
    // The generator itself does not let the exception out: it becomes result 2 and one report, and
    // the part is saved and closed.
    EXPECT_EQ(Create(Fixture("golden.3ds"), &part), 2);
  }
  EXPECT_EQ(TakeReports(), std::vector<std::string>{"Not enough memory to create libpart"});
  EXPECT_EQ(FrameworkHost::LiveHandleCount(), live);
  EXPECT_TRUE(Unchanged(part, "NoMemory"));
  EXPECT_FALSE(Host().IsLibPartOpen());
  EXPECT_EQ(Section("NoMemory", API_SectParamDef), "(no section)");
}

// The limit counts the line end. 993 letters and the line end make exactly 994 bytes and are kept
// whole; 994 letters leave no room for it, so the next row continues on the same line. 1200
// letters are cut to 994, also without a line end, which the empty row then supplies.
TEST_F(LibpartTest, ARowAndItsLineEndAreCutAt994Bytes)
{
  OpenRowsSection();
  CGDLCreator* creator = CGDLCreator::GetInstance();
  creator->AddRow(std::string(993, 'a').c_str());
  creator->AddRow(std::string(994, 'b').c_str());
  creator->AddRow(std::string(1200, 'c').c_str());
  creator->AddRow("");
  EXPECT_EQ(CloseRowsSection(), std::string(993, 'a') + "\n" + std::string(994, 'b') + std::string(994, 'c') + "\n");
}

}  // namespace
