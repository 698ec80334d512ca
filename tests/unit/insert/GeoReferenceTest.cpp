// The project's geographic reference from the coordinate file, with the
// question before a latitude or longitude of the project is replaced.
#include <cmath>
#include <string>
#include "InsertTestHost.h"
#include "import_map.h"

using namespace insert_test;

namespace {

// SetReference writes the coordinate file and runs the whole step on it; the tests then look at
// the project's geolocation, the alerts and whether the question was opened. A test that expects
// an answer has to script it with Answer before SetReference, since the dialog runs inside that
// call.
class GeoReference : public InsertHostTest {
protected:
  void SetReference(const std::string& bytes)
  {
    WriteFile(CoordinateFile(), bytes);
    import_map_set_georeference(Loc(CoordinateFile()));
  }
  // The host's output is searched for the exact line that opens the dialog. The number is a
  // parameter because the Norwegian edition has a dialog of its own.
  bool Asked(short dialog = 32510) const
  {
    const std::string open = "dialog " + std::to_string(dialog) + ": open";
    for (const std::string& line : Output())
      if (line == open)
        return true;
    return false;
  }
  // This is a reference into the project, so tests use it both to set the state before the step
  // and to check it afterwards.
  hostsim::GeoLocation& Geo() { return Project().geo; }
  void Answer(int item)
  {
    // The script clicks one item in the question with number 32510. In these tests item 1 replaces
    // the values and item 2 keeps them.
    Script(R"({"steps": [{"dialog": 32510, "actions": [{"click": )" + std::to_string(item) + "}]}]}");
  }
};

TEST_F(GeoReference, AProjectWithoutAPlaceGetsTheFilesValuesWithoutAQuestion)
{
  SetReference(ReadFile(Fixture("Lokalt nullpunkt.txt")));
  EXPECT_FALSE(Asked());
  EXPECT_EQ(Geo().place.latitude, 59.91273);
  EXPECT_EQ(Geo().place.longitude, 10.74609);
#if DEVKIT_HAS_GEO_REQUESTS
  EXPECT_EQ(Geo().eastings, 597280.25);
  EXPECT_EQ(Geo().northings, 6643210.5);
  // The survey point receives the easting and northing with their signs reversed: 597280.25
  // becomes -597280.25.
  EXPECT_EQ(Geo().place.surveyPointX, -597280.25);
  EXPECT_EQ(Geo().place.surveyPointY, -6643210.5);
  EXPECT_EQ(Geo().texts[0], "EUREF89 UTM sone 32");
  // The coordinate system fills the texts at 0 and 2; the one between them is not touched.
  EXPECT_EQ(Geo().texts[1], "");
  EXPECT_EQ(Geo().texts[2], "EUREF89 UTM sone 32");
  EXPECT_EQ(Geo().texts[3], "NN2000");
  EXPECT_EQ(Geo().texts[4], "UTM");
  EXPECT_EQ(Geo().texts[5], "32");
#else
  // Generation 24 stores the latitude and the longitude alone.
  EXPECT_EQ(Geo().eastings, 0.0);
  EXPECT_EQ(Geo().place.surveyPointX, 0.0);
  EXPECT_EQ(Geo().texts[0], "");
#endif
  EXPECT_TRUE(ReportTexts().empty());
}

TEST_F(GeoReference, AnExistingLatitudeIsReplacedOnlyWhenTheUserSaysSo)
{
  Geo().place.latitude = 59.9;
  // The old zone acts as a witness: a refusal must keep the texts as well as the latitude.
  Geo().texts[5] = "33";
  Answer(2);
  SetReference(ReadFile(Fixture("Lokalt nullpunkt.txt")));
  EXPECT_TRUE(Asked());
  EXPECT_EQ(Geo().place.latitude, 59.9);
  // Refusing drops the whole file, not just the latitude: the longitude and easting had no value
  // in the project and still stay 0.
  EXPECT_EQ(Geo().place.longitude, 0.0);
  EXPECT_EQ(Geo().eastings, 0.0);
  EXPECT_EQ(Geo().texts[5], "33");

  // The project still has its latitude of 59.9 from the refusal, so the question comes up again
  // and this time is answered with the first item.
  Answer(1);
  SetReference(ReadFile(Fixture("Lokalt nullpunkt.txt")));
  EXPECT_EQ(Geo().place.latitude, 59.91273);
#if DEVKIT_HAS_GEO_REQUESTS
  EXPECT_EQ(Geo().texts[5], "32");
#endif
}

struct AskCase {
  const char* name;
  double latitude;
  double longitude;
  // This is the content of the coordinate file, not a path to it.
  const char* file;
  bool asks;
};

class GeoReferenceQuestion : public GeoReference, public ::testing::WithParamInterface<AskCase> {};

TEST_P(GeoReferenceQuestion, IsAskedForAPlaceOfTheProjectThatTheFileReplaces)
{
  Geo().place.latitude = GetParam().latitude;
  Geo().place.longitude = GetParam().longitude;
  // No answer is scripted, so these cases judge only whether the question opens and not what is
  // stored.
  SetReference(GetParam().file);  // a question is closed without an answer
  EXPECT_EQ(Asked(), GetParam().asks);
}

// Each constant supplies just one of the two coordinates, so a case can show that the question
// depends on the value the file replaces.
constexpr const char* kLatitude = "Global lat: 60.1\n";
constexpr const char* kLongitude = "Global lon: 10.5\n";

// A place counts as set when its absolute value exceeds 0.00001: the limit itself does not ask,
// 0.000011 does, and so do southern and western values. NaN fails the comparison and does not ask.
// A latitude in the project is no reason to ask when the file brings only a longitude, nor when it
// brings only easting and northing.
INSTANTIATE_TEST_SUITE_P(
    Places, GeoReferenceQuestion,
    ::testing::Values(AskCase{"AtTheLimit", 0.00001, 0, kLatitude, false},
                      AskCase{"BeyondTheLimit", 0.000011, 0, kLatitude, true},
                      AskCase{"South", -33.9, 0, kLatitude, true},
                      AskCase{"NotANumber", std::nan(""), 0, kLatitude, false},
                      AskCase{"LongitudeOnlyOverALatitude", 59.9, 0, kLongitude, false},
                      AskCase{"LongitudeOverALongitude", 0, -10.5, kLongitude, true},
                      AskCase{"EastingAndNorthingOnly", 59.9, 10.7,
                              "Globalt nullpunkt \xC3\xB8st: 5\nGlobalt nullpunkt nord: 6\n", false}),
    [](const ::testing::TestParamInfo<AskCase>& info) { return std::string(info.param.name); });

TEST_F(GeoReference, EastingAndNorthingAloneKeepTheLatitudeAndLongitude)
{
  Geo().place.latitude = 59.9;
  Geo().place.longitude = 10.7;
  // The file has no latitude or longitude, and the missing keys must not be written as 0 over 59.9
  // and 10.7.
  SetReference("Globalt nullpunkt \xC3\xB8st: 597280.25\nGlobalt nullpunkt nord: 6643210.5\n");
  EXPECT_EQ(Geo().place.latitude, 59.9);
  EXPECT_EQ(Geo().place.longitude, 10.7);
#if DEVKIT_HAS_GEO_REQUESTS
  EXPECT_EQ(Geo().eastings, 597280.25);
  EXPECT_EQ(Geo().place.surveyPointY, -6643210.5);
#endif
}

TEST_F(GeoReference, TheCoordinateSystemGoesIntoTheFirstAndTheThirdText)
{
  // The second text has no key in the file, so it must come through the write unchanged.
  Geo().texts[1] = "description";
  SetReference("Koordinatsystem: EUREF89 NTM sone 10\n");
#if DEVKIT_HAS_GEO_REQUESTS
  EXPECT_EQ(Geo().texts[0], "EUREF89 NTM sone 10");
  EXPECT_EQ(Geo().texts[1], "description");
  EXPECT_EQ(Geo().texts[2], "EUREF89 NTM sone 10");
#endif
  EXPECT_TRUE(ReportTexts().empty());
}

TEST_F(GeoReference, ABadNumberIsReportedAndChangesNothing)
{
  // The valid coordinate system stands before the bad latitude. That it is not stored either shows
  // that the file is read to a result before the project is changed.
  SetReference("Koordinatsystem: EUREF89\nGlobal lat: nord\n");
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Error in the coordinate file (" + CoordinateFile() +
                                               "): a value is not a number; the geolocation is not changed"});
  EXPECT_EQ(Geo().texts[0], "");
  EXPECT_FALSE(Asked());
}

TEST_F(GeoReference, NoFileOrNoKnownKeyChangesNothingSilently)
{
  // Two different silent cases follow: a location that names no file, and a file that opens but
  // has no known key.
  import_map_set_georeference(IO::Location());
  SetReference("Nothing: here\n");
  EXPECT_EQ(Geo().place.latitude, 0.0);
  EXPECT_TRUE(ReportTexts().empty());
}

// A request of the host that fails is reported, and the project keeps its
// geolocation: a record that was never read is not written back.
struct RequestFailureCase {
  const char* name;
  const char* fault;
  // The text goes up to the error number, which the test appends.
  const char* report;
};

class GeoReferenceRequest : public GeoReference, public ::testing::WithParamInterface<RequestFailureCase> {};

TEST_P(GeoReferenceRequest, FailsWithAReport)
{
  Faults().Set(GetParam().fault, APIERR_GENERAL);
  // The scale does not come from the coordinate file. It would be lost if a record that was never
  // filled were written back, so its 2.0 shows that the project's own record is intact.
  Geo().scale = 2.0;
  SetReference(ReadFile(Fixture("Lokalt nullpunkt.txt")));
  EXPECT_EQ(Geo().place.latitude, 0.0);
  EXPECT_EQ(Geo().scale, 2.0);
  EXPECT_EQ(Alerts(), std::vector<std::string>{std::string(GetParam().report) +
                                               std::to_string(static_cast<int>(APIERR_GENERAL))});
}

// The two generations use different host requests for the same steps, so the fault names differ
// while the reports stay the same.
INSTANTIATE_TEST_SUITE_P(
    Requests, GeoReferenceRequest,
#if DEVKIT_HAS_GEO_REQUESTS
    ::testing::Values(RequestFailureCase{"Read", "ggeo", "Error while reading the project's geolocation: "},
                      RequestFailureCase{"Write", "sgeo", "Error while writing the project's geolocation: "}),
#else
    ::testing::Values(RequestFailureCase{"Read", "gpla", "Error while reading the project's geolocation: "},
                      RequestFailureCase{"Write", "cpla", "Error while writing the project's geolocation: "}),
#endif
    [](const ::testing::TestParamInfo<RequestFailureCase>& info) { return std::string(info.param.name); });

TEST_F(GeoReference, TheNorwegianEditionAsksItsOwnQuestion)
{
  Language("NOR");
  Geo().place.latitude = 59.9;
  // Answer is bound to dialog 32510 and cannot be used here; the Norwegian edition opens 32530.
  Script(R"({"steps": [{"dialog": 32530, "actions": [{"click": 1}]}]})");
  SetReference(kLatitude);
  EXPECT_TRUE(Asked(32530));
  EXPECT_EQ(Geo().place.latitude, 60.1);
}

TEST_F(GeoReference, TheQuestionsHandlerAnswersByItem)
{
  Int32 answer = 0;
  // The handler receives the address of the answer as its user data and stores the click through
  // it, so the variable has to outlive the calls.
  const DGUserData data = reinterpret_cast<DGUserData>(&answer);
  // The opening message returns 0 and leaves the answer at 0, so a dialog that ends without a
  // click is not taken for a yes.
  EXPECT_EQ(import_confirmation_dg_handler(DG_MSG_INIT, 32510, 0, data, 0), 0);
  EXPECT_EQ(answer, 0);
  EXPECT_NE(import_confirmation_dg_handler(DG_MSG_CLICK, 32510, 1, data, 0), 0);
  EXPECT_EQ(answer, 1);
  // A click on item 3 is stored as 2: the answer is not simply the item number.
  EXPECT_NE(import_confirmation_dg_handler(DG_MSG_CLICK, 32510, 3, data, 0), 0);
  EXPECT_EQ(answer, 2);
}

}  // namespace
