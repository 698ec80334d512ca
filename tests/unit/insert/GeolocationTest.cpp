// The geolocation step: the add-on's library, the coordinate macro
// "Tolvane_XYZ" and the geolocation object "Tolvane_Geocoordinate".
#include <cstdio>
#include <limits>
#include <string>
#include "GDLCreator.h"
#include "GeolocalTag.h"
#include "InsertTestHost.h"
#include "MapExtents.h"

using namespace insert_test;

namespace {

// Place runs the step for a prepared import record, and the helpers read back its two products:
// the text of the macro part and the placed objects. Tests that import twice rely on the macro
// staying in the project between calls, since an existing macro is kept and compared instead of
// written again.
class Geolocation : public InsertHostTest {
protected:
  void SetUp() override
  {
    // The base class prepares the host and project that Record needs, so it has to run first.
    InsertHostTest::SetUp();
    // The record's layer 4 and the lowest z of 12.25 set below reappear as the layer and level of
    // the placed object.
    first_ = Record(2, CategoryFile("Veg.3ds"), 4);
    first_->box_min_z = 12.25;
    // The insertion point is a global, so it is reset here to keep a value from elsewhere out of
    // the expected position (0, 0).
    rubber_pos = {0, 0, 0};
  }

  // The defaults make one complete delivery, so a test spells out just the values it varies. A
  // second call with the same arguments stands for a repeated import.
  GSErrCode Place(double x = 12.5, double y = 7.25, const char* height = "NN2000", const char* projection = "UTM",
                  const char* zone = "32")
  {
    return PlaceGeolocalTag(first_, x, y, GS::UniString::FromUtf8(height), GS::UniString::FromUtf8(projection),
                            GS::UniString::FromUtf8(zone));
  }

  // Section answers "(no part)" when the part does not exist, so a test can compare the text
  // without looking the part up first.
  std::string Macro() { return Section("Tolvane_XYZ", API_Sect1DScript); }
  std::vector<const hostsim::StoredElement*> Tags() { return Elements(API_ObjectID); }
  std::string ShippedPart() { return AddOnFolder() + "/TolvaneLib/Tolvane_Geocoordinate.gsm"; }

  import_object* first_ = nullptr;
};

TEST_F(Geolocation, WritesTheMacroAndPlacesTheObjectInItsOwnUndoStep)
{
  ASSERT_EQ(Place(), NoError);
  // The survey point goes into the macro, not into the object's position, which stays at the
  // insertion point. Z is written as 0 even though the object's level is 12.25.
  EXPECT_EQ(Macro(), "Tolvane_X = 12.500000\n"
                     "Tolvane_Y = 7.250000\n"
                     "Tolvane_Z = 0.000000\n"
                     "Vertical_Datum=\"NN2000\"\n"
                     "Map_Projection=\"UTM\"\n"
                     "Map_Zone=\"32\"\n"
                     "end Tolvane_X, Tolvane_Y, Tolvane_Z, Vertical_Datum, Map_Projection, Map_Zone\n");
  EXPECT_TRUE(tolvane_test::Exists(LibraryFolder() + "/Tolvane_XYZ.gsm"));
  // Overwriting of library parts is switched on at most for the step itself; left on, it would
  // affect the parts written afterwards.
  EXPECT_FALSE(Host().OverwriteLibParts());
  ASSERT_FALSE(Project().libPartLog.empty());
  // The macro is written outside the undoable command, so undoing the placement removes the object
  // and not the library part.
  EXPECT_EQ(Project().libPartLog.back().undoStep, hostsim::kNoUndoStep);
  EXPECT_EQ(Host().FindLibPart("Tolvane_XYZ")->type, APILib_ObjectID);

  ASSERT_EQ(Tags().size(), 1u);
  const hostsim::StoredElement& tag = *Tags()[0];
  EXPECT_EQ(tag.libPartName, "Tolvane_Geocoordinate");
  // at() throws for an index outside the list, so an object without an undo step fails the test
  // instead of reading foreign memory.
  EXPECT_EQ(Project().undoSteps.at(static_cast<std::size_t>(tag.undoStep)).name, "Placing TOLVANE Geocoordinate");
  EXPECT_EQ(tag.record.object.pos.x, 0.0);
  EXPECT_EQ(tag.record.object.pos.y, 0.0);
  EXPECT_EQ(tag.record.object.level, 12.25);
  EXPECT_EQ(tag.record.header.layer, 4);
  // The object takes its pens and materials from the element settings, so the pen checked below is
  // the one of the host's default object.
  EXPECT_FALSE(tag.record.object.useObjPens);
  EXPECT_FALSE(tag.record.object.useObjMaterials);
  EXPECT_EQ(tag.record.object.pen, Project().elementDefaults[API_ObjectID].record.object.pen);
  const hostsim::Parameter* geodetic = Param(tag, "bGeodeticData");
  ASSERT_NE(geodetic, nullptr);
  EXPECT_EQ(geodetic->number, 1.0);
  EXPECT_EQ(Param(tag, "markSize")->number, 1.0);

  bool listed = false;
  for (const hostsim::LibraryEntry& library : Project().libraries)
    listed = listed || library.path == AddOnFolder() + "/TolvaneLib";
  EXPECT_TRUE(listed);
  EXPECT_TRUE(ReportTexts().empty());
}

TEST_F(Geolocation, TheShippedObjectCallsTheMacroForItsSixValues)
{
  ASSERT_EQ(Place(), NoError);
  const std::string master = Section("Tolvane_Geocoordinate", API_Sect1DScript);
  // GDL hands returned values over by position, so this list must keep the order of the macro's
  // closing "end" line. A swap in one of them would put values under wrong names without an error.
  EXPECT_NE(master.find("call \"Tolvane_XYZ\" parameters returned_parameters Tolvane_X, Tolvane_Y, Tolvane_Z, "
                        "Vertical_Datum, Map_Projection, Map_Zone"),
            std::string::npos);
  // The 2D script depends on the parameter that the step switches on; with it off, this branch
  // would not run.
  EXPECT_NE(Section("Tolvane_Geocoordinate", API_Sect2DScript).find("if bGeodeticData then"), std::string::npos);
}

// A macro of an earlier import is kept; when this delivery's values differ
// the user is told which survey point the geolocation object shows.
struct EarlierMacroCase {
  const char* name;
  double x;
  double y;
  const char* height;
  // These are the reports of the second import alone; the list is empty when its values match the
  // kept macro.
  std::vector<std::string> reports;
};

class GeolocationEarlierMacro : public Geolocation, public ::testing::WithParamInterface<EarlierMacroCase> {};

TEST_P(GeolocationEarlierMacro, IsKeptAndADifferenceIsReported)
{
  // The first import writes the macro for the point (1, 2). The second one then meets an existing
  // part, and projection and zone are the same in both.
  ASSERT_EQ(Place(1, 2), NoError);
  const std::string before = Macro();
  ASSERT_EQ(Place(GetParam().x, GetParam().y, GetParam().height), NoError);
  EXPECT_EQ(Macro(), before);
  // Keeping the macro does not stop the placement: each import adds its own object, and both read
  // the same macro.
  EXPECT_EQ(Tags().size(), 2u);
  EXPECT_EQ(ReportTexts(), GetParam().reports);
}

std::string KeptMacroReport(const std::string& earlier, const std::string& now)
{
  return "The project keeps the coordinate macro Tolvane_XYZ of an earlier import, whose values differ from this "
         "delivery's: the geolocation object shows the survey point " +
         earlier + ", not this delivery's " + now;
}

// Any differing value is enough for the report, not just the point. With "NN54" the height system
// alone differs, so the text shows the same pair of coordinates twice.
INSTANTIATE_TEST_SUITE_P(
    Imports, GeolocationEarlierMacro,
    ::testing::Values(
        EarlierMacroCase{"SameValues", 1, 2, "NN2000", {}},
        EarlierMacroCase{"OtherPoint", 3, 4.5, "NN2000",
                         {KeptMacroReport("(1.000000, 2.000000)", "(3.000000, 4.500000)")}},
        EarlierMacroCase{"OtherHeightSystem", 1, 2, "NN54",
                         {KeptMacroReport("(1.000000, 2.000000)", "(1.000000, 2.000000)")}}),
    [](const ::testing::TestParamInfo<EarlierMacroCase>& info) { return std::string(info.param.name); });

TEST_F(Geolocation, AnEarlierMacroWhoseScriptCannotBeReadIsKeptWithAReport)
{
  ASSERT_EQ(Place(1, 2), NoError);
  // The fault is set after the first import, so the macro is written normally and only reading it
  // back fails.
  Faults().Set("get-section", APIERR_GENERAL);
  ASSERT_EQ(Place(1, 2), NoError);
  // The values are the same in both imports, but without the script this cannot be known, so a
  // report is made with question marks for the earlier point.
  EXPECT_EQ(ReportTexts(), std::vector<std::string>{KeptMacroReport("(?, ?)", "(1.000000, 2.000000)")});
}

TEST_F(Geolocation, TextsStayOneGdlStringEach)
{
  // Quotes and control characters would end the string or the row; bytes that
  // are not UTF-8 become three-byte characters, and the row keeps to 255 bytes.
  const std::string invalid(99, '\xFF');
  // The quotes, carriage return and line feed are removed, which leaves "UTMend" inside its
  // string. The zone of 99 invalid bytes would grow to 297 bytes and has to be shortened.
  ASSERT_EQ(Place(0, 0, "", "UTM\"\r\nend\"", invalid.c_str()), NoError);
  const std::vector<std::string> rows = [&] {
    std::vector<std::string> r;
    std::string text = Macro();
    std::size_t start = 0, end;
    while ((end = text.find('\n', start)) != std::string::npos) {
      // Each row keeps its line end, which counts towards the 255 bytes.
      r.push_back(text.substr(start, end - start + 1));
      start = end + 1;
    }
    return r;
  }();
  // Seven rows show that the line feed inside the projection did not start one of its own.
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[3], "Vertical_Datum=\"\"\n");
  EXPECT_EQ(rows[4], "Map_Projection=\"UTMend\"\n");
  EXPECT_LE(rows[5].size(), 255u);
  EXPECT_EQ(rows[5].compare(0, 10, "Map_Zone=\""), 0);
  EXPECT_EQ(rows[5].substr(rows[5].size() - 2), "\"\n");
  // The row has 12 bytes around the value: 10 for Map_Zone=" and 2 for the closing quote and line
  // end. That leaves room for 243 bytes, or 81 characters of three bytes; a remainder would mean
  // that a character was cut in two.
  EXPECT_EQ((rows[5].size() - 12) % 3, 0u);  // whole characters only
}

// A survey coordinate whose row would not be a finite number within 255
// bytes is written as 0, with a report.
struct MacroNumberCase {
  const char* name;
  double x;
  const char* row;              // the first row, without its line end; "" for the value as "%f" gives it
  bool refused;
};

class GeolocationMacroNumber : public Geolocation, public ::testing::WithParamInterface<MacroNumberCase> {};

TEST_P(GeolocationMacroNumber, KeepsItsRowTo255Bytes)
{
  const MacroNumberCase& c = GetParam();
  ASSERT_EQ(Place(c.x, 7.25), NoError);
  const std::string macro = Macro();
  const std::string first = macro.substr(0, macro.find('\n'));
  // The buffer holds the longest number in the table: 1e300 prints with 301 digits, so its row is
  // about 320 bytes.
  char printed[400];
  std::snprintf(printed, sizeof printed, "Tolvane_X = %f", c.x);
  EXPECT_EQ(first, *c.row ? std::string(c.row) : std::string(printed));
  // The 1 is the line end, which was cut off when the first row was taken.
  EXPECT_LE(first.size() + 1, 255u);
  // The second row has to follow directly, so a replaced number neither shifts nor damages the
  // rest of the macro.
  EXPECT_EQ(macro.substr(first.size() + 1, 21), "Tolvane_Y = 7.250000\n");
  EXPECT_EQ(Alerts(), c.refused ? std::vector<std::string>{"Error in the coordinate macro: Tolvane_X is not a number "
                                                           "that fits its row; 0 is written"}
                                : std::vector<std::string>{});
}

// "Tolvane_X = " takes 12 bytes, 1e234 prints 235 digits, the decimals take 7 and the line end 1,
// which gives exactly 255. The minus sign makes it 256, so -1e234 is refused and written as 0.
INSTANTIATE_TEST_SUITE_P(
    Values, GeolocationMacroNumber,
    ::testing::Values(MacroNumberCase{"Ordinary", 597280.25, "Tolvane_X = 597280.250000", false},
                      MacroNumberCase{"LongestThatFits", 1e234, "", false},
                      MacroNumberCase{"OneByteTooLong", -1e234, "Tolvane_X = 0.000000", true},
                      MacroNumberCase{"Huge", 1e300, "Tolvane_X = 0.000000", true},
                      MacroNumberCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(),
                                      "Tolvane_X = 0.000000", true},
                      MacroNumberCase{"Infinite", -std::numeric_limits<double>::infinity(), "Tolvane_X = 0.000000",
                                      true}),
    [](const ::testing::TestParamInfo<MacroNumberCase>& info) { return std::string(info.param.name); });

TEST_F(Geolocation, EveryParameterNamedBGeodeticDataIsSetAndNoOther)
{
  std::string part = ReadFile(ShippedPart());
  const std::string param = R"({"name": "bGeodeticData", "type": 13, "flags": 0, "description": "", "value": 0},)";
  // The search text is 15 characters long, so the position lies just behind the opening bracket.
  // The inserted entries end in commas and need an existing parameter after them.
  const std::size_t at = part.find("\"parameters\": [") + 15;
  // Two copies go in around one whose name differs only in case. Together with the shipped
  // parameter that makes the three counted below.
  part.insert(at, param + R"({"name": "bgeodeticdata", "type": 13, "value": 0},)" + param);
  WriteFile(ShippedPart(), part);
  ASSERT_EQ(Place(), NoError);
  ASSERT_EQ(Tags().size(), 1u);
  int set = 0;
  for (const hostsim::Parameter& p : *Tags()[0]->memo.params) {
    if (p.name == "bGeodeticData") {
      EXPECT_EQ(p.number, 1.0);
      ++set;
    } else if (p.name == "bgeodeticdata") {
      EXPECT_EQ(p.number, 0.0);
    }
  }
  EXPECT_EQ(set, 3);
  EXPECT_EQ(Param(*Tags()[0], "gs_cont_pen")->number, 1.0);
}

TEST_F(Geolocation, ALibraryAlreadyListedIsNotAddedAgain)
{
  ASSERT_EQ(LoadAddOnLibrary(Loc(AddOnFolder() + "/TolvaneLib")), NoError);
  const std::size_t libraries = Project().libraries.size();
  // The library is already loaded, so this fault would be reported only if the step tried to add
  // it again; the empty reports show that it does not.
  Faults().Set("alib", APIERR_GENERAL);
  ASSERT_EQ(Place(), NoError);
  EXPECT_EQ(Project().libraries.size(), libraries);
  EXPECT_TRUE(ReportTexts().empty());
}

TEST_F(Geolocation, ALibraryThatCannotBeAddedLeavesTheObjectWithoutItsPart)
{
  Faults().Set("alib", APIERR_GENERAL);
  // The missing library is reported but not returned as an error, and the macro is still written,
  // because it does not depend on the add-on's library.
  EXPECT_EQ(Place(), NoError);
  EXPECT_NE(Macro(), "(no part)");
  EXPECT_EQ(Alerts(), (std::vector<std::string>{
                          "Tolvane GDL library could not be loaded",
                          "Error while getting parameters of TOLVANE Geocoordinate: " +
                              std::to_string(static_cast<int>(APIERR_BADINDEX))}));
  EXPECT_TRUE(Tags().empty());
}

// Failures of the macro and the object, each with its reports.
struct FailureCase {
  const char* name;
  const char* fault;
  GSErrCode code;
  std::vector<std::string> reports;
  // These two tell what exists after the failure: the saved macro part and the placed object.
  bool macro;
  bool object;
};

class GeolocationFailure : public Geolocation, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(GeolocationFailure, IsReportedAndTheInsertionGoesOn)
{
  const FailureCase& c = GetParam();
  // This fault replaces a value the host returns instead of making a call fail, so it is set with
  // a text and the case's code is not used.
  if (std::string(c.fault) == "glib-embedded-index")
    Faults().SetValue(c.fault, "99");
  else
    Faults().Set(c.fault, c.code);
  // The returned code is ignored here; the reports and what is left in the project are what the
  // cases compare.
  Place();
  EXPECT_EQ(Alerts(), c.reports);
  EXPECT_EQ(Host().FindLibPart("Tolvane_XYZ") != nullptr, c.macro);
  EXPECT_EQ(Tags().size(), c.object ? 1u : 0u);
  // No part is left open: the generated parts follow.
  EXPECT_FALSE(Host().IsLibPartOpen());
  EXPECT_FALSE(Host().OverwriteLibParts());
}

// Reports end in the host's numeric code, so the expected texts are built from the constant
// instead of a literal number.
const std::string kBadPars = std::to_string(static_cast<int>(APIERR_BADPARS));

// The first four faults strike before the macro is saved and leave neither macro nor object; the
// last three strike later, so the macro stays without an object. A failed create or section gives
// two reports, one for the detail and one for the step, while a failed save gives just the second.
INSTANTIATE_TEST_SUITE_P(
    Steps, GeolocationFailure,
    ::testing::Values(
        FailureCase{"EmbeddedFolder", "glib-embedded-index", 0, {"Error in finding GSM location"}, false, false},
        FailureCase{"Create",
                    "libpart-create",
                    APIERR_READONLY,
                    {"Error creating libpart", "Error while setting global geolocation object"},
                    false,
                    false},
        FailureCase{"Section",
                    "new-section",
                    APIERR_GENERAL,
                    {"Error creating section in libpart", "Error while setting global geolocation object"},
                    false,
                    false},
        FailureCase{"Save", "libpart-save", APIERR_GENERAL, {"Error while setting global geolocation object"}, false,
                    false},
        FailureCase{"Defaults",
                    "get-defaults@6",
                    APIERR_BADPARS,
                    {"Error while getting default settings of TOLVANE Geocoordinate: " + kBadPars},
                    true,
                    false},
        FailureCase{"Parameters",
                    "get-params",
                    APIERR_BADPARS,
                    {"Error while getting parameters of TOLVANE Geocoordinate: " + kBadPars},
                    true,
                    false},
        FailureCase{"Element",
                    "create@6",
                    APIERR_BADPARS,
                    {"Error while placing TOLVANE Geocoordinate: " + kBadPars},
                    true,
                    false}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(Geolocation, AMacroWhoseSectionFailedIsWrittenWholeByTheNextImport)
{
  Faults().Set("new-section", APIERR_GENERAL, 1);
  Place(1, 2);
  // A part left behind by the failed import would be found by the next one and kept as an earlier
  // macro, so no file may remain.
  EXPECT_FALSE(tolvane_test::Exists(LibraryFolder() + "/Tolvane_XYZ.gsm"));
  ASSERT_EQ(Place(3, 4), NoError);
  // Each of the first two rows is 21 bytes long, so 42 bytes cover both. The values are those of
  // the second import.
  EXPECT_EQ(Macro().substr(0, 42), "Tolvane_X = 3.000000\nTolvane_Y = 4.000000\n");
  EXPECT_EQ(Tags().size(), 1u);
}

TEST_F(Geolocation, AGeneratedPartCanBeWrittenAfterAFailedMacroSection)
{
  // The fault strikes once, on the macro's section, so the part created below gets past the same
  // call.
  Faults().Set("new-section", APIERR_GENERAL, 1);
  Place();
  WriteScene(CategoryFile("Veg.3ds"), Slope(0, 0, 1, 1, 0, 0));
  API_LibPart part = {};
  const GS::UniString name("Sentrum_Veg");
  // The copy is limited to one less than the array's length, and the part was filled with zeros
  // above, so the name stays terminated.
  GS::ucsncpy(part.docu_UName, name.ToUStr(), API_UniLongNameLen - 1);
  API_Box3D box = {0, 0, 0, 1, 1, 1};
  // A library part still open from the failed macro would get in the way of this one; 0 means that
  // it was written.
  EXPECT_EQ(CGDLCreator::GetInstance()->CreateLibpart(Loc(CategoryFile("Veg.3ds")), &part, &box, 1, 1, 1, 1, 1), 0);
}

}  // namespace
