/*
 * Holds the bodies of the two undoable commands. Constructing a command only stores its inputs;
 * the work happens when operator() is called. The objects command walks its list and treats each
 * entry on its own, starting from the host's default object settings, while the mesh command turns
 * one entry into the options of a single CreateMesh call. The arrays and the outline are kept by
 * reference, so they must outlive the command.
 */
#include "import_map_objects.h"

#include <exception>
#include "ElementHelpers.h"
#include "MeshCreator.h"

namespace {

// The value that the mesh creation puts into four pen settings of the mesh.
constexpr Int16 kMeshFixedAttribute = 61;

void PlaceObject(const ObjectGenerationInfo& entry, double originX, double originY, double storyLevel, double angle)
{
  API_Element element;
  std::memset(&element, 0, sizeof element);  // the whole record: {} may clear only the header
  API_ElementMemo memo = {};
  kelto::ElementHelpers::SetTypeId(element, API_ObjectID);
  // The memo's handles belong to this function from the defaults call on, so each way out disposes
  // them.
  if (GSErrCode err = ACAPI_Element_GetDefaults(&element, &memo)) {
    ACAPI_WriteReport("Error while getting default settings of TOLVANE geometries: %d", true, static_cast<int>(err));
    ACAPI_DisposeElemMemoHdls(&memo);
    return;
  }
  Int32 count = memo.params != nullptr
                    ? static_cast<Int32>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(memo.params)) /
                                         static_cast<GSSize>(sizeof(API_AddParType)))
                    : 0;
  double a = 0.0;
  double b = 0.0;
  if (GSErrCode err = ACAPI_LibPart_GetParams(entry.libPart.index, &a, &b, &count, &memo.params)) {
    ACAPI_WriteReport("Error while getting parameters of TOLVANE geometries: %d", true, static_cast<int>(err));
    ACAPI_DisposeElemMemoHdls(&memo);
    return;
  }
  element.object.pos.x = originX;
  element.object.pos.y = originY;
  // The level is measured from the story, so subtracting the story's level puts the object at
  // zOffset from the project's zero: with the story at 3.0 and an offset of 0.1 it becomes -2.9.
  element.object.level = entry.zOffset - storyLevel;
  element.object.angle = angle;
  element.object.libInd = entry.libPart.index;
  element.header.layer = static_cast<Int32>(entry.layer);
  element.object.useObjPens = true;
  element.object.useObjMaterials = true;
  if (GSErrCode err = ACAPI_Element_Create(&element, &memo))
    ACAPI_WriteReport("Error while placing TOLVANE geometries: %d", true, static_cast<int>(err));
  ACAPI_DisposeElemMemoHdls(&memo);
}

}  // namespace

PlaceObjectsCommand::PlaceObjectsCommand(const GS::Array<ObjectGenerationInfo>& objects, double originX,
                                         double originY, double storyLevel, double angle)
    : objects_(objects), originX_(originX), originY_(originY), storyLevel_(storyLevel), angle_(angle)
{
}

GSErrCode PlaceObjectsCommand::operator()() const
{
  for (const ObjectGenerationInfo& entry : objects_)
    PlaceObject(entry, originX_, originY_, storyLevel_, angle_);
  // A failed entry shows up only in its report, never in this result.
  return NoError;
}

PlaceMeshCommand::PlaceMeshCommand(const GS::Array<MeshGenerationInfo>& meshes, USize index, API_Coord3D origin,
                                   double angle, Int16 fillPen, Int16 backgroundPen, Int16 fill,
                                   const GS::Array<API_Coord>& outline)
    : meshes_(meshes),
      index_(index),
      origin_(origin),
      angle_(angle),
      fillPen_(fillPen),
      backgroundPen_(backgroundPen),
      fill_(fill),
      outline_(outline)
{
}

GSErrCode PlaceMeshCommand::operator()() const
{
  try {
    const MeshGenerationInfo& entry = meshes_[index_];
    // The locations are local copies because the options take pointers; they must live until
    // CreateMesh returns. An absent water or roads record gives an empty location.
    IO::Location terrain = entry.terrain != nullptr ? entry.terrain->file : IO::Location();
    IO::Location water = entry.water != nullptr ? entry.water->file : IO::Location();
    IO::Location roads = entry.roads != nullptr ? entry.roads->file : IO::Location();

    MeshCreatorOptions options;
    options.terrainFile = &terrain;
    options.waterFile = &water;
    options.roadsFile = &roads;
    options.origin = origin_;
    options.angle = angle_;
    options.fillPen = fillPen_;
    options.fillBackgroundPen = backgroundPen_;
    options.fill = fill_;
    options.fixedAttribute = kMeshFixedAttribute;
    options.outline = outline_;
    options.materialIndex = entry.materialIndex;
    options.layer = entry.layer;
    return CMeshCreator::GetInstance()->CreateMesh(options);
  } catch (const std::exception&) {
    // Any standard exception ends here as a memory error, so none passes through the host's undo
    // call.
    return APIERR_MEMFULL;
  }
}
