/*
 * Builds the content of a new project from fixed tables and small formulas. FillNewProject empties
 * the project, lets one Add function per attribute type append its list, then calls
 * FillElementDefaults and adds a single story. The attribute indexes count from 1 in list order,
 * and the element defaults refer to them by number, so the tables and the defaults have to change
 * together. IsCreatableType names the element types that FillElementDefaults covers.
 */
#include "Defaults.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include "Text.hpp"

namespace hostsim {

namespace {

// The record is zeroed before the header is filled, so each field a caller does not set is 0. Each
// attribute gets its own guid from NewGuid.
StoredAttribute NewAttribute(API_AttrTypeID type, Int32 index, const std::string& name)
{
  StoredAttribute attribute;
  std::memset(&attribute.record, 0, sizeof attribute.record);
  attribute.record.header.typeID = type;
  attribute.record.header.index = index;
  StringToCharField(name, attribute.record.header.name, sizeof attribute.record.header.name);
  attribute.record.header.guid = NewGuid();
  return attribute;
}

// Pen 1 is black, pens 2 to 8 the primary colours, the rest a spread of hues
// and shades that repeats every 32 pens.
API_RGBColor PenColour(Int32 index)
{
  static const API_RGBColor kFirst[] = {{0, 0, 0},     {1, 0, 0}, {0, 0.6, 0}, {0, 0, 1},
                                        {1, 0.8, 0},   {0, 0.8, 1}, {1, 0, 1}, {0.5, 0.5, 0.5}};
  if (index >= 1 && index <= 8) return kFirst[index - 1];
  // From pen 9 the hue moves 11.25 degrees per pen and comes round after 32 pens. The brightness
  // drops by 0.15 after each such round, through five steps: pens 9 to 40 have 1.0, pens 41 to 72
  // have 0.85, pens 137 to 168 have 0.4, and pen 169 starts again at 1.0.
  double hue = std::fmod((index - 9) * 360.0 / 32.0, 360.0);
  double value = 1.0 - 0.15 * ((index - 9) / 32 % 5);
  // Hue to RGB with a saturation of 0.8: c is the span of the strongest channel, x that of the
  // second, and m is added to all three. Pen 12 has hue 33.75 and value 1, so c is 0.8, x is 0.45
  // and m is 0.2, which gives (1, 0.65, 0.2).
  double c = value * 0.8, x = c * (1 - std::fabs(std::fmod(hue / 60.0, 2.0) - 1)), m = value - c;
  double r = 0, g = 0, b = 0;
  if (hue < 60) { r = c; g = x; } else if (hue < 120) { r = x; g = c; } else if (hue < 180) { g = c; b = x; }
  else if (hue < 240) { g = x; b = c; } else if (hue < 300) { r = x; b = c; } else { r = c; b = x; }
  // Three decimals drop the tail that the floating-point steps leave behind.
  auto round3 = [](double v) { return std::round(v * 1000.0) / 1000.0; };
  return {round3(r + m), round3(g + m), round3(b + m)};
}

void AddPens(Project& project)
{
  auto& pens = project.attributes[API_PenID];
  for (Int32 i = 1; i <= 255; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Pen %d", static_cast<int>(i));
    StoredAttribute pen = NewAttribute(API_PenID, i, name);
    pen.record.pen.rgb = PenColour(i);
    // Ten widths in turn: pen 1 has 0.1, pen 10 has 0.55 and pen 11 has 0.1 again.
    pen.record.pen.width = 0.1 + 0.05 * ((i - 1) % 10);
    pens.push_back(pen);
  }
}

void AddLineTypes(Project& project)
{
  static const char* kNames[] = {"Solid Line", "Dashed Line", "Dotted Line", "Dash-Dot Line", "Long Dash", "Hidden Line"};
  auto& list = project.attributes[API_LinetypeID];
  for (Int32 i = 1; i <= 6; ++i) {
    StoredAttribute lt = NewAttribute(API_LinetypeID, i, kNames[i - 1]);
    // The first entry is the solid line, with type 0 and no period. The others have a period that
    // grows with the index, from 1.0 for index 2 to 3.0 for index 6.
    lt.record.linetype.type = i == 1 ? 0 : 1;
    lt.record.linetype.period = i == 1 ? 0.0 : 0.5 * i;
    list.push_back(lt);
  }
}

void AddFills(Project& project)
{
  static const char* kNames[] = {"Solid Fill", "Empty Fill", "Background", "10 %",     "25 %",
                                 "50 %",       "75 %",       "90 %",       "Brick",    "Concrete",
                                 "Earth",      "Grass",      "Gravel",     "Sand",     "Water",
                                 "Wood",       "Insulation", "Stone",      "Crosshatch", "Diagonal"};
  auto& list = project.attributes[API_FilltypeID];
  for (Int32 i = 1; i <= 20; ++i) {
    StoredAttribute fill = NewAttribute(API_FilltypeID, i, kNames[i - 1]);
    // The first two fills have subtypes of their own, 1 and 2; all later ones share 0.
    fill.record.filltype.subType = i == 1 ? 1 : (i == 2 ? 2 : 0);
    fill.record.filltype.hXSpac = 0.1 * i;
    fill.record.filltype.hYSpac = 0.1 * i;
    // The angle is in radians and goes round in steps of 45 degrees: fill 1 has 45, fill 2 has 90,
    // fill 3 has 135 and fill 4 has 0.
    fill.record.filltype.hAngle = (i % 4) * 0.25 * M_PI;
    list.push_back(fill);
  }
}

void AddSurfaces(Project& project)
{
  struct Surface {
    const char* name;
    API_RGBColor rgb;
  };
  static const Surface kSurfaces[] = {
      {"General Surface", {0.8, 0.8, 0.8}}, {"Concrete", {0.7, 0.7, 0.68}}, {"Brick", {0.7, 0.3, 0.2}},
      {"Glass", {0.6, 0.8, 0.9}},           {"Grass", {0.3, 0.6, 0.2}},     {"Asphalt", {0.25, 0.25, 0.27}},
      {"Water", {0.2, 0.4, 0.7}},           {"Wood", {0.6, 0.45, 0.3}},     {"Stone", {0.55, 0.55, 0.5}},
      {"Metal", {0.75, 0.76, 0.78}},        {"Paint - White", {1, 1, 1}},   {"Earth", {0.45, 0.35, 0.25}},
      {"Gravel", {0.6, 0.58, 0.55}},        {"Sand", {0.85, 0.78, 0.6}},    {"Roof Tile", {0.6, 0.25, 0.2}},
      {"Plaster", {0.92, 0.9, 0.85}},       {"Foliage", {0.2, 0.45, 0.15}}, {"Paving", {0.65, 0.62, 0.6}},
      {"Copper", {0.72, 0.45, 0.2}},        {"Marble", {0.95, 0.95, 0.93}}};
  auto& list = project.attributes[API_MaterialID];
  Int32 index = 1;
  // The index is the place in the table. A surface put in the middle would shift the later ones,
  // and the object and mesh defaults, which name surfaces 3 (Brick) and 5 (Grass), could then mean
  // another surface.
  for (const Surface& s : kSurfaces) {
    StoredAttribute m = NewAttribute(API_MaterialID, index, s.name);
    API_MaterialType& mat = m.record.material;
    mat.mtype = 0;
    mat.ambientPc = 80;
    mat.diffusePc = 70;
    mat.specularPc = 20;
    // The std::string makes this compare the characters; two plain char pointers would compare
    // addresses.
    mat.transpPc = s.name == std::string("Glass") ? 60 : 0;
    mat.shine = 25;
    mat.surfaceRGB = s.rgb;
    mat.specularRGB = {1, 1, 1};
    mat.ifill = 1;
    mat.fillCol = 1;
    list.push_back(m);
    ++index;
  }
}

void AddLayers(Project& project)
{
  static const char* kNames[] = {"Base Layer", "Objects", "Site & Terrain", "Drafting", "Annotation", "Hidden Details"};
  auto& list = project.attributes[API_LayerID];
  for (Int32 i = 1; i <= 6; ++i) {
    StoredAttribute layer = NewAttribute(API_LayerID, i, kNames[i - 1]);
    // The last layer is the one hidden layer, and each layer has a conClassId of its own, equal to
    // its index.
    layer.record.layer.hidden = i == 6;
    layer.record.layer.conClassId = i;
    list.push_back(layer);
  }
}

// Starts from a zeroed record, so settings that FillElementDefaults leaves out are 0. The layer is
// an index from AddLayers, which makes 1 to 6.
StoredElement NewDefault(API_ElemTypeID type, Int32 layer)
{
  StoredElement element;
  std::memset(&element.record, 0, sizeof element.record);
  element.record.header.typeID = type;
  element.record.header.variationID = type == API_ObjectID ? APIVarId_Object : APIVarId_Generic;
  element.record.header.layer = layer;
  element.record.object.sectType = type;   // the same place in every record
  return element;
}

Parameter NumberParameter(const char* name, Int32 type, double value, const char* description)
{
  Parameter p;
  p.name = name;
  p.type = type;
  p.number = value;
  p.description = description;
  return p;
}

}  // namespace

// ElementGetDefaults, ElementCreate and ElementChangeDefaults all refuse a type that is not listed
// here. A type added here also needs an entry in FillElementDefaults, or the first and the last of
// them still answer APIERR_BADID, and a case in ElementCreate if its data has to be checked.
bool IsCreatableType(Int32 type)
{
  switch (type) {
    case API_ObjectID: case API_MeshID: case API_TextID: case API_LineID:
    case API_PolyLineID: case API_ArcID: case API_CircleID:
      return true;
    default:
      return false;
  }
}

// Clears the map and enters one default per creatable type. Pens, line types, fills and surfaces
// are given as indexes into the lists of the Add functions: sectFill 9 is the fill "Brick" and
// fillInd 11 is "Earth".
void FillElementDefaults(Project& project)
{
  project.elementDefaults.clear();

  StoredElement object = NewDefault(API_ObjectID, 2);
  API_ObjectType& o = object.record.object;
  o.pen = 21; o.ltypeInd = 2; o.mat = 3; o.sectFill = 9; o.sectFillPen = 22; o.sectBGPen = 23;
  o.level = 0.0; o.angle = 0.0; o.xRatio = 1.0; o.yRatio = 1.0; o.libInd = 0;
  o.useObjPens = false; o.useObjMaterials = true; o.reflected = false; o.lockedRatio = true;
  // The object is the one default with memo data. ElementGetDefaults turns this list into a handle
  // for a caller that passes a memo.
  object.memo.params = std::vector<Parameter>{NumberParameter("A", 2, 1.0, "Width"),
                                              NumberParameter("B", 2, 1.0, "Depth"),
                                              NumberParameter("ZZYZX", 2, 1.0, "Height")};
  project.elementDefaults[API_ObjectID] = object;

  StoredElement mesh = NewDefault(API_MeshID, 3);
  API_MeshType& m = mesh.record.mesh;
  m.contPen = 31; m.levelPen = 32; m.sectContPen = 33; m.useSectFillPen = false; m.sectFillPen = 34;
  m.topMat = 5; m.useTopMatForSides = false; m.showLevelLines = false; m.skirt = 2; m.level = 0.0;
  m.fillPen = 35; m.fillBGPen = 36; m.fillInd = 11; m.skirtLevel = 1.5; m.ltypeInd = 1; m.smoothSurface = true;
  project.elementDefaults[API_MeshID] = mesh;

  StoredElement text = NewDefault(API_TextID, 5);
  API_TextType& t = text.record.text;
  t.pen = 41; t.font = 2; t.size = 2.5; t.angle = 0.0; t.width = 100.0; t.nonBreaking = false;
  t.anchor = APIAnc_MM; t.nLine = 0; t.fixedSize = true;
  project.elementDefaults[API_TextID] = text;

  StoredElement line = NewDefault(API_LineID, 4);
  line.record.line.pen = 42; line.record.line.ltypeInd = 3;
  project.elementDefaults[API_LineID] = line;

  StoredElement polyLine = NewDefault(API_PolyLineID, 4);
  polyLine.record.polyLine.pen = 43; polyLine.record.polyLine.ltypeInd = 4;
  project.elementDefaults[API_PolyLineID] = polyLine;

  StoredElement arc = NewDefault(API_ArcID, 4);
  arc.record.arc.pen = 44; arc.record.arc.ltypeInd = 5; arc.record.arc.r = 1.0; arc.record.arc.ratio = 1.0;
  project.elementDefaults[API_ArcID] = arc;

  StoredElement circle = NewDefault(API_CircleID, 4);
  circle.record.circle.pen = 45; circle.record.circle.ltypeInd = 6; circle.record.circle.r = 1.0;
  circle.record.circle.ratio = 1.0;
  project.elementDefaults[API_CircleID] = circle;
}

void FillNewProject(Project& project)
{
  // The Add functions append to their lists, so without this reset a second call on the same
  // project would leave each index in it twice.
  project = Project();
  AddPens(project);
  AddLineTypes(project);
  AddFills(project);
  AddSurfaces(project);
  AddLayers(project);
  FillElementDefaults(project);
  Story ground;
  ground.index = 0;
  ground.level = 0.0;
  ground.height = 3.0;
  ground.name = "Ground Floor";
  project.stories.push_back(ground);
  project.currentStory = 0;
  project.geo = GeoLocation();
}

}  // namespace hostsim
