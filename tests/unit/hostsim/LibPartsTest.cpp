// Library parts: creation into a library folder, sections byte for byte, the
// container file, search by name, the overwrite switch, parameters,
// registration of pictures and copies into a library.
#include <filesystem>
#include "FrameworkHost/Services.hpp"
#include "HostTestSupport.hpp"

using namespace hostsim_test;
using namespace tolvane_test;

namespace {

// Creates, finds, replaces, registers and copies library parts and compares the host's view with
// the files in the library folder. A part goes through a fixed order of calls: create, open a
// section, write, end, save. These calls name no part or section while writing, because the host
// has one open part with one open section at a time. SetUp provides a folder inside the embedded
// library, and Restart makes the host read the files again, which shows what was really saved.
class HostLibParts : public TestHost {
protected:
  // The base class comes first, since the library's path is asked from the host it sets up. The
  // folder lies inside a loaded library because creation elsewhere is refused.
  void SetUp() override
  {
    TestHost::SetUp();
    folder_ = EmbeddedLibrary() + "/TOLVANE Library";
    std::filesystem::create_directories(folder_);
    location_ = IO::Location(folder_.c_str(), CC_UTF8);
  }

  // Keeps the location as a pointer and does not own it, so it has to outlive the record. With
  // nullptr a search makes a location of its own.
  API_LibPart Part(const std::string& name, IO::Location* location)
  {
    API_LibPart part;
    std::memset(&part, 0, sizeof part);
    part.typeID = APILib_ObjectID;
    part.isPlaceable = true;
    GS::UniString uni = GS::UniString::FromUtf8(name);
    // Copies at most one character less than the field holds; the cleared record then supplies the
    // terminator even for a name that fills it.
    GS::ucsncpy(part.docu_UName, uni.ToUStr(), API_UniLongNameLen - 1);
    part.location = location;
    return part;
  }

  // Creates and saves a part with one master script of the given rows.
  Int32 MakePart(const std::string& name, const std::string& script, GSErrCode expected = NoError)
  {
    API_LibPart part = Part(name, &location_);
    EXPECT_EQ(ACAPI_LibPart_Create(&part), expected);
    // A refused creation leaves no open part, so there is nothing to write or save; 0 is no valid
    // index.
    if (expected != NoError) return 0;
    API_LibPartSection section = {};
    section.sectType = API_Sect1DScript;
    EXPECT_EQ(ACAPI_LibPart_NewSection(&section), NoError);
    // The length is passed separately, so the script may hold zero bytes.
    EXPECT_EQ(ACAPI_LibPart_WriteSection(static_cast<Int32>(script.size()), script.data()), NoError);
    EXPECT_EQ(ACAPI_LibPart_EndSection(), NoError);
    EXPECT_EQ(ACAPI_LibPart_Save(&part), NoError);
    return part.index;
  }

  // The same folder twice: as a path for looking at files and as a location for the API calls.
  std::string folder_;
  IO::Location location_;
};

TEST_F(HostLibParts, ACreatedPartIsSavedByteForByteAndFoundByName)
{
  // A control byte, a carriage return and a zero byte would be lost or changed by handling the
  // script as text or as a C string.
  const std::string rows = std::string("Tolvane_X = 12.500000\n\"quoted\" \x01\r\n", 33) + std::string(1, '\0') + "end";
  const Int32 index = MakePart("Tolvane_XYZ", rows);
  ASSERT_GT(index, 0);
  ASSERT_TRUE(Exists(folder_ + "/Tolvane_XYZ.gsm"));
  // Finds the rows unescaped and in one piece in the raw file, which is more than reading them
  // back through the host would show.
  EXPECT_NE(ReadFile(folder_ + "/Tolvane_XYZ.gsm").find(rows), std::string::npos) << "readable as it was written";
  Restart();
  const hostsim::LibPart* stored = Host().FindLibPart("Tolvane_XYZ");
  ASSERT_NE(stored, nullptr);
  ASSERT_NE(stored->FindSection(API_Sect1DScript), nullptr);
  EXPECT_EQ(stored->FindSection(API_Sect1DScript)->bytes, rows);

  API_LibPart search = Part("Tolvane_XYZ", nullptr);
  // The type is left open, so the name alone has to be enough for the search.
  search.typeID = API_ZombieLibID;
  ASSERT_EQ(ACAPI_LibPart_Search(&search), NoError);
  EXPECT_EQ(search.index, stored->index);
  ASSERT_NE(search.location, nullptr) << "a new location that the caller deletes";
  EXPECT_EQ(search.location->ToPath(), folder_ + "/Tolvane_XYZ.gsm");
  // The search was given no location and allocated one, so it is the caller's to delete.
  delete search.location;

  // With a location supplied, the search fills it and keeps the pointer, and nothing has to be
  // deleted.
  IO::Location mine;
  API_LibPart into = Part("Tolvane_XYZ", &mine);
  ASSERT_EQ(ACAPI_LibPart_Search(&into), NoError);
  EXPECT_EQ(into.location, &mine);
  EXPECT_EQ(mine.ToPath(), folder_ + "/Tolvane_XYZ.gsm");

  API_LibPart missing = Part("Tolvane_Geolocal_Global", nullptr);
  EXPECT_EQ(ACAPI_LibPart_Search(&missing), APIERR_BADNAME);
  EXPECT_EQ(missing.index, 0);
  // A miss allocates nothing, so a caller has no location to delete after APIERR_BADNAME.
  EXPECT_EQ(missing.location, nullptr);
}

TEST_F(HostLibParts, OnePartAndOneSectionAtATime)
{
  API_LibPart part = Part("Sentrum_Veg", &location_);
  ASSERT_EQ(ACAPI_LibPart_Create(&part), NoError);
  API_LibPart second = Part("Sentrum_Vann", &location_);
  // Refused because the first part is still open, not because of its name or folder; the first
  // part can go on after it.
  EXPECT_EQ(ACAPI_LibPart_Create(&second), APIERR_REFUSEDCMD);
  API_LibPartSection section = {};
  section.sectType = API_Sect3DScript;
  EXPECT_EQ(ACAPI_LibPart_WriteSection(3, "abc"), APIERR_REFUSEDCMD) << "no open section";
  ASSERT_EQ(ACAPI_LibPart_NewSection(&section), NoError);
  EXPECT_EQ(ACAPI_LibPart_NewSection(&section), APIERR_REFUSEDCMD);
  ASSERT_EQ(ACAPI_LibPart_WriteSection(4, "BODY"), NoError);
  EXPECT_TRUE(Host().IsLibPartOpen());
  ASSERT_EQ(ACAPI_LibPart_Save(&part), NoError) << "saved with its section still open";
  EXPECT_FALSE(Host().IsLibPartOpen());
  // Saving closed the part, so a second save has nothing to work on.
  EXPECT_EQ(ACAPI_LibPart_Save(&part), APIERR_REFUSEDCMD);
  const hostsim::PartSection* saved = Host().FindLibPart("Sentrum_Veg")->FindSection(API_Sect3DScript);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->bytes, "BODY");
  // The bytes are kept although the section was never ended, and the mark tells it from a finished
  // one.
  EXPECT_FALSE(saved->ended);
}

TEST_F(HostLibParts, APartOfTheSameNameIsReplacedOnlyWhileTheSwitchIsOn)
{
  // The index is kept to compare with the replacement's, since elements refer to parts by index.
  const Int32 first = MakePart("Sentrum_Bygning", "old");
  MakePart("Sentrum_Bygning", "new", APIERR_NAMEALREADYUSED);
  bool on = true;
  ASSERT_EQ(ACAPI_Environment(APIEnv_OverwriteLibPartID, &on), NoError);
  EXPECT_TRUE(Host().OverwriteLibParts());
  // This is the same call that was refused above; only the switch differs.
  EXPECT_EQ(MakePart("Sentrum_Bygning", "new"), first) << "the new part takes the old one's index";
  on = false;
  ACAPI_Environment(APIEnv_OverwriteLibPartID, &on);
  EXPECT_FALSE(Host().OverwriteLibParts());
  // Looked at after the switch is off again: turning it off does not bring the old content back.
  EXPECT_EQ(Host().FindLibPart("Sentrum_Bygning")->FindSection(API_Sect1DScript)->bytes, "new");
  // One entry for the first part and one for the replacement. The refused attempt leaves none.
  ASSERT_EQ(Project().libPartLog.size(), 2u);
  EXPECT_TRUE(Project().libPartLog[1].replaced);
}

TEST_F(HostLibParts, WhereAPartCannotBeCreated)
{
  Faults().SetValue("readonly", folder_);
  MakePart("Read_Only", "x", APIERR_READONLY);
  // Cleared so that the refusals below have causes of their own.
  Faults().Clear("readonly");
  // The test's root folder exists but belongs to no library in the list.
  IO::Location outside(Root().c_str(), CC_UTF8);
  API_LibPart part = Part("Outside", &outside);
  EXPECT_EQ(ACAPI_LibPart_Create(&part), APIERR_BADPARS) << "not a folder of a loaded library";
  API_LibPart unnamed = Part("", &location_);
  EXPECT_EQ(ACAPI_LibPart_Create(&unnamed), APIERR_BADNAME);
  // A general fault at creation, with a good name and folder, so nothing but the fault can explain
  // the error.
  Faults().Set("libpart-create", APIERR_GENERAL);
  MakePart("Failing", "x", APIERR_GENERAL);
}

TEST_F(HostLibParts, LongAndOddNamesStayWholeInTheirParts)
{
  // 255 characters and ".gsm" make 259, more than the 255 a file name may have here. The file must
  // get a shorter name while the part keeps its full one.
  const std::string longName(255, 'n');
  // The slash would split a path if the name were used as a file name unchanged; the two escaped
  // bytes are one UTF-8 letter, and %s would show a use as a format.
  const std::string slashed = "Area 1/2 \xC3\xB8 %s";
  ASSERT_GT(MakePart(longName, "x"), 0);
  ASSERT_GT(MakePart(slashed, "y"), 0);
  Restart();
  // After a restart the names are known only from the files, so the whole name must be stored
  // inside and not taken from the file name.
  EXPECT_NE(Host().FindLibPart(longName), nullptr);
  EXPECT_NE(Host().FindLibPart(slashed), nullptr);
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    EXPECT_LE(entry.path().filename().string().size(), 255u);
}

TEST_F(HostLibParts, TheParameterSectionGivesTheParametersBack)
{
  // Room for two records, cleared so that the fields not set below are zero.
  GSHandle records = BMAllocateHandle(2 * sizeof(API_AddParType), ALLOCATE_CLEAR, 0);
  API_AddParType* p = reinterpret_cast<API_AddParType*>(*records);
  p[0].typeID = APIParT_Length;
  std::strcpy(p[0].name, "ZZYZX");
  p[0].value.real = 11.5;
  p[1].typeID = APIParT_CString;
  // An array keeps its values in a handle of its own and not in the record, with dim1 and dim2
  // giving its shape: here 2 by 1.
  p[1].typeMod = API_ParArray;
  p[1].flags = 0x81;
  std::strcpy(p[1].name, "string_2d");
  p[1].dim1 = 2;
  p[1].dim2 = 1;
  const GS::uchar_t texts[] = {'a', 0, 0};   // "a" and ""
  // Needs no clearing, as the copy below fills it completely. The strings lie one after the other,
  // each with its terminator: 'a', 0, then a lone 0.
  p[1].value.array = BMAllocateHandle(sizeof texts, 0, 0);
  std::memcpy(*p[1].value.array, texts, sizeof texts);

  API_LibPart part = Part("Sentrum_Terreng", &location_);
  ASSERT_EQ(ACAPI_LibPart_Create(&part), NoError);
  GSHandle section = nullptr;
  // Packs the records and the two sizes, 10 and 20, into a section handle that is not yet part of
  // the library part.
  ASSERT_EQ(ACAPI_LibPart_GetSect_ParamDef(&part, reinterpret_cast<API_AddParType**>(records), 10.0, 20.0, nullptr, &section), NoError);
  API_LibPartDetails details = {};
  details.autoHotspot = true;
  details.useBoundingBox = true;
  // Alters the packed section, so it has to come before AddSection hands that section to the part.
  ASSERT_EQ(ACAPI_LibPart_SetDetails_ParamDef(&part, section, &details), NoError);
  API_LibPartSection header = {};
  header.sectType = API_SectParamDef;
  ASSERT_EQ(ACAPI_LibPart_AddSection(&header, section, nullptr), NoError);
  ASSERT_EQ(ACAPI_LibPart_Save(&part), NoError);
  // The section handle is still the test's after it was added and the part saved.
  BMKillHandle(&section);
  API_AddParType** recordsTyped = reinterpret_cast<API_AddParType**>(records);
  // The list holds the array's handle inside a record, so it goes through the call for parameter
  // lists; killing the outer handle alone would leave the inner one.
  ACAPI_DisposeAddParHdl(&recordsTyped);

  // Counted once the test's own handles are gone. The same number at the end means that the
  // defaults' list, its replacement and the array in it were all released.
  const Int64 live = FrameworkHost::LiveHandleCount();
  API_ElementMemo memo = {};
  API_Element object = Defaults(API_ObjectID, &memo);   // the defaults' parameter list is reused
  double a = 0, b = 0;
  // Starts with a wrong count on purpose, so the 2 checked below must come from the call.
  Int32 count = 3;
  ASSERT_EQ(ACAPI_LibPart_GetParams(part.index, &a, &b, &count, &memo.params), NoError);
  EXPECT_EQ(a, 10.0);
  EXPECT_EQ(b, 20.0);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ((*memo.params)[0].name, "ZZYZX");
  EXPECT_EQ((*memo.params)[0].value.real, 11.5);
  EXPECT_EQ((*memo.params)[1].flags, 0x81);
  EXPECT_EQ(BMGetHandleSize((*memo.params)[1].value.array), static_cast<GSSize>(sizeof texts));
  EXPECT_EQ(std::memcmp(*(*memo.params)[1].value.array, texts, sizeof texts), 0);

  // Puts the new part into the default object; without a valid libInd the creation would be
  // refused.
  object.object.libInd = part.index;
  EXPECT_EQ(Undoable([&] { return ACAPI_Element_Create(&object, &memo); }), NoError);
  ACAPI_DisposeElemMemoHdls(&memo);
  EXPECT_EQ(FrameworkHost::LiveHandleCount(), live);
  EXPECT_EQ(Project().elements.at(0).libPartName, "Sentrum_Terreng");
  MakePart("Aaa_First", "x");   // files sort before it: the next run gives other indexes
  Restart();
  // The element also keeps the part's name, and the index is looked up from it again after the
  // restart. An index kept from the last run could point to another part.
  EXPECT_EQ(Project().elements.at(0).record.object.libInd, Host().FindLibPart("Sentrum_Terreng")->index);

  API_AddParType** none = nullptr;
  // Neither 0 nor an unknown index may allocate a list, so none stays null and needs no disposal.
  EXPECT_EQ(ACAPI_LibPart_GetParams(0, &a, &b, &count, &none), APIERR_BADINDEX);
  EXPECT_EQ(ACAPI_LibPart_GetParams(4711, &a, &b, &count, &none), APIERR_BADINDEX);
  EXPECT_EQ(none, nullptr);
}

TEST_F(HostLibParts, AHandWrittenPartInAnAddedLibraryIsFound)
{
  const std::string lib = AddOnFolder() + "/TolvaneLib";
  // Written without the host: the format line, the part's description and one parameter section
  // are all that is needed.
  WriteFile(lib + "/Tolvane_Geocoordinate.gsm",
            "HOSTSIM LIBRARY PART 1\n{\"name\": \"Tolvane_Geocoordinate\", \"type\": 4}\n"
            "SECTION PARD 0x50415244 0 - ended\n"
            "{\"parameters\": [{\"name\": \"bGeodeticData\", \"type\": 13, \"value\": 0}]}\nEND SECTION\n");
  // A file in the same folder that is not a part must not keep the good one from being found.
  WriteFile(lib + "/Broken.gsm", "not a part");
  IO::Location folder(lib.c_str(), CC_UTF8);
  // Adding the library is enough to make the host read its parts; no restart is needed.
  ASSERT_EQ(ACAPI_Environment(APIEnv_AddLibrariesID, &folder), NoError);
  API_LibPart search = Part("Tolvane_Geocoordinate", nullptr);
  ASSERT_EQ(ACAPI_LibPart_Search(&search), NoError);
  delete search.location;
  API_AddParType** params = nullptr;
  Int32 count = 0;
  // A caller that does not want the two sizes may pass null for them.
  ASSERT_EQ(ACAPI_LibPart_GetParams(search.index, nullptr, nullptr, &count, &params), NoError);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ((*params)[0].name, "bGeodeticData");
  ACAPI_DisposeAddParHdl(&params);
}

TEST_F(HostLibParts, FilesAreCopiedIntoALibraryAndPicturesRegistered)
{
  // The source lies outside any library, as a delivered file would; only the target has to be in
  // one.
  WriteFile(Path("delivery/ORTO_SCALE_X100MM_Y200MM.jpg"), "jpeg bytes");
  GS::Array<IO::Location> files;
  files.Push(IO::Location(Path("delivery/ORTO_SCALE_X100MM_Y200MM.jpg").c_str(), CC_UTF8));
  bool overwrite = true;
  ASSERT_EQ(ACAPI_Environment(APIEnv_CopyFilesIntoLibraryID, &location_, &files, &overwrite), NoError);
  ASSERT_EQ(ReadFile(folder_ + "/ORTO_SCALE_X100MM_Y200MM.jpg"), "jpeg bytes");
  IO::Location outside(Root().c_str(), CC_UTF8);
  // The same files and switch as before, so the target folder alone is the reason for the refusal.
  EXPECT_EQ(ACAPI_Environment(APIEnv_CopyFilesIntoLibraryID, &outside, &files, &overwrite), APIERR_BADPARS);

  // A link under the copy's name is not written through, even to replace.
  WriteFile(Path("elsewhere.jpg"), "kept");
  WriteFile(Path("delivery/Linked.jpg"), "new bytes");
  // Puts a link under the name the copy would get. Writing through it would change a file outside
  // the library.
  ASSERT_EQ(::symlink(Path("elsewhere.jpg").c_str(), (folder_ + "/Linked.jpg").c_str()), 0);
  GS::Array<IO::Location> linked;
  linked.Push(IO::Location(Path("delivery/Linked.jpg").c_str(), CC_UTF8));
  // Must fail although overwrite is true, and the file the link points to must keep its bytes.
  EXPECT_NE(ACAPI_Environment(APIEnv_CopyFilesIntoLibraryID, &location_, &linked, &overwrite), NoError);
  EXPECT_EQ(ReadFile(Path("elsewhere.jpg")), "kept");

  IO::Location picture((folder_ + "/ORTO_SCALE_X100MM_Y200MM.jpg").c_str(), CC_UTF8);
  API_LibPart registered = {};
  // No name is given: a picture is registered by its type and the location of its file.
  registered.typeID = APILib_PictID;
  registered.location = &picture;
  ASSERT_EQ(ACAPI_LibPart_Register(&registered), NoError);
  EXPECT_GT(registered.index, 0);
  API_LibPart again = {};
  again.typeID = APILib_PictID;
  again.location = &picture;
  ASSERT_EQ(ACAPI_LibPart_Register(&again), NoError);
  // Registering the same file again gives the index it already has, so a caller may repeat the
  // call.
  EXPECT_EQ(again.index, registered.index);
  // The same file name in the folder it was copied from. The location decides, and outside a
  // library it is refused.
  IO::Location elsewhere(Path("delivery/ORTO_SCALE_X100MM_Y200MM.jpg").c_str(), CC_UTF8);
  again.location = &elsewhere;
  EXPECT_EQ(ACAPI_LibPart_Register(&again), APIERR_BADPARS);

  API_Element object = Defaults(API_ObjectID);
  object.object.libInd = registered.index;
  EXPECT_EQ(Undoable([&] { return ACAPI_Element_Create(&object, nullptr); }), APIERR_BADPARS) << "a picture is no object";
}

}  // namespace

namespace {

// A scan of the libraries (here: the list set again) keeps a saved part that
// no one changed without reading it again, and reads again a file that was
// written since.
TEST_F(HostLibParts, ALibraryScanReadsAgainOnlyThePartsWhoseFilesChanged)
{
  // One part for each outcome of a scan: left alone, written again, removed.
  MakePart("Kept", "kept rows");
  MakePart("Changed", "old rows");
  MakePart("Gone", "gone rows");
  // An ASSERT inside the lambda leaves only the lambda, so after a failure here the test goes on
  // with the checks below.
  auto rescan = [] {
    GS::Array<API_LibraryInfo> libraries;
    ASSERT_EQ(ACAPI_Environment(APIEnv_GetLibrariesID, &libraries, nullptr), NoError);
    ASSERT_EQ(ACAPI_Environment(APIEnv_SetLibrariesID, &libraries), NoError);
  };
  const std::string changed = folder_ + "/Changed.gsm";
  std::string text = ReadFile(changed);
  // The new text is two bytes longer, 10 in place of 8, so that a stale length would show as cut
  // rows.
  text.replace(text.find("old rows"), 8, "newer rows");
  // Must change together with the rows, as a reader that trusts the old 8 would stop after "newer
  // ro". The 8 passed as an argument is the length of the text being replaced.
  text.replace(text.find(" 8 ended"), 8, " 10 ended");  // the section's byte count
  WriteFile(changed, text);
  // Removed on disk only; the scan has to notice that the file is missing and drop the part.
  std::filesystem::remove(folder_ + "/Gone.gsm");
  rescan();

  ASSERT_NE(Host().FindLibPart("Kept"), nullptr);
  EXPECT_EQ(Host().FindLibPart("Kept")->FindSection(API_Sect1DScript)->bytes, "kept rows");
  ASSERT_NE(Host().FindLibPart("Changed"), nullptr);
  EXPECT_EQ(Host().FindLibPart("Changed")->FindSection(API_Sect1DScript)->bytes, "newer rows");
  EXPECT_EQ(Host().FindLibPart("Gone"), nullptr);

  // What a scan kept is what reading the files gives.
  std::vector<hostsim::LibPart> kept = Host().LibParts();
  Restart();
  // Equal sizes, and each kept part found by its name below, mean that neither list has a part the
  // other lacks.
  ASSERT_EQ(Host().LibParts().size(), kept.size());
  for (const hostsim::LibPart& part : kept) {
    // Looked up by name and not by index, since indexes may differ from one run to the next.
    const hostsim::LibPart* read = Host().FindLibPart(part.name);
    ASSERT_NE(read, nullptr) << part.name;
    EXPECT_EQ(read->file, part.file);
    // Checked with ASSERT because the loop below uses the kept part's section count to index both
    // lists; the sections must also come in the same order.
    ASSERT_EQ(read->sections.size(), part.sections.size()) << part.name;
    for (std::size_t s = 0; s < part.sections.size(); ++s) {
      EXPECT_EQ(read->sections[s].type, part.sections[s].type);
      EXPECT_EQ(read->sections[s].bytes, part.sections[s].bytes);
      EXPECT_EQ(read->sections[s].ended, part.sections[s].ended);
    }
    EXPECT_EQ(read->ownUnID, part.ownUnID);
    EXPECT_EQ(read->type, part.type);
  }
}

}  // namespace
