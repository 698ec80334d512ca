// Environment requests: application, stories, geolocation, special folders,
// the toolbox, element types; the add-on's own file and resources.
#include <cmath>
#include <cstring>
#include "Machine.hpp"
#include "Operations.hpp"
#include "RecordFields.hpp"
#include "Text.hpp"

namespace hostsim {

namespace {

// One infinite or not-a-number value among the seven is enough to refuse the place.
bool Finite(const API_PlaceInfo& p)
{
  return std::isfinite(p.longitude) && std::isfinite(p.latitude) && std::isfinite(p.altitude) &&
         std::isfinite(p.north) && std::isfinite(p.surveyPointX) && std::isfinite(p.surveyPointY) &&
         std::isfinite(p.surveyPointZ);
}

}  // namespace

GSErrCode ApplicationInfo(Host::Impl& host, API_ServerApplicationInfo* info)
{
  if (info == nullptr) return APIERR_BADPARS;
  if (GSErrCode err = host.faults.Check("appl")) return err;
  info->language = GS::UniString::FromUtf8(host.options.language);
  info->mainVersion = host.generation;
  info->releaseVersion = 0;
  // Derived from the generation, so 25 reports build 1025.
  info->buildNum = 1000 + host.generation;
  return NoError;
}

// Hands the stories over as one allocated handle, which passes to the caller through info->data.
// info is written after the allocation has worked, so it is unchanged on an error.
GSErrCode GetStorySettings(Host::Impl& host, API_StoryInfo* info)
{
  if (info == nullptr) return APIERR_BADPARS;
  if (GSErrCode err = host.faults.Check("gsto")) return err;
  const auto& stories = host.project.stories;
  if (stories.empty()) return APIERR_GENERAL;
  GSHandle data = BMAllocateHandle(static_cast<GSSize>(stories.size() * sizeof(API_StoryType)), ALLOCATE_CLEAR, 0);
  if (data == nullptr) return APIERR_MEMFULL;
  API_StoryType* entries = reinterpret_cast<API_StoryType*>(*data);
  // Entries follow the list order, not the story index: with stories -1, 0 and 1, story -1 is in
  // entry 0.
  for (std::size_t i = 0; i < stories.size(); ++i) {
    entries[i].index = stories[i].index;
    entries[i].level = stories[i].level;
    entries[i].height = stories[i].height;
    Utf8ToUtf16Field(stories[i].name, entries[i].uName, API_UniLongNameLen);
  }
  // The first and last story are read off the ends of the list, so it must be kept in rising order
  // of index.
  info->firstStory = stories.front().index;
  info->lastStory = stories.back().index;
  info->actStory = host.project.currentStory;
  info->data = reinterpret_cast<API_StoryType**>(data);
  return NoError;
}

// The untyped pointer must point to an API_GeoLocation; the cast below cannot check it. The place
// is copied whole and the six texts are converted from UTF-8.
GSErrCode GetGeoLocation(Host::Impl& host, void* record)
{
  if (record == nullptr) return APIERR_BADPARS;
  if (GSErrCode err = host.faults.Check("ggeo")) return err;
  API_GeoLocation* geo = static_cast<API_GeoLocation*>(record);
  const GeoLocation& g = host.project.geo;
  geo->placeInfo = g.place;
  API_GeoReferenceData& r = geo->geoReferenceData;
  // The position in this array is the position in g.texts. SetGeoLocation has the same array, and
  // the two orders must stay equal, or a name written as the datum would be read back as the map
  // zone.
  GS::UniString* texts[6] = {&r.projectedCRSName, &r.projectedCRSDescription, &r.geodeticDatum,
                             &r.verticalDatum,    &r.mapProjection,           &r.mapZone};
  for (int i = 0; i < 6; ++i) *texts[i] = GS::UniString::FromUtf8(g.texts[i]);
  r.eastings = g.eastings;
  r.northings = g.northings;
  r.orthogonalHeight = g.orthogonalHeight;
  r.scale = g.scale;
  r.xAxisAbscissa = g.xAxisAbscissa;
  r.xAxisOrdinate = g.xAxisOrdinate;
  return NoError;
}

// The reverse of GetGeoLocation. All numbers are tested before the first one is stored, so a
// refused record leaves the old location complete.
GSErrCode SetGeoLocation(Host::Impl& host, const void* record)
{
  if (record == nullptr) return APIERR_BADPARS;
  if (GSErrCode err = host.faults.Check("sgeo")) return err;
  const API_GeoLocation* geo = static_cast<const API_GeoLocation*>(record);
  const API_GeoReferenceData& r = geo->geoReferenceData;
  if (!Finite(geo->placeInfo) || !std::isfinite(r.eastings) || !std::isfinite(r.northings) ||
      !std::isfinite(r.orthogonalHeight) || !std::isfinite(r.scale) || !std::isfinite(r.xAxisAbscissa) ||
      !std::isfinite(r.xAxisOrdinate))
    return APIERR_BADPARS;
  GeoLocation& g = host.project.geo;
  g.place = geo->placeInfo;
  const GS::UniString* texts[6] = {&r.projectedCRSName, &r.projectedCRSDescription, &r.geodeticDatum,
                                   &r.verticalDatum,    &r.mapProjection,           &r.mapZone};
  // The texts are stored as UTF-8, in the order GetGeoLocation reads them.
  for (int i = 0; i < 6; ++i) g.texts[i] = texts[i]->ToUtf8();
  g.eastings = r.eastings;
  g.northings = r.northings;
  g.orthogonalHeight = r.orthogonalHeight;
  g.scale = r.scale;
  g.xAxisAbscissa = r.xAxisAbscissa;
  g.xAxisOrdinate = r.xAxisOrdinate;
  return NoError;
}

// Returns the whole stored place, including the fields that ChangePlaceSets leaves alone.
GSErrCode GetPlaceSets(Host::Impl& host, API_PlaceInfo* place)
{
  if (place == nullptr) return APIERR_BADPARS;
  if (GSErrCode err = host.faults.Check("gpla")) return err;
  *place = host.project.geo.place;
  return NoError;
}

// Generation 24 keeps only the latitude and the longitude of the place.
GSErrCode ChangePlaceSets(Host::Impl& host, const API_PlaceInfo* place)
{
  if (place == nullptr) return APIERR_BADPARS;
  if (GSErrCode err = host.faults.Check("cpla")) return err;
  // Just the two values that are kept are tested. A bad altitude, for instance, does not matter
  // here, since it is not stored.
  if (!std::isfinite(place->latitude) || !std::isfinite(place->longitude)) return APIERR_BADPARS;
  host.project.geo.place.latitude = place->latitude;
  host.project.geo.place.longitude = place->longitude;
  return NoError;
}

// The lower bound is outside the accepted range and the upper bound, API_LastElemType, is inside
// it. The item is kept in the host as it was given, and no fault applies to this request.
GSErrCode SetToolBoxItem(Host::Impl& host, const API_ToolBoxItem* item)
{
  if (item == nullptr || item->typeID <= API_ZombieElemID || item->typeID > API_LastElemType) return APIERR_BADPARS;
  host.toolBoxItem = *item;
  return NoError;
}

GSErrCode GetSpecFolder(Host::Impl& host, const API_SpecFolderID* id, IO::Location* folder)
{
  if (id == nullptr || folder == nullptr) return APIERR_BADPARS;
  if (GSErrCode err = host.faults.Check("gspf")) return err;
  std::string path = HostSpecFolderPath(host.options.machineDir, *id);
  // An empty path means that the machine has no folder for this identifier, which is the caller's
  // error. A path that the location will not take is reported as APIERR_GENERAL instead.
  if (path.empty()) return APIERR_BADPARS;
  return folder->Set(GS::UniString::FromUtf8(path)) == NoError ? NoError : APIERR_GENERAL;
}

// Maps a neig to its element type. The table covers more than the host can create: a wall is
// translated here, but ElementCreate refuses it. For an unlisted value *type stays unchanged.
GSErrCode NeigToElemType(API_NeigID neig, API_ElemTypeID* type)
{
  if (type == nullptr) return APIERR_BADPARS;
  switch (neig) {
    case APINeig_Wall: *type = API_WallID; return NoError;
    case APINeig_Colu: *type = API_ColumnID; return NoError;
    case APINeig_Beam: *type = API_BeamID; return NoError;
    case APINeig_Wind: *type = API_WindowID; return NoError;
    case APINeig_Door: *type = API_DoorID; return NoError;
    case APINeig_Symb: *type = API_ObjectID; return NoError;
    case APINeig_Light: *type = API_LampID; return NoError;
    case APINeig_Ceil: *type = API_SlabID; return NoError;
    case APINeig_Roof: *type = API_RoofID; return NoError;
    case APINeig_Mesh: *type = API_MeshID; return NoError;
    case APINeig_Word: *type = API_TextID; return NoError;
    case APINeig_Line: *type = API_LineID; return NoError;
    case APINeig_PolyLine: *type = API_PolyLineID; return NoError;
    case APINeig_Arc: *type = API_ArcID; return NoError;
    case APINeig_Circ: *type = API_CircleID; return NoError;
    case APINeig_Spline: *type = API_SplineID; return NoError;
    case APINeig_Hot: *type = API_HotspotID; return NoError;
    default: return APIERR_BADPARS;
  }
}

// Accepts the same range of types as SetToolBoxItem, so types the host cannot create have a name
// too.
GSErrCode ElemTypeName(API_ElemTypeID type, GS::UniString* name)
{
  if (name == nullptr || type <= API_ZombieElemID || type > API_LastElemType) return APIERR_BADPARS;
  *name = GS::UniString::FromUtf8(ElementTypeName(type));
  return NoError;
}

GSErrCode GetOwnLocation(Host::Impl& host, IO::Location* location)
{
  if (location == nullptr) return APIERR_BADPARS;
  if (GSErrCode err = host.faults.Check("own-location")) return err;
  // An empty location means that no add-on location has been set, and it is reported as an error
  // so that the caller does not go on with an empty path.
  if (host.ownLocation.IsEmpty()) return APIERR_GENERAL;
  *location = host.ownLocation;
  return NoError;
}

// Answers with a bool, not an error code. A null text gives false before the resource is looked
// up.
bool ResourceGetLocUStr(Host::Impl& /*host*/, GS::UniString* text, short resID, short index, GSResModule module)
{
  return text != nullptr && RSGetIndString(text, resID, index, module);
}

GSErrCode ModulDataGetList(Host::Impl& /*host*/, GS::Array<GS::UniString>* names)
{
  if (names == nullptr) return APIERR_BADPARS;
  // Whatever the caller's array held is dropped, so an empty list together with NoError means
  // there is none.
  names->Clear();   // the project holds no add-on data
  return NoError;
}

}  // namespace hostsim
