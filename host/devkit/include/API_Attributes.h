// Attribute records: pens, line types, fills, layers, surfaces (materials).
#pragma once
#include "API_Base.h"
#include "InputOutput/Location.hpp"

enum API_AttrTypeID : Int32 {
  API_ZombieAttrID = 0,
  API_PenID = 1,
  API_LayerID = 2,
  API_LinetypeID = 3,
  API_FilltypeID = 4,
  API_CompWallID = 5,
  API_MaterialID = 6,
  API_LayerCombID = 7,
  API_LastAttrType = API_LayerCombID
};

using API_AttributeIndex = Int32;

struct API_Attr_Head {
  API_AttrTypeID typeID;
  API_AttributeIndex index;         // from 1; set by the host on search and create
  char name[API_AttrNameLen];       // 8-bit text in the default code
  GSFlags flags;
  API_Guid guid;
};

struct API_PenType {
  API_Attr_Head head;
  API_RGBColor rgb;
  double width;                     // millimetres on paper
};

struct API_LinetypeType {
  API_Attr_Head head;
  Int32 type;                       // 0 solid, 1 dashed
  double period;                    // metres
  Int32 nItems;
};

struct API_FilltypeType {
  API_Attr_Head head;
  Int32 subType;                    // 0 vector, 1 solid, 2 empty
  double hXSpac;
  double hYSpac;
  double hAngle;
};

struct API_LayerType {
  API_Attr_Head head;
  bool hidden;
  bool locked;
  bool wireframe;
  Int32 conClassId;                 // intersection group
};

// The texture of a surface.
struct API_Texture {
  IO::Location* fileLoc;            // the picture; the caller owns the location it points to
  char texName[API_AttrNameLen];
  Int32 status;                     // flags
  double xSize;                     // metres
  double ySize;
  double rotAng;
};

struct API_MaterialType {
  API_Attr_Head head;
  Int32 mtype;                      // 0 general
  Int16 ambientPc;                  // percentages
  Int16 diffusePc;
  Int16 specularPc;
  Int16 transpPc;
  Int16 shine;
  Int16 transpAtt;
  Int16 emissionAtt;
  API_RGBColor surfaceRGB;
  API_RGBColor specularRGB;
  API_RGBColor emissionRGB;
  Int32 ifill;                      // vector fill
  Int16 fillCol;                    // pen of the vector fill
  API_Texture texture;
};

// An attribute record: clear it by its size (memset of sizeof), set
// header.typeID (and the index or the name). The header comes first, as in the
// host's records, so {} alone may clear no more than the header.
union API_Attribute {
  API_Attr_Head header;
  API_PenType pen;
  API_LinetypeType linetype;
  API_FilltypeType filltype;
  API_LayerType layer;
  API_MaterialType material;
};

// Further definitions of an attribute (none for pens, layers and plain surfaces);
// ACAPI_DisposeAttrDefsHdls releases its handles.
struct API_AttributeDefExt {
  GSHandle lineItems;
  GSHandle dashItems;
  GSHandle fillItems;
  GSHandle materialProperties;
};
