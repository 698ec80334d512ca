// Environment requests: language, stories, libraries, geolocation, special
// folders, the add-on's own file, element type names.
#include <cmath>
#include <filesystem>
#include "HostTestSupport.hpp"

using namespace hostsim_test;
using namespace tolvane_test;

namespace {

// Asks the simulated host about its surroundings and, where it can be done, changes them: the
// tests set a state through the project, the script helpers or the API, send the request and
// compare the answer. Output variables often start with a value the call must replace, so an
// untouched output shows. Faults named after a request make it fail or answer oddly. Restart
// separates writing from reading for libraries and geolocation, which have to last from one run to
// the next.
class HostEnvironment : public tolvane_test::TestHost {};

TEST_F(HostEnvironment, TheLanguageCodeIsReadAnewAndTheRequestCanFail)
{
  // The code comes back exactly as set, lower case and trailing blank included, so any normalising
  // is left to the caller. Changing it inside one run shows that the host does not keep the first
  // answer.
  for (const char* code : {"NOR", "nor", "NOR ", "ENG"}) {
    Language(code);
    API_ServerApplicationInfo info;
    ASSERT_EQ(ACAPI_Environment(APIEnv_ApplicationID, &info), NoError);
    EXPECT_EQ(info.language, GS::UniString(code));
  }
  Faults().Set("appl", APIERR_GENERAL);
  API_ServerApplicationInfo info;
  EXPECT_EQ(ACAPI_Environment(APIEnv_ApplicationID, &info), APIERR_GENERAL);
}

TEST_F(HostEnvironment, StorySettingsGiveTheCurrentStorysLevel)
{
  // Added to the ground story of a new project, which is number 0, so the list below holds two
  // records.
  Project().stories.push_back({1, 3.0, 3.0, "First Floor"});
  Project().currentStory = 1;
  API_StoryInfo info = {};
  ASSERT_EQ(ACAPI_Environment(APIEnv_GetStorySettingsID, &info), NoError);
  EXPECT_EQ(info.firstStory, 0);
  EXPECT_EQ(info.actStory, 1);
  ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSConstHandle>(info.data)), static_cast<GSSize>(2 * sizeof(API_StoryType)));
  // The list starts at firstStory, so the story number has to be shifted: here 1 - 0 = 1. With a
  // basement as story -1, story 1 would be at 1 - (-1) = 2.
  EXPECT_EQ((*info.data)[info.actStory - info.firstStory].level, 3.0);
  // The caller owns the returned handle and frees it before info is used for another request.
  BMKillHandle(reinterpret_cast<GSHandle*>(&info.data));
  Faults().Set("gsto", APIERR_GENERAL);
  EXPECT_EQ(ACAPI_Environment(APIEnv_GetStorySettingsID, &info), APIERR_GENERAL);
}

TEST_F(HostEnvironment, TheLibraryListHoldsTheEmbeddedLibraryAndWhatIsAdded)
{
  GS::Array<API_LibraryInfo> libraries;
  // Not a valid index, so the 0 expected below must have been written by the call.
  Int32 embedded = -1;
  ASSERT_EQ(ACAPI_Environment(APIEnv_GetLibrariesID, &libraries, &embedded), NoError);
  ASSERT_EQ(libraries.GetSize(), 1u);
  EXPECT_EQ(embedded, 0);
  EXPECT_EQ(libraries[0].libraryType, API_EmbeddedLibrary);
  EXPECT_EQ(libraries[0].location.ToPath(), EmbeddedLibrary());
  EXPECT_TRUE(Exists(EmbeddedLibrary()));

  IO::Location own;
  ASSERT_EQ(ACAPI_GetOwnLocation(&own), NoError);
  // Takes the add-on's file name off its path and puts a folder name in its place, which gives a
  // folder next to the add-on.
  own.DeleteLastLocalName();
  own.AppendToLocal(IO::Name("TolvaneLib"));
  // The folder must exist before it is added; the missing one below is refused.
  std::filesystem::create_directories(own.ToPath());
  ASSERT_EQ(ACAPI_Environment(APIEnv_AddLibrariesID, &own), NoError);
  ASSERT_EQ(ACAPI_Environment(APIEnv_AddLibrariesID, &own), NoError) << "a folder is listed once";
  IO::Location missing(Path("nowhere").c_str(), CC_UTF8);
  EXPECT_NE(ACAPI_Environment(APIEnv_AddLibrariesID, &missing), NoError);

  Restart();
  ASSERT_EQ(ACAPI_Environment(APIEnv_GetLibrariesID, &libraries, &embedded), NoError);
  ASSERT_EQ(libraries.GetSize(), 2u);
  // The embedded library stays first and the added one has lasted through the restart.
  EXPECT_EQ(libraries[1].location, own);

  // Setting the list back unchanged keeps it; a list without the embedded library gets it back.
  ASSERT_EQ(ACAPI_Environment(APIEnv_SetLibrariesID, &libraries), NoError);
  GS::Array<API_LibraryInfo> onlyOwn;
  onlyOwn.Push(libraries[1]);
  ASSERT_EQ(ACAPI_Environment(APIEnv_SetLibrariesID, &onlyOwn), NoError);
  ASSERT_EQ(ACAPI_Environment(APIEnv_GetLibrariesID, &libraries, &embedded), NoError);
  ASSERT_EQ(libraries.GetSize(), 2u);
  // The place of the restored library is not assumed; the index from the call is used to find it.
  EXPECT_EQ(libraries[static_cast<USize>(embedded)].location.ToPath(), EmbeddedLibrary());

  // The request still succeeds but reports an index beyond its list of two, so a caller's range
  // check can be tried.
  Faults().SetValue("glib-embedded-index", "7");
  ASSERT_EQ(ACAPI_Environment(APIEnv_GetLibrariesID, &libraries, &embedded), NoError);
  EXPECT_EQ(embedded, 7);
  Faults().Set("glib", APIERR_GENERAL);
  EXPECT_EQ(ACAPI_Environment(APIEnv_GetLibrariesID, &libraries, &embedded), APIERR_GENERAL);
}

TEST_F(HostEnvironment, TheGeolocationIsReadAndWrittenWhole)
{
  API_GeoLocation geo;
  ASSERT_EQ(ACAPI_Environment(APIEnv_GetGeoLocationID, &geo), NoError);
  EXPECT_EQ(geo.placeInfo.latitude, 0.0);
  EXPECT_TRUE(geo.geoReferenceData.projectedCRSName.IsEmpty());
  // 59.9 has no exact binary form. The equality checks after the restart therefore need a stored
  // form that gives back the very same double.
  geo.placeInfo.latitude = 59.9;
  geo.placeInfo.surveyPointX = -600000.5;
  geo.geoReferenceData.projectedCRSName = GS::UniString("EUREF89 UTM sone 32");
  // The letter outside ASCII shows whether the text keeps its encoding through the restart.
  geo.geoReferenceData.verticalDatum = GS::UniString("NN2000 Høyde");
  geo.geoReferenceData.eastings = 600000.5;
  ASSERT_EQ(ACAPI_Environment(APIEnv_SetGeoLocationID, &geo), NoError);
  Restart();
  API_GeoLocation read;
  ASSERT_EQ(ACAPI_Environment(APIEnv_GetGeoLocationID, &read), NoError);
  EXPECT_EQ(read.placeInfo.latitude, 59.9);
  EXPECT_EQ(read.placeInfo.surveyPointX, -600000.5);
  EXPECT_EQ(read.geoReferenceData.verticalDatum, GS::UniString("NN2000 Høyde"));
  EXPECT_EQ(read.geoReferenceData.eastings, 600000.5);
  // The other values are the good ones just read, so the NaN longitude alone makes the host refuse
  // the whole record.
  read.placeInfo.longitude = std::nan("");
  EXPECT_EQ(ACAPI_Environment(APIEnv_SetGeoLocationID, &read), APIERR_BADPARS);
  // A current value that is no number can be given by a test.
  Project().geo.place.latitude = std::nan("");
  // Reading does not check the numbers as writing does: the NaN is handed on with NoError, and the
  // caller has to deal with it.
  ASSERT_EQ(ACAPI_Environment(APIEnv_GetGeoLocationID, &read), NoError);
  EXPECT_TRUE(std::isnan(read.placeInfo.latitude));
}

TEST_F(HostEnvironment, SpecialFoldersLieOnTheMachine)
{
  EXPECT_EQ(CommonDocuments(), MachineDir() + "/Users/Shared");
  EXPECT_EQ(UserDocuments(), MachineDir() + "/Users/user/Documents");
  API_SpecFolderID id = API_UserLibrariesFolderID;
  IO::Location folder;
  ASSERT_EQ(ACAPI_Environment(APIEnv_GetSpecFolderID, &id, &folder), NoError);
  // A result of 0 means that the path begins with the machine's folder, so the test stays off the
  // real user's folders.
  EXPECT_EQ(folder.ToPath().compare(0, MachineDir().size(), MachineDir()), 0);
  EXPECT_TRUE(Exists(folder.ToPath()));
}

TEST_F(HostEnvironment, TheAddOnsOwnFileAndItsFailure)
{
  IO::Location own;
  ASSERT_EQ(ACAPI_GetOwnLocation(&own), NoError);
  EXPECT_EQ(own.ToPath(), AddOnFolder() + "/Tolvane.so");
  Faults().Set("own-location", APIERR_GENERAL);
  EXPECT_EQ(ACAPI_GetOwnLocation(&own), APIERR_GENERAL);
  GS::UniString name;
  EXPECT_TRUE(ACAPI_Resource_GetLocUStr(&name, 32000, 1));
  // Too short on purpose: three characters and the terminator fit, and the text must be cut to
  // that, not written past the end.
  char small[4];
  EXPECT_TRUE(ACAPI_Resource_GetLocStr(small, sizeof small, 32000, 1));
  EXPECT_EQ(std::strlen(small), 3u);
  // For a string that does not exist the buffer is emptied, so the three characters from the call
  // before do not remain.
  EXPECT_FALSE(ACAPI_Resource_GetLocStr(small, sizeof small, 32000, 999));
  EXPECT_STREQ(small, "");
}

TEST_F(HostEnvironment, ElementTypesFromNeighboursAndTheirNames)
{
  // Starts as no type at all, so API_TextID below must come from the call.
  API_ElemTypeID type = API_ZombieElemID;
  ASSERT_EQ(ACAPI_Goodies_NeigIDToElemType(APINeig_Word, type), NoError);
  EXPECT_EQ(type, API_TextID);
  EXPECT_NE(ACAPI_Goodies_NeigIDToElemType(APINeig_None, type), NoError);
  GS::UniString name;
  ASSERT_EQ(ACAPI_Goodies_GetElemTypeName(API_MeshID, name), NoError);
  EXPECT_EQ(name, GS::UniString("Mesh"));
  // Generation 26 has no requests for them.
  API_NeigID neig = APINeig_Word;
  // The ids are made from character codes and cast, and the host has to answer that it does not
  // know them.
  EXPECT_EQ(ACAPI_Goodies(static_cast<API_GoodiesID>(APIFourCC("NTOE")), &neig, &type), APIERR_NOTSUPPORTED);
  API_PlaceInfo place = {};
  EXPECT_EQ(ACAPI_Environment(static_cast<API_EnvironmentID>(APIFourCC("GPLA")), &place), APIERR_NOTSUPPORTED);
}

}  // namespace
