// Frame records and the environment requests (ACAPI_Environment).
#pragma once
#include "API_Base.h"
#include "API_Elements.h"
#include "InputOutput/Location.hpp"

// --- Frame ---------------------------------------------------------------

// What CheckEnvironment answers.
enum API_AddonType : Int32 {
  APIAddon_DontRegister = 0,  // the host does not load the add-on
  APIAddon_Normal = 1,        // loaded, entry points called in order
  APIAddon_Preload = 2        // the same, loaded at the host's start
};

struct API_AddOnInfo {
  GS::UniString name;
  GS::UniString description;
};

struct API_ServerInfo {
  Int32 mainVersion;        // the host generation (24, 25, 26)
  Int32 releaseVersion;
  Int32 buildNum;
};

// CheckEnvironment writes the add-on's name and description into addOnInfo.
struct API_EnvirParams {
  API_AddOnInfo addOnInfo;
  API_ServerInfo serverInfo;
};

struct API_MenuItemRef {
  short menuResID;          // the menu's string resource identifier
  Int32 itemIndex;          // the item in that menu, from 1
};

struct API_MenuParams {
  API_MenuItemRef menuItemRef;
};

using APIMenuCommandProc = GSErrCode(const API_MenuParams* menuParams);

// Where ACAPI_Register_Menu puts a menu.
enum APIMenuCodeID : Int32 {
  MenuCode_UserDef = 0,     // the add-ons' own menu
  MenuCode_Tools = 1,
  MenuCode_Extras = 2,
  MenuCode_Help = 3
};

// Menu flags of ACAPI_Register_Menu; they combine.
constexpr GSFlags MenuFlag_Default = 0;
constexpr GSFlags MenuFlag_SeparatorBefore = 1;
constexpr GSFlags MenuFlag_SeparatorAfter = 2;

// 'APPL': the host's application information. language is the language code
// of the host's edition ("ENG", "NOR", ...).
struct API_ServerApplicationInfo {
  GS::UniString language;
  Int32 mainVersion = 0;
  Int32 releaseVersion = 0;
  Int32 buildNum = 0;
};

// --- Environment requests ------------------------------------------------

// Parameters by request (every pointer points to the caller's record):
//   'APPL' (API_ServerApplicationInfo* info)
//   'GLIB' (GS::Array<API_LibraryInfo>* libraries, Int32* embeddedLibraryIndex or null)
//   'SLIB' (const GS::Array<API_LibraryInfo>* libraries)
//   'ALIB' (const IO::Location* libraryFolder)
//   'GSPF' (const API_SpecFolderID* folderID, IO::Location* folder)
//   'OWLP' (const bool* on): while on, ACAPI_LibPart_Create replaces a part of the same name
//   'CFIL' (const IO::Location* libraryFolder, const GS::Array<IO::Location>* files, const bool* overwrite)
//   'GSTO' (API_StoryInfo* storyInfo): the caller releases storyInfo->data with BMKillHandle
//   'GGEO' (API_GeoLocation* geoLocation), 'SGEO' (const API_GeoLocation* geoLocation)  [25, 26]
//   'GPLA' (API_PlaceInfo* placeInfo), 'CPLA' (const API_PlaceInfo* placeInfo)         [24]
//   'STBX' (const API_ToolBoxItem* toolBoxItem)
enum API_EnvironmentID : Int32 {
  APIEnv_ApplicationID = APIFourCC("APPL"),
  APIEnv_GetLibrariesID = APIFourCC("GLIB"),
  APIEnv_SetLibrariesID = APIFourCC("SLIB"),
  APIEnv_AddLibrariesID = APIFourCC("ALIB"),
  APIEnv_GetSpecFolderID = APIFourCC("GSPF"),
  APIEnv_OverwriteLibPartID = APIFourCC("OWLP"),
  APIEnv_CopyFilesIntoLibraryID = APIFourCC("CFIL"),
  APIEnv_GetStorySettingsID = APIFourCC("GSTO"),
#if DEVKIT_HAS_GEO_REQUESTS
  APIEnv_GetGeoLocationID = APIFourCC("GGEO"),
  APIEnv_SetGeoLocationID = APIFourCC("SGEO"),
#endif
#if DEVKIT_HAS_PLACE_REQUESTS
  APIEnv_GetPlaceSetsID = APIFourCC("GPLA"),
  APIEnv_ChangePlaceSetsID = APIFourCC("CPLA"),
#endif
  APIEnv_SetToolBoxItemID = APIFourCC("STBX")
};

// Library kinds of API_LibraryInfo.
enum API_LibraryTypeID : Int32 {
  API_Undefined = 0,
  API_LocalLibrary = 1,     // a folder on this machine
  API_ServerLibrary = 2,
  API_BuiltInLibrary = 3,   // the host's own, read-only
  API_EmbeddedLibrary = 4,  // the project's embedded library
  API_OtherObject = 5
};

// One entry of the project's library list ('GLIB', 'SLIB').
struct API_LibraryInfo {
  IO::Location location;
  GS::UniString name;
  API_LibraryTypeID libraryType = API_Undefined;
  bool readOnly = false;
  bool available = true;    // the folder exists
};

// 'GSPF' folders.
enum API_SpecFolderID : Int32 {
  API_ApplicationFolderID = 1,      // the folder that holds the host program
  API_DefaultsFolderID = 2,         // the host's settings folder of the user
  API_UserDocumentsFolderID = 3,    // the user's documents folder
  API_ApplicationPackageFolderID = 4,
  API_TemporaryFolderID = 5,        // a folder for temporary files of the host
  API_UserLibrariesFolderID = 6     // a folder of the host in which libraries of the user may live
};

struct API_StoryType {
  Int16 index;
  double level;                     // metres
  double height;                    // to the next story
  GS::uchar_t uName[API_UniLongNameLen];
};

// 'GSTO': the stories from firstStory to lastStory, data[i] is story firstStory + i.
struct API_StoryInfo {
  Int16 firstStory;
  Int16 lastStory;
  Int16 actStory;                   // the current story
  API_StoryType** data;             // a memory handle of (lastStory - firstStory + 1) entries
};

// The project's place on the earth ('GPLA' / 'CPLA' in generation 24; the place
// data of API_GeoLocation in 25 and 26). Generation 24 stores only the
// latitude and the longitude of it.
struct API_PlaceInfo {
  double longitude;                 // degrees
  double latitude;                  // degrees
  double altitude;                  // metres
  double north;                     // the project north, radians from the y axis
  double surveyPointX;              // planar position of the survey point
  double surveyPointY;
  double surveyPointZ;
  Int32 timeZoneInMinutes;
};

#if DEVKIT_HAS_GEO_REQUESTS
// The project's geographic reference: six texts in this order, then the survey
// point's easting and northing.
struct API_GeoReferenceData {
  GS::UniString projectedCRSName;           // the coordinate system
  GS::UniString projectedCRSDescription;
  GS::UniString geodeticDatum;
  GS::UniString verticalDatum;              // the height system
  GS::UniString mapProjection;
  GS::UniString mapZone;
  double eastings = 0.0;
  double northings = 0.0;
  double orthogonalHeight = 0.0;
  double scale = 1.0;
  double xAxisAbscissa = 1.0;
  double xAxisOrdinate = 0.0;
};

// 'GGEO' / 'SGEO': the place data followed by the geo-reference data, read and written whole.
struct API_GeoLocation {
  API_PlaceInfo placeInfo = {};
  API_GeoReferenceData geoReferenceData;
};
#endif

// 'STBX': the tool the user works with.
struct API_ToolBoxItem {
  API_ElemTypeID typeID;
  API_ElemVariationID variationID;
  Int32 reserved;
};
