/*
 * Measures an import's geometry, lets the user pick its origin and rotation, and writes the result
 * into every record. import_map_pick_origo drives this: heights come from the 3DS vertices and
 * plan bounds from the site outline, then two host prompts set the rubber globals that the drawing
 * callback shares. The position has to be picked before the angle, because the callback measures
 * the angle from rubber_pos. Scenes parsed on the way can be kept, so that a later step finds them
 * by record.
 */
#include "MapExtents.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <exception>
#include <vector>
#include "BinFileHelper.h"
#include "SiteOutline.h"
#include "import_map.h"
#include "simple3ds.h"

API_Coord3D rubber_pos = {0.0, 0.0, 0.0};
double rubber_angle = 0.0;
API_Coord3D rubber_size = {1.0, 1.0, 1.0};
Int32 pickStatus = 0;

namespace {

constexpr double kPi = 3.14159265358979323846;

API_Box3D StartingExtents()
{
  // Each minimum starts above its maximum, so a first value such as 5.0 becomes both bounds, and
  // an axis that is still inverted has met no coordinate.
  return {DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
}

// A bound moves only for a coordinate strictly beyond it; NaN and the
// infinities move none.
void Extend(double value, double& minimum, double& maximum)
{
  if (!std::isfinite(value))
    return;
  if (value < minimum)
    minimum = value;
  // Not an else branch: the first value after StartingExtents has to move both bounds.
  if (value > maximum)
    maximum = value;
}

void ReportFile(const char* format, const IO::Location& file)
{
  const GS::UniString path = file.ToDisplayText();
  ACAPI_WriteReport(format, true, path.ToCStr(CC_UTF8).Get());
}

// The minimum and the whole-unit size of one axis.
void Axis(double minimum, double maximum, double& storedMinimum, UInt64& size)
{
  // The negated comparison sends NaN bounds down the empty-axis path too.
  if (!(minimum <= maximum)) {
    storedMinimum = 0.0;
    size = 0;
    return;
  }
  storedMinimum = minimum;
  // Bounds of 2.5 and 10.2 give the size 7. An extent that overflows to infinity is caught by the
  // comparison below, as casting it would be undefined.
  const double extent = std::trunc(maximum - minimum);
  // 2^64 is the first value an unsigned 64-bit size cannot hold.
  size = extent >= 18446744073709551616.0 ? UINT64_MAX : static_cast<UInt64>(extent);
}

// False when the 3DS reader would take the bytes for an empty scene without
// a fault: they are too short for a chunk or do not begin with a top chunk
// (0x4D4D or 0x3D3D); the reader refuses data beyond 32-bit positions.
bool MayHoldScene(const std::vector<unsigned char>& bytes)
{
  // True hands oversized data to the reader, so that its refusal is reported instead of the file
  // being skipped.
  if (bytes.size() > 0xFFFFFFFFull)
    return true;
  if (bytes.size() < 6)
    return false;
  // The id is stored low byte first: the bytes 0x4D, 0x3D read as 0x3D4D and are turned away.
  const unsigned id = bytes[0] | (bytes[1] << 8);
  return id == 0x4D4D || id == 0x3D3D;
}

void DrawRubberLine(const API_Coord3D& from, const API_Coord3D& to)
{
  API_RubberLineType line = {};
  line.c1 = from;
  line.c2 = to;
  ACAPI_Interface(APIIo_DrawRubberLineID, &line);
}

}  // namespace

void import_scenes::Keep(const import_object* record, Simple3dsScene scene)
{
  // The scene sits behind its own pointer, so an address from Find stays valid while kept_ grows,
  // until Clear.
  kept_.push_back({record, record->file, std::make_unique<Simple3dsScene>(std::move(scene))});
}

const Simple3dsScene* import_scenes::Find(const import_object* record) const
{
  // Pointer and file must both match; a record whose file was changed after Keep gets null, not
  // the old scene.
  for (const Kept& k : kept_)
    if (k.record == record && k.file == record->file)
      return k.scene.get();
  return nullptr;
}

void import_scenes::Clear() { kept_.clear(); }

int CalcBoundingBox(import_object const** objects, unsigned int count, API_Box3D* box)
{
  return CalcBoundingBox(objects, count, box, nullptr);
}

int CalcBoundingBox(import_object const** objects, unsigned int count, API_Box3D* box, import_scenes* scenes)
{
  if (scenes != nullptr)
    scenes->Clear();
  *box = StartingExtents();
  for (unsigned int i = 0; i < count; ++i) {
    const import_object* object = objects[i];
    std::vector<unsigned char> bytes;
    const int read = ReadBinaryData(bytes, object->file);
    if (read != 0) {
      ReportFile("Error: 3DS File (%s) not found!", object->file);
      return read;
    }
    // The base map is a DXF file: read whole, so that one which cannot be read
    // fails the extents, but parsed only when its bytes could be a 3DS scene.
    if (object->category == import_category_basemap && !MayHoldScene(bytes))
      continue;
    Simple3dsScene scene;
    if (!Simple3ds::LoadSceneFromMemory(scene, bytes)) {
      ReportFile("Error while parsing 3DS File (%s)!", object->file);
      return 0;
    }
    for (const Simple3dsMesh& mesh : scene.meshes)
      for (const Simple3dsVertex& v : mesh.vertices) {
        Extend(static_cast<double>(v.x), box->xMin, box->xMax);
        Extend(static_cast<double>(v.y), box->yMin, box->yMax);
        Extend(static_cast<double>(v.z), box->zMin, box->zMax);
      }
    // The base map's record is drawn from its own reading of the file.
    if (scenes != nullptr && object->category != import_category_basemap)
      scenes->Keep(object, std::move(scene));
  }
  return 0;
}

void SetMapLayerMetaData(import_object** objects, unsigned int count, API_Box3D box, API_Coord3D pos, double angle)
{
  double minX = 0.0, minY = 0.0, minZ = 0.0;
  UInt64 sizeX = 0, sizeY = 0, sizeZ = 0;
  Axis(box.xMin, box.xMax, minX, sizeX);
  Axis(box.yMin, box.yMax, minY, sizeY);
  Axis(box.zMin, box.zMax, minZ, sizeZ);
  for (unsigned int i = 0; i < count; ++i) {
    import_object* object = objects[i];
    object->box_min_y = minY;
    object->box_min_x = minX;
    object->box_min_z = minZ;
    object->origo_y = pos.y;
    object->origo_x = pos.x;
    object->angle = angle;
    object->size_x = sizeX;
    object->size_y = sizeY;
    object->size_z = sizeZ;
  }
}

int Calc2dBoundingBox(GS::Array<API_Coord> points, API_Box3D* box)
{
  // Only the plan bounds are reset, so heights already in the box survive; without points the plan
  // bounds stay inverted.
  box->xMin = DBL_MAX;
  box->yMin = DBL_MAX;
  box->xMax = -DBL_MAX;
  box->yMax = -DBL_MAX;
  for (const API_Coord& point : points) {
    Extend(point.x, box->xMin, box->xMax);
    Extend(point.y, box->yMin, box->yMax);
  }
  return 0;
}

API_Coord3D GetReferencePoint(IO::Location, import_object** objects, unsigned int count)
{
  API_Box3D box = {};
  if (CalcBoundingBox(const_cast<import_object const**>(objects), count, &box) != 0)
    ACAPI_WriteReport("Error: could not retrieve reference point!", true);
  return {box.xMin, box.yMin, box.zMin};
}

void RubberLineCallBack(const API_RubberLineInfo* info)
{
  if (info == nullptr)
    return;
  // At 0 the rectangle's corner follows the cursor; afterwards the corner stays and the cursor
  // turns the rectangle around it.
  if (pickStatus == 0) {
    rubber_pos = info->pos;
  } else {
    const double dx = info->pos.x - rubber_pos.x;
    const double dy = info->pos.y - rubber_pos.y;
    double r = std::sqrt(dx * dx + dy * dy);
    // With the cursor on the corner, dy / r would be 0 / 0; the substitute length yields the angle
    // 0.
    if (r == 0.0)
      r = 0.001;
    // asin covers only the right half plane, so the left half is mirrored: dx = -1, dy = 1 gives
    // 0.785, then pi - 0.785 = 2.356, which is 135 degrees.
    double a = std::asin(dy / r);
    if (dx < 0.0)
      a = kPi - a;
    rubber_angle = a;
  }
  const double a = rubber_angle;
  // alongX is the width turned by the angle, alongY the depth turned 90 degrees further: a 10 by 4
  // footprint at pi/2 gives (0, 10) and (-4, 0).
  const API_Coord3D alongY = {-std::sin(a) * rubber_size.y, std::cos(a) * rubber_size.y, 0.0};
  const API_Coord3D alongX = {std::cos(a) * rubber_size.x, std::sin(a) * rubber_size.x, 0.0};
  const double z = rubber_pos.z;
  const API_Coord3D p0 = {rubber_pos.x, rubber_pos.y, z};
  const API_Coord3D p1 = {p0.x + alongY.x, p0.y + alongY.y, z};
  const API_Coord3D p2 = {p1.x + alongX.x, p1.y + alongX.y, z};
  const API_Coord3D p3 = {p0.x + alongX.x, p0.y + alongX.y, z};
  DrawRubberLine(p0, p1);
  DrawRubberLine(p1, p2);
  DrawRubberLine(p2, p3);
  DrawRubberLine(p3, p0);
}

namespace {

int PickOrigo(bool interactive, import_object** objects, unsigned int count, const ImportOptions& options)
{
  API_Box3D box = {};
  const int extents =
      CalcBoundingBox(const_cast<import_object const**>(objects), count, &box, options.scenes.get());
  if (extents != 0) {
    // Scenes kept before the failing file are dropped, so no partial set is left for the
    // insertion.
    if (options.scenes)
      options.scenes->Clear();
    return extents;
  }

  // The vertices decide only the heights; the outline replaces their plan bounds, so geometry
  // reaching past the site does not widen the footprint.
  const GS::Array<API_Coord> outline = ReadOutline(options.outline);
  API_Box3D plan = box;
  Calc2dBoundingBox(outline, &plan);
  box.xMin = plan.xMin;
  box.yMin = plan.yMin;
  box.xMax = plan.xMax;
  box.yMax = plan.yMax;

  // The callback already draws with rubber_angle while the position is picked, so an angle left
  // from an earlier import would tilt the rectangle.
  rubber_pos = {0.0, 0.0, 0.0};
  rubber_angle = 0.0;
  if (!interactive) {
    SetMapLayerMetaData(objects, count, box, rubber_pos, 0.0);
    return 0;
  }

  rubber_size = {box.xMax - box.xMin, box.yMax - box.yMin, box.zMax - box.zMin};
  pickStatus = 0;
  API_GetPointType point = {};
  // Copying one byte less than the field holds keeps the initializer's final zero as terminator.
  std::strncpy(point.prompt, "Select the location of the TOLVANE geometries", sizeof point.prompt - 1);
  if (GSErrCode err = ACAPI_Interface(APIIo_GetPointID, &point, reinterpret_cast<void*>(&RubberLineCallBack)))
    return err;
  // The host's final point replaces the last cursor position that the callback stored.
  rubber_pos = point.pos;
  pickStatus = 1;
  API_GetLineType line = {};
  std::strncpy(line.prompt, "Select the orientation of the Tolvane geometries", sizeof line.prompt - 1);
  line.startCoord = point.pos;
  const GSErrCode err = ACAPI_Interface(APIIo_GetLineID, &line, reinterpret_cast<void*>(&RubberLineCallBack));
  // Reset before the error check, so that a prompt that fails leaves 0 as well.
  pickStatus = 0;
  if (err != NoError)
    return err;
  // The angle is the callback's last one; the line's own end point is not read. Records are
  // written only once both prompts have succeeded.
  SetMapLayerMetaData(objects, count, box, rubber_pos, rubber_angle);
  return 0;
}

}  // namespace

int import_map_pick_origo(bool interactive, import_object** objects, unsigned int count, ImportOptions options)
{
  try {
    return PickOrigo(interactive, objects, count, options);
  } catch (const std::exception&) {
    ACAPI_WriteReport("Error while computing the extents of the TOLVANE geometries: not enough memory", true);
    return APIERR_MEMFULL;
  }
}
