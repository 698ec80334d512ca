/*
 * Carries the values of the coordinate file into the project's place record. SetGeoReference reads
 * the file, fetches the host's current record, overwrites only the fields the file supplies and
 * writes the whole record back, so the rest keeps its value. When a latitude or longitude already
 * set is at stake, the user's answer decides whether the write happens. DEVKIT_HAS_GEO_REQUESTS
 * selects which host requests carry this out.
 */
#include <cmath>
#include <exception>
#include "CoordSystem.h"
#include "Tolvane.h"
#include "import_map.h"

namespace {

constexpr short kConfirmationDialog = 32510;
constexpr short kLanguageOffset = 20;
// A current latitude or longitude beyond this is a place the user may want to keep.
constexpr double kSetPlace = 0.00001;

bool IsSet(double value)
{
  return std::fabs(value) > kSetPlace;
}

// True when the user answers the question with its item 1.
bool ConfirmReplace()
{
  // The handler writes here through the pointer while the modal dialog runs, so the local outlives
  // its use. A dialog that ends without a click leaves 0, which counts as a refusal just like 2.
  Int32 answer = 0;
  const short dialog = IsArchiCADNorwegian() ? kConfirmationDialog + kLanguageOffset : kConfirmationDialog;
  DGModalDialog(ACAPI_GetOwnResModule(), dialog, import_confirmation_dg_handler,
                reinterpret_cast<DGUserData>(&answer));
  return answer == 1;
}

// A coordinate counts only when the file would replace it: with the project at latitude 59.9 and
// longitude 0, a file holding just a longitude raises no question.
bool AsksFirst(const CoordSystemGeoRef& file, const API_PlaceInfo& place)
{
  return (file.hasLatitude && IsSet(place.latitude)) || (file.hasLongitude && IsSet(place.longitude));
}

void SetPlace(const CoordSystemGeoRef& file, API_PlaceInfo& place)
{
  if (file.hasLatitude)
    place.latitude = file.latitude;
  if (file.hasLongitude)
    place.longitude = file.longitude;
}

void ReportWriteFailure(GSErrCode err)
{
  ACAPI_WriteReport("Error while writing the project's geolocation: %d", true, static_cast<int>(err));
}

void SetGeoReference(const IO::Location& localOriginFile)
{
  CoordSystemGeoRef file;
  switch (ReadCoordSystemGeoRef(localOriginFile, file)) {
    case CoordSystemReadResult::CannotOpen:
      // Silent, since a delivery may come without a coordinate file.
      return;
    case CoordSystemReadResult::BadNumber: {
      const GS::UniString path = localOriginFile.ToDisplayText();
      ACAPI_WriteReport("Error in the coordinate file (%s): a value is not a number; the geolocation is not changed",
                        true, path.ToCStr(CC_UTF8).Get());
      return;
    }
    case CoordSystemReadResult::Read:
      break;
  }
  if (!file.AnyFound())
    return;

#if DEVKIT_HAS_GEO_REQUESTS
  API_GeoLocation geo;
  if (GSErrCode err = ACAPI_Environment(APIEnv_GetGeoLocationID, &geo)) {
    ACAPI_WriteReport("Error while reading the project's geolocation: %d", true, static_cast<int>(err));
    return;
  }
  // Must come before SetPlace, which overwrites the very latitude and longitude that are tested
  // here.
  const bool ask = AsksFirst(file, geo.placeInfo);
  SetPlace(file, geo.placeInfo);
  API_GeoReferenceData& reference = geo.geoReferenceData;
  if (file.hasEasting) {
    reference.eastings = file.easting;
    // The survey point takes the opposite sign: an easting of 1000 gives eastings 1000 and
    // surveyPointX -1000.
    geo.placeInfo.surveyPointX = -file.easting;
  }
  if (file.hasNorthing) {
    reference.northings = file.northing;
    geo.placeInfo.surveyPointY = -file.northing;
  }
  if (file.hasCoordSystem) {
    reference.projectedCRSName = file.coordSystem;
    reference.geodeticDatum = file.coordSystem;
  }
  if (file.hasHeightSystem)
    reference.verticalDatum = file.heightSystem;
  if (file.hasProjection)
    reference.mapProjection = file.projection;
  if (file.hasZone)
    reference.mapZone = file.zone;
  // Up to here only the local copy has changed, so a refusal leaves the project as it was.
  if (ask && !ConfirmReplace())
    return;
  if (GSErrCode err = ACAPI_Environment(APIEnv_SetGeoLocationID, &geo))
    ReportWriteFailure(err);
#else
  // This generation keeps only the latitude and the longitude of the place.
  API_PlaceInfo place = {};
  if (GSErrCode err = ACAPI_Environment(APIEnv_GetPlaceSetsID, &place)) {
    ACAPI_WriteReport("Error while reading the project's geolocation: %d", true, static_cast<int>(err));
    return;
  }
  const bool ask = AsksFirst(file, place);
  SetPlace(file, place);
  if (ask && !ConfirmReplace())
    return;
  if (GSErrCode err = ACAPI_Environment(APIEnv_ChangePlaceSetsID, &place))
    ReportWriteFailure(err);
#endif
}

}  // namespace

void import_map_set_georeference(IO::Location localOriginFile)
{
  try {
    SetGeoReference(localOriginFile);
  } catch (const std::exception&) {
    ACAPI_WriteReport("Error while setting the project's geolocation: not enough memory", true);
  }
}

short import_confirmation_dg_handler(short message, short, short item, DGUserData userData, DGMessageData)
{
  if (message != DG_MSG_CLICK)
    return 0;
  if (userData != 0)
    *reinterpret_cast<Int32*>(userData) = item == 1 ? 1 : 2;
  return 1;
}
