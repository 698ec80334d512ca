#include "import_map.h"

#include <exception>
#include "BaseMap2D.h"
#include "CoordSystem.h"
#include "GDLCreator.h"
#include "GeolocalTag.h"
#include "MapExtents.h"
#include "OrthophotoMaterial.h"
#include "SiteOutline.h"
#include "import_map_objects.h"

namespace {

// What a category of import record becomes: the part's name after the project
// name, and the height at which its object is placed (metres).
struct CategoryRole {
  const char* name;
  double zOffset;
};

constexpr UInt32 kTerrain = 0;
constexpr UInt32 kRoads = 2;
constexpr UInt32 kWater = 5;

const CategoryRole kCategoryRoles[] = {
    {"Terreng", 0.0}, {"Bygning", 0.0}, {"Veg", 0.1}, {"Gjerder", 0.0},
    {"Objekter", 0.0}, {"Vann", 0.1}, {"Vegetasjon", 0.0},
};
constexpr UInt32 kCategoryCount = sizeof kCategoryRoles / sizeof kCategoryRoles[0];

// The documentation name cut to the units the host's field holds with its
// terminator, never after the first half of a surrogate pair.
void SetDocumentationName(API_LibPart& part, const GS::UniString& name)
{
  USize length = name.GetLength();
  constexpr USize maxUnits = API_UniLongNameLen - 1;
  if (length > maxUnits) {
    length = maxUnits;
    const GS::uchar_t last = name[length - 1];
    if (last >= 0xD800 && last <= 0xDBFF)
      --length;
  }
  const GS::uchar_t* units = name.ToUStr();
  for (USize i = 0; i < length; ++i)
    part.docu_UName[i] = units[i];
  part.docu_UName[length] = 0;
}

// The level of the current story; 0 (reported) when the host cannot tell it.
double CurrentStoryLevel()
{
  API_StoryInfo stories = {};
  const GSErrCode err = ACAPI_Environment(APIEnv_GetStorySettingsID, &stories);
  double level = 0.0;
  bool found = false;
  if (err == NoError && stories.data != nullptr) {
    const Int32 entry = static_cast<Int32>(stories.actStory) - static_cast<Int32>(stories.firstStory);
    const GSSize held =
        BMGetHandleSize(reinterpret_cast<GSConstHandle>(stories.data)) / static_cast<GSSize>(sizeof(API_StoryType));
    if (entry >= 0 && entry < held) {
      level = (*stories.data)[entry].level;
      found = true;
    }
  }
  GSHandle data = reinterpret_cast<GSHandle>(stories.data);
  BMKillHandle(&data);
  if (!found) {
    ACAPI_WriteReport("Error while reading the story settings: %d; the objects are placed from the level 0", true,
                      static_cast<int>(err != NoError ? err : APIERR_GENERAL));
    return 0.0;
  }
  return level;
}

int Insert(import_object** objects, unsigned int count, const ImportOptions& options)
{
  // 1. The survey coordinates and the texts of the coordinate file.
  double x = 0.0;
  double y = 0.0;
  ReadCoordSystemOrigo(options.local_origin_file, x, y);
  GS::UniString heightSystem;
  GS::UniString projection;
  GS::UniString zone;
  ReadCoordSystemData(options.local_origin_file, heightSystem, projection, zone);

  // 2. The geolocation; it also makes the add-on's folder of the embedded library.
  import_object* first = objects[0];
  PlaceGeolocalTag(first, x, y, heightSystem, projection, zone);

  // 3. Every record holds the same placement.
  const double originX = first->origo_x;
  const double originY = first->origo_y;
  const double angle = first->angle;

  // 4. and 5. The library list, and the orthophoto material.
  GS::Array<API_LibraryInfo> libraries;
  const bool librariesRead = ACAPI_Environment(APIEnv_GetLibrariesID, &libraries, nullptr) == NoError;
  const Int16 material = CreateOrthophotoMaterial(options.orthophoto, options.project_name,
                                                  librariesRead ? &libraries : nullptr, first->bckgrnd);

  // 6. and 7. The library parts, the objects to place and the terrain mesh.
  GS::Array<ObjectGenerationInfo> objectList;
  GS::Array<MeshGenerationInfo> meshList;
  meshList.Push(MeshGenerationInfo());
  MeshGenerationInfo& mesh = meshList[0];
  for (unsigned int i = 0; i < count; ++i) {
    import_object* object = objects[i];
    if (object->category >= kCategoryCount)
      continue;
    if (object->category == kTerrain) {
      mesh.terrain = object;
      mesh.generate = true;
      mesh.layer = object->layer;
      mesh.materialIndex = material;
    } else if (object->category == kRoads) {
      mesh.roads = object;
    } else if (object->category == kWater) {
      mesh.water = object;
    }

    const CategoryRole& role = kCategoryRoles[object->category];
    API_LibPart part = {};
    SetDocumentationName(part, options.project_name + GS::UniString("_") + GS::UniString(role.name));
    API_Box3D box = {};
    box.xMin = object->box_min_x;
    box.yMin = object->box_min_y;
    box.zMin = object->box_min_z;
    box.xMax = object->box_min_x + static_cast<double>(object->size_x);
    box.yMax = object->box_min_y + static_cast<double>(object->size_y);
    box.zMax = object->box_min_z + static_cast<double>(object->size_z);
    const Simple3dsScene* scene = options.scenes ? options.scenes->Find(object) : nullptr;
    if (scene != nullptr)
      CGDLCreator::GetInstance()->CreateLibpart(*scene, IO::Location(object->file), &part, &box, object->pen,
                                                object->fillpen, object->bckgrnd, object->fill, object->surface);
    else
      CGDLCreator::GetInstance()->CreateLibpart(IO::Location(object->file), &part, &box, object->pen,
                                                object->fillpen, object->bckgrnd, object->fill, object->surface);
    if (object->category != kTerrain) {
      ObjectGenerationInfo entry;
      entry.libPart = part;
      entry.layer = object->layer;
      entry.zOffset = role.zOffset;
      objectList.Push(entry);
    }
  }

  // The mesh and the base map read their files themselves.
  if (options.scenes)
    options.scenes->Clear();

  // 8. and 9. The objects, above the current story.
  const double storyLevel = CurrentStoryLevel();
  int result = ACAPI_CallUndoableCommand("Placing TOLVANE elements",
                                         PlaceObjectsCommand(objectList, originX, originY, storyLevel, angle));

  // 10. The library list as it was read.
  if (librariesRead)
    ACAPI_Environment(APIEnv_SetLibrariesID, &libraries);

  // 11. The terrain mesh.
  if (mesh.generate) {
    const GS::Array<API_Coord> outline = ReadOutline(options.outline);
    const import_object* terrain = mesh.terrain;
    result = ACAPI_CallUndoableCommand("Placing TOLVANE mesh elements",
                                       PlaceMeshCommand(meshList, 0, {originX, originY, 0.0}, angle, terrain->fillpen,
                                                        terrain->bckgrnd, terrain->fill, outline));
    if (result != 0)
      ACAPI_WriteReport("Error creating mesh: Terrain", true);
  }

  // 12. The base map.
  for (unsigned int i = 0; i < count; ++i)
    if (objects[i]->category == import_category_basemap)
      Place2DElements(IO::Location(objects[i]->file), objects[i]->layer);
  return result;
}

}  // namespace

int import_map_database_insert(import_object** objects, unsigned int count, ImportOptions options)
{
  if (objects == nullptr || count == 0)
    return 0;
  try {
    return Insert(objects, count, options);
  } catch (const std::exception&) {
    ACAPI_WriteReport("Error while placing TOLVANE elements: not enough memory", true);
    return APIERR_MEMFULL;
  }
}
