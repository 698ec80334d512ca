// Element records: types, the header, the per-type settings and the memo.
#pragma once
#include "API_Base.h"

enum API_ElemTypeID : Int32 {
  API_ZombieElemID = 0,
  API_WallID = 1,
  API_ColumnID = 2,
  API_BeamID = 3,
  API_WindowID = 4,
  API_DoorID = 5,
  API_ObjectID = 6,
  API_LampID = 7,
  API_SlabID = 8,
  API_RoofID = 9,
  API_MeshID = 10,
  API_DimensionID = 11,
  API_RadialDimensionID = 12,
  API_LevelDimensionID = 13,
  API_AngleDimensionID = 14,
  API_TextID = 15,
  API_LabelID = 16,
  API_ZoneID = 17,
  API_HatchID = 18,
  API_LineID = 19,
  API_PolyLineID = 20,
  API_ArcID = 21,
  API_CircleID = 22,
  API_SplineID = 23,
  API_HotspotID = 24,
  API_LastElemType = API_HotspotID
};

enum API_ElemVariationID : Int32 {
  APIVarId_Generic = 0,
  APIVarId_Object = 1,
  APIVarId_Light = 2,
  APIVarId_Custom = 3
};

struct API_Elem_Head {
  API_ElemTypeID typeID;
  API_ElemVariationID variationID;
  API_Guid guid;                    // set by the host when the element is created
  Int32 layer;                      // layer attribute index
  Int16 floorInd;                   // the story
  bool hasMemo;
  Int32 drwIndex;                   // drawing order
  API_Guid groupGuid;
};

// The polygon counts of a polygon element. The memo's coordinate list has
// nCoords + 1 entries (entry 0 unused); its polygon ends hold 0 and then the index
// of each sub-polygon's last coordinate; a sub-polygon repeats its first
// coordinate at its end.
struct API_Polygon {
  Int32 nCoords;
  Int32 nSubPolys;
  Int32 nArcs;
};

// One arc of a polygon: the edge from coordinate begIndex to endIndex bends by arcAngle.
struct API_PolyArc {
  Int32 begIndex;
  Int32 endIndex;
  double arcAngle;
};

// The level lines of a mesh: nCoords level coordinates in nSubLines sub-lines.
struct API_MeshLevel {
  Int32 nCoords;
  Int32 nSubLines;
};

struct API_MeshLevelCoord {
  API_Coord3D c;
  Int32 vertexID;                   // running number, from 1
};

// Every per-type record starts with the header and then sectType: the element
// type as the element's own section of the project database keeps it (the host
// keeps it equal to head.typeID).

struct API_ObjectType {
  API_Elem_Head head;
  API_ElemTypeID sectType;
  Int16 pen;                        // contour pen
  Int32 ltypeInd;                   // line type
  Int32 mat;                        // body surface
  Int32 sectFill;                   // fill of the cut
  Int16 sectFillPen;
  Int16 sectBGPen;
  API_Coord pos;
  double level;                     // from the story's level
  double angle;
  double xRatio;                    // the part's A size
  double yRatio;                    // the part's B size
  Int32 libInd;                     // the library part
  bool useObjPens;                  // pens from the part's parameters
  bool useObjMaterials;             // surfaces from the part's parameters
  bool reflected;
  bool lockedRatio;
};

// Mesh settings in the order of the host's mesh record.
struct API_MeshType {
  API_Elem_Head head;
  API_ElemTypeID sectType;
  Int16 contPen;                    // contour pen
  Int16 levelPen;                   // pen of the level lines
  Int16 sectContPen;                // pen of the cut's contour
  bool useSectFillPen;              // the cut's fill takes sectFillPen
  Int16 sectFillPen;
  Int32 topMat;                     // the mesh's surface
  bool useTopMatForSides;
  bool showLevelLines;
  Int16 skirt;                      // 0 none, 1 down to skirtLevel, 2 structure only
  double level;                     // from the story's level
  Int16 fillPen;                    // plan fill pen
  Int16 fillBGPen;                  // plan fill background pen
  Int32 fillInd;                    // plan fill
  API_Polygon poly;
  API_MeshLevel levelLines;
  double skirtLevel;                // depth of the skirt below the lowest point
  Int32 ltypeInd;
  bool smoothSurface;
};

enum API_AnchorID : Int32 {
  APIAnc_LT = 1, APIAnc_MT = 2, APIAnc_RT = 3,
  APIAnc_LM = 4, APIAnc_MM = 5, APIAnc_RM = 6,
  APIAnc_LB = 7, APIAnc_MB = 8, APIAnc_RB = 9
};

struct API_TextType {
  API_Elem_Head head;
  API_ElemTypeID sectType;
  Int16 pen;
  Int16 font;
  double size;                      // letter height, millimetres on paper
  double angle;
  double width;                     // width factor, percent
  API_Coord loc;
  bool nonBreaking;                 // one paragraph that never wraps
  Int32 anchor;                     // API_AnchorID
  Int32 nLine;                      // lines of the content, set by the host
  bool fixedSize;                   // size fixed on paper
};

struct API_LineType {
  API_Elem_Head head;
  API_ElemTypeID sectType;
  Int16 pen;
  Int32 ltypeInd;
  API_Coord begC;
  API_Coord endC;
};

struct API_PolyLineType {
  API_Elem_Head head;
  API_ElemTypeID sectType;
  Int16 pen;
  Int32 ltypeInd;
  API_Polygon poly;
};

struct API_ArcType {
  API_Elem_Head head;
  API_ElemTypeID sectType;
  Int16 pen;
  Int32 ltypeInd;
  API_Coord origC;
  double r;
  double begAng;
  double endAng;
  double ratio;                     // 1 for a circular arc
};

struct API_CircleType {
  API_Elem_Head head;
  API_ElemTypeID sectType;
  Int16 pen;
  Int32 ltypeInd;
  API_Coord origC;
  double r;
  double ratio;
};

// An element record: clear it by its size (memset of sizeof), set
// header.typeID, then ask the host for the defaults of that type. The header
// comes first, as in the host's records, so {} alone may clear no more than
// the header.
union API_Element {
  API_Elem_Head header;
  API_ObjectType object;
  API_MeshType mesh;
  API_TextType text;
  API_LineType line;
  API_PolyLineType polyLine;
  API_ArcType arc;
  API_CircleType circle;
};

struct API_AddParType;

// The element's lists, all memory handles (BMAllocateHandle). The host fills the
// ones it has defaults for; ACAPI_DisposeElemMemoHdls releases every one of them.
struct API_ElementMemo {
  API_Coord** coords;               // polygon coordinates, entry 0 unused
  Int32** pends;                    // polygon ends
  API_PolyArc** parcs;              // polygon arcs
  UInt32** vertexIDs;               // vertex identifiers of the polygon, entry 0 unused
  double** meshPolyZ;               // mesh contour heights, entry 0 unused
  API_MeshLevelCoord** meshLevelCoords;
  Int32** meshLevelEnds;            // for each level sub-line the number of its last coordinate
  API_AddParType** params;          // object parameters
  char** textContent;               // text content, 8-bit text in the default code with a terminator
};

// A mask for ACAPI_Element_ChangeDefaults: zero a record, then mark each field
// that is to change.
#define ACAPI_ELEMENT_MASK_CLEAR(mask) std::memset(&(mask), 0, sizeof(API_Element))
#define ACAPI_ELEMENT_MASK_SET(mask, type, field) \
  std::memset(&(reinterpret_cast<type*>(&(mask))->field), 0xFF, sizeof(reinterpret_cast<type*>(&(mask))->field))
#define ACAPI_ELEMENT_MASK_CHECK(mask, type, field) \
  (DevKit_MaskFieldSet(&(reinterpret_cast<const type*>(&(mask))->field), sizeof(reinterpret_cast<const type*>(&(mask))->field)))

inline bool DevKit_MaskFieldSet(const void* field, std::size_t size)
{
  const unsigned char* bytes = static_cast<const unsigned char*>(field);
  for (std::size_t i = 0; i < size; ++i)
    if (bytes[i] != 0) return true;
  return false;
}

// What the user clicked on, by kind ('NTOE' turns it into an element type).
enum API_NeigID : Int32 {
  APINeig_None = 0,
  APINeig_Wall = 1,
  APINeig_Colu = 2,
  APINeig_Beam = 3,
  APINeig_Wind = 4,
  APINeig_Door = 5,
  APINeig_Symb = 6,                 // an object
  APINeig_Light = 7,
  APINeig_Ceil = 8,                 // a slab
  APINeig_Roof = 9,
  APINeig_Mesh = 10,
  APINeig_Word = 15,                // a text
  APINeig_Line = 19,
  APINeig_PolyLine = 20,
  APINeig_Arc = 21,
  APINeig_Circ = 22,
  APINeig_Spline = 23,
  APINeig_Hot = 24,
  APINeig_Last = APINeig_Hot
};

struct API_ElemSearchPars {
  API_ElemTypeID typeID;
  API_ElemVariationID variationID;
  API_Guid guid;
  API_Coord loc;
};

struct API_ParamOwnerType {
  Int32 libInd;
  API_ElemTypeID typeID;
  API_ElemVariationID variationID;
  API_Guid guid;
};

struct API_PrimElemRef {
  API_ElemTypeID typeID;
  API_ElemVariationID variationID;
  API_Guid guid;
  Int32 drawIndex;
};
