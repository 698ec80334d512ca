/*
 * Converts the fields of element and attribute records to and from JSON by means of tables that
 * give each field's name, offset, size and kind. The same tables drive the streamed writing, the
 * copying of masked fields and the check for finite numbers, so a field added to a table takes
 * part in all of them. The table is chosen by the type in the record's header, which therefore has
 * to be set before any values are read. Headers, material textures and the names of the types lie
 * outside the tables and are handled by functions of their own.
 */
#include "RecordFields.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <vector>
#include "Text.hpp"

using nlohmann::json;

namespace hostsim {

namespace {

// The kind decides which C++ type is copied at the offset, so it must match the member: I16 on an
// Int32 member would move only two of its four bytes. A new kind needs a case in FieldToJson,
// FieldFromJson and WriteField.
enum class Kind { I16, I32, Bool, Dbl, Coord, Polygon, MeshLevel, Rgb };

struct Field {
  // Also the key in the file, so renaming the record's member makes values saved under the old
  // name go unread.
  const char* name;
  // Counted from the start of the type's own record but added to the start of the whole
  // API_Element or API_Attribute. This relies on each of those records beginning at offset zero.
  std::size_t offset;
  // Used by CopyMaskedFields; the other functions take the size from the type that belongs to the
  // kind.
  std::size_t size;
  Kind kind;
};

// F(API_ObjectType, pen, I16) becomes {"pen", offsetof(API_ObjectType, pen),
// sizeof(API_ObjectType::pen), Kind::I16}, so name, place and size cannot drift apart; only the
// kind is chosen by hand.
#define F(type, member, kind) {#member, offsetof(type, member), sizeof(type::member), Kind::kind}

// The order within a table does not affect the file, since both ways of writing sort by name. A
// member that is not listed is neither saved nor copied by CopyMaskedFields.
const std::vector<Field> kObject = {
    F(API_ObjectType, pen, I16),          F(API_ObjectType, ltypeInd, I32),   F(API_ObjectType, mat, I32),
    F(API_ObjectType, sectFill, I32),     F(API_ObjectType, sectFillPen, I16), F(API_ObjectType, sectBGPen, I16),
    F(API_ObjectType, pos, Coord),        F(API_ObjectType, level, Dbl),      F(API_ObjectType, angle, Dbl),
    F(API_ObjectType, xRatio, Dbl),       F(API_ObjectType, yRatio, Dbl),     F(API_ObjectType, libInd, I32),
    F(API_ObjectType, useObjPens, Bool),  F(API_ObjectType, useObjMaterials, Bool),
    F(API_ObjectType, reflected, Bool),   F(API_ObjectType, lockedRatio, Bool)};

// poly and levelLines hold only counts; the points themselves are kept in the memo, in coords and
// meshLevelCoords.
const std::vector<Field> kMesh = {
    F(API_MeshType, contPen, I16),        F(API_MeshType, levelPen, I16),     F(API_MeshType, sectContPen, I16),
    F(API_MeshType, useSectFillPen, Bool), F(API_MeshType, sectFillPen, I16), F(API_MeshType, topMat, I32),
    F(API_MeshType, useTopMatForSides, Bool), F(API_MeshType, showLevelLines, Bool), F(API_MeshType, skirt, I16),
    F(API_MeshType, level, Dbl),          F(API_MeshType, fillPen, I16),      F(API_MeshType, fillBGPen, I16),
    F(API_MeshType, fillInd, I32),        F(API_MeshType, poly, Polygon),     F(API_MeshType, levelLines, MeshLevel),
    F(API_MeshType, skirtLevel, Dbl),     F(API_MeshType, ltypeInd, I32),     F(API_MeshType, smoothSurface, Bool)};

const std::vector<Field> kText = {
    F(API_TextType, pen, I16),    F(API_TextType, font, I16),         F(API_TextType, size, Dbl),
    F(API_TextType, angle, Dbl),  F(API_TextType, width, Dbl),        F(API_TextType, loc, Coord),
    F(API_TextType, nonBreaking, Bool), F(API_TextType, anchor, I32), F(API_TextType, nLine, I32),
    F(API_TextType, fixedSize, Bool)};

const std::vector<Field> kLine = {F(API_LineType, pen, I16), F(API_LineType, ltypeInd, I32),
                                  F(API_LineType, begC, Coord), F(API_LineType, endC, Coord)};

const std::vector<Field> kPolyLine = {F(API_PolyLineType, pen, I16), F(API_PolyLineType, ltypeInd, I32),
                                      F(API_PolyLineType, poly, Polygon)};

const std::vector<Field> kArc = {F(API_ArcType, pen, I16),    F(API_ArcType, ltypeInd, I32), F(API_ArcType, origC, Coord),
                                 F(API_ArcType, r, Dbl),      F(API_ArcType, begAng, Dbl),   F(API_ArcType, endAng, Dbl),
                                 F(API_ArcType, ratio, Dbl)};

const std::vector<Field> kCircle = {F(API_CircleType, pen, I16), F(API_CircleType, ltypeInd, I32),
                                    F(API_CircleType, origC, Coord), F(API_CircleType, r, Dbl),
                                    F(API_CircleType, ratio, Dbl)};

// The tables from here on describe attributes, and their offsets apply to an API_Attribute.
const std::vector<Field> kPen = {F(API_PenType, rgb, Rgb), F(API_PenType, width, Dbl)};
const std::vector<Field> kLinetype = {F(API_LinetypeType, type, I32), F(API_LinetypeType, period, Dbl),
                                      F(API_LinetypeType, nItems, I32)};
const std::vector<Field> kFilltype = {F(API_FilltypeType, subType, I32), F(API_FilltypeType, hXSpac, Dbl),
                                      F(API_FilltypeType, hYSpac, Dbl), F(API_FilltypeType, hAngle, Dbl)};
const std::vector<Field> kLayer = {F(API_LayerType, hidden, Bool), F(API_LayerType, locked, Bool),
                                   F(API_LayerType, wireframe, Bool), F(API_LayerType, conClassId, I32)};
// The texture is missing here because no kind fits its character field; AttributeValuesToJson and
// AttributeValuesFromJson add it by hand.
const std::vector<Field> kMaterial = {
    F(API_MaterialType, mtype, I32),      F(API_MaterialType, ambientPc, I16), F(API_MaterialType, diffusePc, I16),
    F(API_MaterialType, specularPc, I16), F(API_MaterialType, transpPc, I16),  F(API_MaterialType, shine, I16),
    F(API_MaterialType, transpAtt, I16),  F(API_MaterialType, emissionAtt, I16), F(API_MaterialType, surfaceRGB, Rgb),
    F(API_MaterialType, specularRGB, Rgb), F(API_MaterialType, emissionRGB, Rgb), F(API_MaterialType, ifill, I32),
    F(API_MaterialType, fillCol, I16)};

#undef F

// A type without a table gives nullptr, and its elements are saved with empty settings. Their
// header and memo are still kept.
const std::vector<Field>* ElementFields(Int32 type)
{
  switch (type) {
    case API_ObjectID: return &kObject;
    case API_MeshID: return &kMesh;
    case API_TextID: return &kText;
    case API_LineID: return &kLine;
    case API_PolyLineID: return &kPolyLine;
    case API_ArcID: return &kArc;
    case API_CircleID: return &kCircle;
    default: return nullptr;
  }
}

// Types without a table, such as composites, are saved with empty values, while their name, flags
// and index are handled by the project's own reader and writer.
const std::vector<Field>* AttributeFields(Int32 type)
{
  switch (type) {
    case API_PenID: return &kPen;
    case API_LinetypeID: return &kLinetype;
    case API_FilltypeID: return &kFilltype;
    case API_LayerID: return &kLayer;
    case API_MaterialID: return &kMaterial;
    default: return nullptr;
  }
}

// Copying the bytes avoids reading through a cast pointer, so neither alignment nor aliasing rules
// matter. T must be trivially copyable.
template <typename T>
T Get(const void* base, std::size_t offset)
{
  T value;
  std::memcpy(&value, static_cast<const char*>(base) + offset, sizeof value);
  return value;
}

// The size written is that of T. Callers with scalar values therefore name T outright, as in
// Put<Int16>, so that a wider value cannot spill into the next member.
template <typename T>
void Put(void* base, std::size_t offset, const T& value)
{
  std::memcpy(static_cast<char*>(base) + offset, &value, sizeof value);
}

// Non-finite numbers stand as null in the file.
json Num(double v) { return std::isfinite(v) ? json(v) : json(nullptr); }
// Null and every other value that is no number become NaN, which ElementNumbersFinite can find
// later.
double NumFrom(const json& j) { return j.is_number() ? j.get<double>() : std::nan(""); }
// Going through double accepts 3 and 3.0 alike and cuts 2.7 to 2. A double holds every Int32
// exactly, so the fields read this way lose nothing.
Int64 IntFrom(const json& j) { return j.is_number() ? static_cast<Int64>(j.get<double>()) : 0; }

json FieldToJson(const void* base, const Field& f)
{
  switch (f.kind) {
    case Kind::I16: return Get<Int16>(base, f.offset);
    case Kind::I32: return Get<Int32>(base, f.offset);
    case Kind::Bool: return Get<bool>(base, f.offset);
    case Kind::Dbl: return Num(Get<double>(base, f.offset));
    case Kind::Coord: {
      API_Coord c = Get<API_Coord>(base, f.offset);
      return json::array({Num(c.x), Num(c.y)});
    }
    case Kind::Polygon: {
      API_Polygon p = Get<API_Polygon>(base, f.offset);
      return json{{"nCoords", p.nCoords}, {"nSubPolys", p.nSubPolys}, {"nArcs", p.nArcs}};
    }
    case Kind::MeshLevel: {
      API_MeshLevel l = Get<API_MeshLevel>(base, f.offset);
      return json{{"nCoords", l.nCoords}, {"nSubLines", l.nSubLines}};
    }
    case Kind::Rgb: {
      API_RGBColor c = Get<API_RGBColor>(base, f.offset);
      return json::array({Num(c.f_red), Num(c.f_green), Num(c.f_blue)});
    }
  }
  // Each kind has returned above, so this is reached only by a value outside the enum.
  return nullptr;
}

// A value of the wrong type overwrites a plain field with 0, false or NaN. The compound kinds are
// skipped when the shape is wrong and keep what the record held before, which is zero for a record
// that was cleared first.
void FieldFromJson(const json& j, void* base, const Field& f)
{
  switch (f.kind) {
    case Kind::I16: Put<Int16>(base, f.offset, static_cast<Int16>(IntFrom(j))); break;
    case Kind::I32: Put<Int32>(base, f.offset, static_cast<Int32>(IntFrom(j))); break;
    case Kind::Bool: Put<bool>(base, f.offset, j.is_boolean() && j.get<bool>()); break;
    case Kind::Dbl: Put<double>(base, f.offset, NumFrom(j)); break;
    case Kind::Coord:
      // Exactly two entries are required; a null among them still counts and becomes NaN.
      if (j.is_array() && j.size() == 2) Put(base, f.offset, API_Coord{NumFrom(j[0]), NumFrom(j[1])});
      break;
    case Kind::Polygon:
      // A count missing from the object is read as 0.
      if (j.is_object())
        Put(base, f.offset, API_Polygon{static_cast<Int32>(IntFrom(j.value("nCoords", json(0)))),
                                        static_cast<Int32>(IntFrom(j.value("nSubPolys", json(0)))),
                                        static_cast<Int32>(IntFrom(j.value("nArcs", json(0))))});
      break;
    case Kind::MeshLevel:
      if (j.is_object())
        Put(base, f.offset, API_MeshLevel{static_cast<Int32>(IntFrom(j.value("nCoords", json(0)))),
                                          static_cast<Int32>(IntFrom(j.value("nSubLines", json(0))))});
      break;
    case Kind::Rgb:
      if (j.is_array() && j.size() == 3) Put(base, f.offset, API_RGBColor{NumFrom(j[0]), NumFrom(j[1]), NumFrom(j[2])});
      break;
  }
}

json FieldsToJson(const void* base, const std::vector<Field>* fields)
{
  json out = json::object();
  if (fields != nullptr)
    for (const Field& f : *fields) out[f.name] = FieldToJson(base, f);
  return out;
}

// Fields the JSON lacks keep their present bytes, so a caller that wants defined values clears the
// record first, as the project reader does with memset.
void FieldsFromJson(const json& in, void* base, const std::vector<Field>* fields)
{
  if (fields == nullptr || !in.is_object()) return;
  for (const Field& f : *fields) {
    auto it = in.find(f.name);
    if (it != in.end()) FieldFromJson(*it, base, f);
  }
}

}  // namespace

json ElementSettingsToJson(const API_Element& element) { return FieldsToJson(&element, ElementFields(element.header.typeID)); }

namespace {

// The fields in the order of their names' bytes, as a JSON object keeps its
// members; of fields with one name the last, as FieldsToJson keeps it.
const std::vector<const Field*>& NameOrder(const std::vector<Field>* fields)
{
  // Each table is sorted once, on first use, and kept under its address. References into a
  // std::map stay valid when more entries are added, so the result may be returned by reference.
  static std::map<const std::vector<Field>*, std::vector<const Field*>> orders;
  auto found = orders.find(fields);
  if (found != orders.end()) return found->second;
  std::vector<const Field*> order;
  for (const Field& f : *fields) order.push_back(&f);
  // Fields of one name stay in table order (the table's addresses ascend).
  std::sort(order.begin(), order.end(), [](const Field* a, const Field* b) {
    // strcmp compares bytes as unsigned, as std::string does for the keys of a json object. Of the
    // mesh fields, "level" comes before "levelLines", and that before "levelPen".
    const int byName = std::strcmp(a->name, b->name);
    return byName != 0 ? byName < 0 : a < b;
  });
  std::vector<const Field*> unique;
  // Equal names now stand side by side, and an entry is kept only if the next has another name: of
  // a, a, b the second a and b remain. The test for the last position comes first, so nothing is
  // read past the end.
  for (std::size_t i = 0; i < order.size(); ++i)
    if (i + 1 == order.size() || std::strcmp(order[i]->name, order[i + 1]->name) != 0) unique.push_back(order[i]);
  return orders.emplace(fields, std::move(unique)).first->second;
}

// Streams the value that FieldToJson would build, so a change to one has to be made in the other.
void WriteField(const void* base, const Field& f, JsonText& text)
{
  switch (f.kind) {
    case Kind::I16: text.Int(Get<Int16>(base, f.offset)); return;
    case Kind::I32: text.Int(Get<Int32>(base, f.offset)); return;
    case Kind::Bool: text.Bool(Get<bool>(base, f.offset)); return;
    case Kind::Dbl: text.Double(Get<double>(base, f.offset)); return;
    case Kind::Coord: {
      const API_Coord c = Get<API_Coord>(base, f.offset);
      text.BeginArray();
      text.Double(c.x);
      text.Double(c.y);
      text.EndArray();
      return;
    }
    case Kind::Polygon: {
      const API_Polygon p = Get<API_Polygon>(base, f.offset);
      text.BeginObject();
      // The keys are in byte order and not in the order of the struct, because the json object
      // made by FieldToJson sorts them this way.
      text.Key("nArcs");
      text.Int(p.nArcs);
      text.Key("nCoords");
      text.Int(p.nCoords);
      text.Key("nSubPolys");
      text.Int(p.nSubPolys);
      text.EndObject();
      return;
    }
    case Kind::MeshLevel: {
      const API_MeshLevel l = Get<API_MeshLevel>(base, f.offset);
      text.BeginObject();
      text.Key("nCoords");
      text.Int(l.nCoords);
      text.Key("nSubLines");
      text.Int(l.nSubLines);
      text.EndObject();
      return;
    }
    case Kind::Rgb: {
      const API_RGBColor c = Get<API_RGBColor>(base, f.offset);
      text.BeginArray();
      text.Double(c.f_red);
      text.Double(c.f_green);
      text.Double(c.f_blue);
      text.EndArray();
      return;
    }
  }
  text.Null();
}

}  // namespace

void WriteElementSettings(const API_Element& element, JsonText& text)
{
  text.BeginObject();
  // A type without a table skips the loop and leaves {}, the same as FieldsToJson gives for it.
  if (const std::vector<Field>* fields = ElementFields(element.header.typeID))
    for (const Field* f : NameOrder(fields)) {
      text.Key(f->name);
      WriteField(&element, *f, text);
    }
  text.EndObject();
}

// The header's type must already be set, which is why ElementFromJson reads the header first.
void ElementSettingsFromJson(const json& settings, API_Element* element)
{
  FieldsFromJson(settings, element, ElementFields(element->header.typeID));
}

// The type name is written beside the number, but ElementHeaderFromJson goes by the number alone.
json ElementHeaderToJson(const API_Elem_Head& head)
{
  return json{{"typeID", head.typeID},   {"type", ElementTypeName(head.typeID)}, {"variationID", head.variationID},
              {"guid", GuidText(head.guid)}, {"layer", head.layer}, {"floorInd", head.floorInd},
              {"drwIndex", head.drwIndex}};
}

void ElementHeaderFromJson(const json& j, API_Elem_Head* head)
{
  // Anything but an object leaves the header as the caller prepared it.
  if (!j.is_object()) return;
  // The numbers are fetched as json and pass through IntFrom, so a string in their place gives 0.
  // Only the guid, fetched as a string, throws when it has another type.
  head->typeID = static_cast<API_ElemTypeID>(IntFrom(j.value("typeID", json(0))));
  head->variationID = static_cast<API_ElemVariationID>(IntFrom(j.value("variationID", json(0))));
  GuidFromText(j.value("guid", std::string()), &head->guid);
  head->layer = static_cast<Int32>(IntFrom(j.value("layer", json(0))));
  head->floorInd = static_cast<Int16>(IntFrom(j.value("floorInd", json(0))));
  head->drwIndex = static_cast<Int32>(IntFrom(j.value("drwIndex", json(0))));
}

json AttributeValuesToJson(const API_Attribute& attribute)
{
  json values = FieldsToJson(&attribute, AttributeFields(attribute.header.typeID));
  if (attribute.header.typeID == API_MaterialID) {
    const API_Texture& t = attribute.material.texture;
    values["texture"] = json{{"texName", CharFieldToString(t.texName, sizeof t.texName)},
                             {"status", t.status},
                             {"xSize", Num(t.xSize)},
                             {"ySize", Num(t.ySize)},
                             {"rotAng", Num(t.rotAng)}};
  }
  return values;
}

void AttributeValuesFromJson(const json& values, API_Attribute* attribute)
{
  FieldsFromJson(values, attribute, AttributeFields(attribute->header.typeID));
  // Values saved without a texture leave the record's texture untouched.
  if (attribute->header.typeID == API_MaterialID && values.is_object() && values.contains("texture")) {
    const json& t = values["texture"];
    API_Texture& texture = attribute->material.texture;
    StringToCharField(t.value("texName", std::string()), texture.texName, sizeof texture.texName);
    texture.status = static_cast<Int32>(IntFrom(t.value("status", json(0))));
    texture.xSize = NumFrom(t.value("xSize", json(0)));
    texture.ySize = NumFrom(t.value("ySize", json(0)));
    texture.rotAng = NumFrom(t.value("rotAng", json(0)));
    // A pointer means nothing in a file, so it is not saved and starts as null. The path of the
    // texture file is kept in StoredAttribute's textureFile.
    texture.fileLoc = nullptr;
  }
}

// The table is chosen by the source's type, so the target must be an element of the same type.
// Listed fields are the only ones that can change: the target's header stays as it is, and for a
// type without a table nothing is copied.
void CopyMaskedFields(const API_Element& source, const API_Element& mask, API_Element* target)
{
  const std::vector<Field>* fields = ElementFields(source.header.typeID);
  if (fields == nullptr) return;
  for (const Field& f : *fields) {
    // The mask is laid out like an element, and the bytes at the field's own offset decide. A
    // field is copied whole, so a coordinate brings both x and y.
    if (DevKit_MaskFieldSet(reinterpret_cast<const char*>(&mask) + f.offset, f.size))
      std::memcpy(reinterpret_cast<char*>(target) + f.offset, reinterpret_cast<const char*>(&source) + f.offset, f.size);
  }
}

// Checking Dbl and Coord is enough for elements, since the other kinds in their tables hold
// integers or flags; Rgb occurs only in attribute tables. A type without a table passes, as it has
// nothing to check.
bool ElementNumbersFinite(const API_Element& element)
{
  const std::vector<Field>* fields = ElementFields(element.header.typeID);
  if (fields == nullptr) return true;
  for (const Field& f : *fields) {
    if (f.kind == Kind::Dbl && !std::isfinite(Get<double>(&element, f.offset))) return false;
    if (f.kind == Kind::Coord) {
      API_Coord c = Get<API_Coord>(&element, f.offset);
      if (!std::isfinite(c.x) || !std::isfinite(c.y)) return false;
    }
  }
  return true;
}

// The type number is the position in the list, so there must be an entry for each number up to
// API_LastElemType. The names are also the keys of the saved element defaults: after a change to
// one, defaults saved under the old name are no longer found.
const char* ElementTypeName(Int32 type)
{
  static const char* kNames[] = {"Zombie",   "Wall",       "Column",           "Beam",
                                 "Window",   "Door",       "Object",           "Lamp",
                                 "Slab",     "Roof",       "Mesh",             "Dimension",
                                 "Radial Dimension", "Level Dimension", "Angle Dimension", "Text",
                                 "Label",    "Zone",       "Fill",             "Line",
                                 "Polyline", "Arc",        "Circle",           "Spline",
                                 "Hotspot"};
  return (type >= 0 && type <= API_LastElemType) ? kNames[type] : "Unknown";
}

// These names are the keys under "attributes" in the project file. ProjectFromJson looks them up
// again, so a changed name would make it skip the list saved under the old one. Numbers out of
// range share the name "unknown".
const char* AttributeTypeName(Int32 type)
{
  static const char* kNames[] = {"zombie", "pen", "layer", "linetype", "filltype", "composite", "material", "layercomb"};
  return (type >= 0 && type <= API_LastAttrType) ? kNames[type] : "unknown";
}

}  // namespace hostsim
